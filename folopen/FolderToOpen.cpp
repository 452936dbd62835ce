/*
 * Turns a command line into one folder path and reports a path that was not found. CommandWords
 * collects the arguments, FolderToOpen reduces them to a path, and ReportNotFound shows the path
 * it is given. They share no state: words and path travel as arguments. On Windows the splitting
 * and the path rules come from SplitWords and ShortFolderPath.
 */
#include "folopen/FolderToOpen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "folopen/Messages.h"
#include "folopen/ShortPath.h"
#include "kavo/platform/ConsoleMessageBoxes.h"
#include "kavo/platform/QtMessageBoxes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace folopen {

QStringList CommandWords([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    QStringList words;
#ifdef _WIN32
    // Skip the program name as the system writes it: quoted up to the next quote, or up to
    // the first blank.
    const QString line = QString::fromWCharArray(GetCommandLineW());
    qsizetype start = 0;
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote the whole line counts as the program name and no words remain.
        start = close < 0 ? line.size() : close + 1;
    } else {
        while (start < line.size() && line.at(start).unicode() > ' ') {
            ++start;
        }
    }
    for (const std::string& word : SplitWords(line.mid(start).toStdString())) {
        words << QString::fromStdString(word);
    }
#else
    for (int i = 1; i < argc; ++i) {
        words << QFile::decodeName(argv[i]);
    }
#endif
    return words;
}

QString FolderToOpen(const QStringList& words) {
#ifdef _WIN32
    std::vector<std::string> plain;
    for (const QString& word : words) {
        plain.push_back(word.toStdString());
    }
    return QString::fromStdString(ShortFolderPath(plain));
#else
    // Joining with blanks restores an unquoted path: My and Docs become "My Docs".
    const QString path = words.join(QLatin1Char(' '));
    // A file stands for the folder that holds it; other paths, even empty or nonexistent, are
    // returned as given.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        return QFileInfo(path).absolutePath();
    }
    return path;
#endif
}

void ReportNotFound(int& argc, char** argv, const QString& path) {
    const QString title = QString::fromUtf8(kNotFoundTitle);
    if (kavo::platform::MessagesGoToConsole()) {
        kavo::platform::ConsoleMessageBoxes().Inform(nullptr, path, title);
        return;
    }
    // The application object exists only for the box; a successful run never needs one.
    const QApplication application(argc, argv);
    kavo::platform::QtMessageBoxes().Inform(nullptr, path, title);
}

}  // namespace folopen
