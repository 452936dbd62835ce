// From folopen's command line to the folder handed to the desktop, and the report of a
// failure.
#pragma once

#include <QString>
#include <QStringList>

namespace folopen {

// The words after the program name. On Windows the raw command line is split at blanks and
// control characters, quotes kept; elsewhere the arguments are taken as the caller gave them.
QStringList CommandWords(int argc, char** argv);

// The folder to open. Windows: the short-name form of ShortFolderPath. Elsewhere the words
// joined by single blanks (blanks belong to real folder names); a path that names an
// existing file gives the folder that holds it.
QString FolderToOpen(const QStringList& words);

// Shows path in the "Not found" box, or on stderr when no box can be shown.
void ReportNotFound(int& argc, char** argv, const QString& path);

}  // namespace folopen
