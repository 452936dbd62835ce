// The desktop's high-contrast setting: GTK_THEME when it is set, else GNOME's settings, read in
// the process through GSettings from a settings store and schemas of the test's own.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include "kavo/platform/DesktopContrast.h"

using kavo::platform::DesktopWantsHighContrast;
using kavo::platform::NamesHighContrastTheme;

// The name rule is tested by direct calls, while the whole decision is tested through the probe
// program, whose single printed word is compared with the row.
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
        // The quotes belong to the value here, as in the text form GSettings gives to strings.
        QTest::newRow("as gsettings quotes it") << QStringLiteral("'HighContrast'") << true;
        QTest::newRow("Adwaita") << QStringLiteral("Adwaita") << false;
        QTest::newRow("a dark variant") << QStringLiteral("Adwaita:dark") << false;
        // A null string stands for no theme at all and must not count as high contrast.
        QTest::newRow("none") << QString() << false;
    }
    void themeNames() {
        QFETCH(QString, theme);
        QFETCH(bool, high);
        QCOMPARE(NamesHighContrastTheme(theme), high);
    }

    // The desktop's settings as GNOME keeps them, in a settings back end of the test's own:
    // GSettings' key file back end over a configuration folder in a temporary folder, with
    // schemas compiled there. Each row runs the probe, a real child process, since GSettings
    // reads its schemas once per process. "none" leaves the key out of the key file (its
    // schema's default then holds); a schema row decides which schemas the system has.
    void desktopSetting_data() {
        // "unset" and "none" are markers for desktopSetting(), which then leaves the variable, key
        // or schema out; they are never written as values.
        QTest::addColumn<QString>("gtkThemeVariable");  // "unset": not in the environment
        QTest::addColumn<QString>("schemas");           // "both", "none", "a11y without key"
        QTest::addColumn<QString>("a11ySwitch");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("high");
        const QString unset = QStringLiteral("unset");
        const QString both = QStringLiteral("both");
        QTest::newRow("GNOME's a11y switch on")
            << unset << both << QStringLiteral("true") << QStringLiteral("'Adwaita'") << true;
        QTest::newRow("a high-contrast GTK theme chosen")
            << unset << both << QStringLiteral("false") << QStringLiteral("'HighContrast'") << true;
        QTest::newRow("neither") << unset << both << QStringLiteral("false")
                                 << QStringLiteral("'Adwaita'") << false;
        // Both keys are left out, so the key file is empty and the defaults compiled below, false
        // and 'Adwaita', give "normal".
        QTest::newRow("nothing set: the schemas' defaults")
            << unset << both << QStringLiteral("none") << QStringLiteral("none") << false;
        // Both keys ask for high contrast, yet without a schema they cannot be read. GSettings
        // ends a process that opens a schema that is not installed, so this row also shows that
        // the probe gets through without one.
        QTest::newRow("no such schema on the system")
            << unset << QStringLiteral("none") << QStringLiteral("true")
            << QStringLiteral("'HighContrast'") << false;
        // The switch is in the key file but its schema does not know it, so the answer has to come
        // from the theme alone.
        QTest::newRow("an older schema without the a11y key")
            << unset << QStringLiteral("a11y without key") << QStringLiteral("true")
            << QStringLiteral("'HighContrast'") << true;
        // Both stored settings would give "high"; the variable alone turns the result to "normal".
        // The next row is the reverse.
        QTest::newRow("GTK_THEME decides over a switch that is on")
            << QStringLiteral("Adwaita") << both << QStringLiteral("true")
            << QStringLiteral("'HighContrast'") << false;
        QTest::newRow("GTK_THEME asks for it")
            << QStringLiteral("HighContrast") << both << QStringLiteral("false")
            << QStringLiteral("'Adwaita'") << true;
    }
    void desktopSetting() {
        QFETCH(QString, gtkThemeVariable);
        QFETCH(QString, schemas);
        QFETCH(QString, a11ySwitch);
        QFETCH(QString, theme);
        QFETCH(bool, high);
        // Each row gets a new folder, so no compiled schema or key file is left over from the row
        // before.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString schemaDir = root.filePath(QStringLiteral("schemas"));
        const QString configDir = root.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(schemaDir));
        QVERIFY(QDir().mkpath(configDir + QStringLiteral("/glib-2.0/settings")));

        // The older schema still exists but holds another key, which keeps a missing key apart
        // from a missing schema. Asking GSettings for a key that its schema lacks ends the process
        // too.
        const QByteArray a11yKey = schemas == QLatin1String("a11y without key")
                                       ? QByteArray(
                                             "<key name='reduced-motion' type='b'>"
                                             "<default>false</default></key>")
                                       : QByteArray(
                                             "<key name='high-contrast' type='b'>"
                                             "<default>false</default></key>");
        // With "none" the schema folder stays empty, without even a compiled file.
        if (schemas != QLatin1String("none")) {
            // Each schema's path has to match a group of the key file:
            // "/org/gnome/desktop/interface/" is read from the group
            // [org/gnome/desktop/interface].
            WriteFile(schemaDir + QStringLiteral("/desktop.gschema.xml"),
                      "<schemalist>"
                      "<schema id='org.gnome.desktop.a11y.interface'"
                      " path='/org/gnome/desktop/a11y/interface/'>" +
                          a11yKey +
                          "</schema>"
                          "<schema id='org.gnome.desktop.interface'"
                          " path='/org/gnome/desktop/interface/'>"
                          "<key name='gtk-theme' type='s'><default>'Adwaita'</default></key>"
                          "</schema></schemalist>\n");
            QProcess compile;
            // GSettings reads only the compiled form, which this tool writes into the same folder.
            // The tool has to be installed for the test to pass.
            compile.start(QStringLiteral("glib-compile-schemas"), {schemaDir});
            QVERIFY2(compile.waitForFinished(60000) && compile.exitCode() == 0,
                     compile.readAllStandardError().constData());
        }
        // Values are written as GVariant text: the boolean stands bare, while the theme keeps the
        // single quotes of its row, as in gtk-theme='HighContrast'.
        QByteArray keyFile;
        if (a11ySwitch != QLatin1String("none")) {
            keyFile +=
                "[org/gnome/desktop/a11y/interface]\nhigh-contrast=" + a11ySwitch.toUtf8() + "\n";
        }
        if (theme != QLatin1String("none")) {
            keyFile += "[org/gnome/desktop/interface]\ngtk-theme=" + theme.toUtf8() + "\n";
        }
        // This is where the key file back end looks below XDG_CONFIG_HOME, so the name and the
        // folders above it must stay as they are.
        WriteFile(configDir + QStringLiteral("/glib-2.0/settings/keyfile"), keyFile);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A GTK_THEME from the session that runs the tests would decide every row, so it is
        // removed before the row's own value, if there is one, goes in.
        environment.remove(QStringLiteral("GTK_THEME"));
        if (gtkThemeVariable != QLatin1String("unset")) {
            environment.insert(QStringLiteral("GTK_THEME"), gtkThemeVariable);
        }
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemaDir);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
        // Only the test's schemas: none from the system's data folders.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("data")));
        // GLib also searches the user's data folder for schemas. Both variables name a folder that
        // is never created, so nothing is found there.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        // The probe is expected in the same folder as this test's own program.
        probe.start(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/platform_desktop_contrast_probe"),
                    {});
        QVERIFY(probe.waitForFinished(60000));
        // Checked before the output, so that a probe that crashed is reported as such and not as a
        // wrong word.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput().trimmed(),
                 high ? QByteArray("high") : QByteArray("normal"));
    }

  private:
    // The file is closed when the function returns, so a program started afterwards reads the full
    // content.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

QTEST_GUILESS_MAIN(DesktopContrastTest)
#include "DesktopContrastTest.moc"
