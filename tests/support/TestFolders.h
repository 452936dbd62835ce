// A temporary folder that is the process's current directory for as long as it lives, and
// small whole-file helpers: the program resolves its working files against the current
// directory, so widget tests run each case in a fresh one.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kavo::testing {

class TemporaryCurrentFolder {
  public:
    TemporaryCurrentFolder() : previous_(QDir::currentPath()) {
        entered_ = folder_.isValid() && QDir::setCurrent(folder_.path());
    }
    ~TemporaryCurrentFolder() { QDir::setCurrent(previous_); }
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    // False when the folder could not be made or entered; tests QVERIFY it.
    bool Entered() const { return entered_; }
    QString Path() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

  private:
    QString previous_;
    QTemporaryDir folder_;
    bool entered_ = false;
};

// The whole file, or an empty array when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace kavo::testing
