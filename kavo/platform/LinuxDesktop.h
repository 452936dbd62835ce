// The desktop on Linux: programs are started detached without a shell, folders and
// documents are handed to xdg-open, text files go to KAVO_EDITOR or xdg-open.
#pragma once

#include <chrono>

#include "kavo/platform/Desktop.h"

namespace kavo::platform {

class LinuxDesktop final : public Desktop {
  public:
    // With openerWait zero, xdg-open is started and left alone: true means it started. A
    // positive openerWait waits that long for xdg-open's verdict, so that a missing path is
    // reported as false; an opener still busy after the wait counts as success.
    explicit LinuxDesktop(std::chrono::milliseconds openerWait = std::chrono::milliseconds{0});

    bool StartProgram(const QString& program, const QStringList& arguments,
                      const QString& workDir = {}) override;
    std::unique_ptr<StartedProgram> StartStoppableProgram(const QString& program,
                                                          const QStringList& arguments) override;
    bool OpenFolder(const QString& path) override;
    bool OpenDocument(const QString& path) override;
    bool EditText(const QString& path) override;

  private:
    bool RunOpener(const QString& path);

    std::chrono::milliseconds openerWait_;
};

}  // namespace kavo::platform
