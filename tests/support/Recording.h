// Recording fakes of the platform seams: they answer at once and remember every call.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"

namespace kavo::testing {

struct ShownMessage {
    QString text;
    QString title;
};

class RecordingMessageBoxes final : public platform::MessageBoxes {
  public:
    void Inform(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({text, title});
    }
    QVector<ShownMessage> shown;
};

struct DesktopCall {
    QString kind;  // "start", "folder", "document" or "edit"
    QString target;
    QStringList arguments;
    QString workDir;
    QString currentDir;  // the process's current directory at the moment of the call
};

class RecordingDesktop final : public platform::Desktop {
  public:
    bool StartProgram(const QString& program, const QStringList& arguments,
                      const QString& workDir) override {
        return Record("start", program, arguments, workDir);
    }
    // Recorded as a "start"; the program it stands for ends at once, with success.
    std::unique_ptr<platform::StartedProgram> StartStoppableProgram(
        const QString& program, const QStringList& arguments) override;
    bool OpenFolder(const QString& path) override { return Record("folder", path); }
    bool OpenDocument(const QString& path) override { return Record("document", path); }
    bool EditText(const QString& path) override { return Record("edit", path); }

    QVector<DesktopCall> calls;
    bool succeed = true;  // what every call answers

  private:
    bool Record(const QString& kind, const QString& target, const QStringList& arguments = {},
                const QString& workDir = {});
};

}  // namespace kavo::testing
