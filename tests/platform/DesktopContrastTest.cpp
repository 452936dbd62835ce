// The desktop's high-contrast setting: GTK_THEME when it is set, else GNOME's settings through a
// real child process, a stand-in gsettings script in a temporary folder on the environment's
// PATH that answers as the desktop would (or fails, as on a desktop without the schema).
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include "kavo/platform/DesktopContrast.h"

using kavo::platform::DesktopWantsHighContrast;
using kavo::platform::NamesHighContrastTheme;

class DesktopContrastTest : public QObject {
    Q_OBJECT

  private slots:
    void themeNames_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("high");
        QTest::newRow("GNOME's HighContrast") << QStringLiteral("HighContrast") << true;
        QTest::newRow("its inverse") << QStringLiteral("HighContrastInverse") << true;
        QTest::newRow("written with a dash, in lower case")
            << QStringLiteral("high-contrast") << true;
        QTest::newRow("as gsettings quotes it") << QStringLiteral("'HighContrast'") << true;
        QTest::newRow("Adwaita") << QStringLiteral("Adwaita") << false;
        QTest::newRow("a dark variant") << QStringLiteral("Adwaita:dark") << false;
        QTest::newRow("none") << QString() << false;
    }
    void themeNames() {
        QFETCH(QString, theme);
        QFETCH(bool, high);
        QCOMPARE(NamesHighContrastTheme(theme), high);
    }

    // What the stand-in gsettings answers for the a11y key and for the GTK theme; "fail" makes
    // it exit with an error, as gsettings does for a schema the desktop does not have.
    void desktopSetting_data() {
        QTest::addColumn<QString>("gtkThemeVariable");  // "unset": not in the environment
        QTest::addColumn<QString>("a11yAnswer");
        QTest::addColumn<QString>("themeAnswer");
        QTest::addColumn<bool>("high");
        QTest::newRow("GNOME's a11y switch on") << QStringLiteral("unset") << QStringLiteral("true")
                                                << QStringLiteral("'Adwaita'") << true;
        QTest::newRow("a high-contrast GTK theme chosen")
            << QStringLiteral("unset") << QStringLiteral("false")
            << QStringLiteral("'HighContrast'") << true;
        QTest::newRow("neither") << QStringLiteral("unset") << QStringLiteral("false")
                                 << QStringLiteral("'Adwaita'") << false;
        QTest::newRow("no such schema")
            << QStringLiteral("unset") << QStringLiteral("fail") << QStringLiteral("fail") << false;
        QTest::newRow("GTK_THEME decides over a switch that is on")
            << QStringLiteral("Adwaita") << QStringLiteral("true")
            << QStringLiteral("'HighContrast'") << false;
        QTest::newRow("GTK_THEME asks for it")
            << QStringLiteral("HighContrast") << QStringLiteral("false")
            << QStringLiteral("'Adwaita'") << true;
    }
    void desktopSetting() {
        QFETCH(QString, gtkThemeVariable);
        QFETCH(QString, a11yAnswer);
        QFETCH(QString, themeAnswer);
        QFETCH(bool, high);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const auto answer = [](const QString& text) {
            return text == QLatin1String("fail") ? QByteArray("exit 1")
                                                 : "echo \"" + text.toUtf8() + "\"";
        };
        QFile script(bin.filePath(QStringLiteral("gsettings")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n"
            "case \"$2 $3\" in\n"
            "  'org.gnome.desktop.a11y.interface high-contrast') " +
            answer(a11yAnswer) +
            " ;;\n"
            "  'org.gnome.desktop.interface gtk-theme') " +
            answer(themeAnswer) +
            " ;;\n"
            "  *) exit 1 ;;\n"
            "esac\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
        if (gtkThemeVariable != QLatin1String("unset")) {
            environment.insert(QStringLiteral("GTK_THEME"), gtkThemeVariable);
        }
        QCOMPARE(DesktopWantsHighContrast(environment), high);
    }

    void withoutGsettingsItIsOff() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), empty.path());
        QVERIFY(!DesktopWantsHighContrast(environment));
    }
};

QTEST_GUILESS_MAIN(DesktopContrastTest)
#include "DesktopContrastTest.moc"
