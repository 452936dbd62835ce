// The desktop on Windows: programs through CreateProcess, folders and documents through the
// shell's "open", text files in KAVO_EDITOR or Notepad.
#pragma once

#ifdef _WIN32

#include <chrono>

#include "kavo/platform/Desktop.h"

namespace kavo::platform {

class WindowsDesktop final : public Desktop {
  public:
    // The shell answers "open" at once, so there is nothing to wait for; the parameter keeps
    // construction alike on every system.
    explicit WindowsDesktop(std::chrono::milliseconds openerWait = std::chrono::milliseconds{0});

    bool StartProgram(const QString& program, const QStringList& arguments,
                      const QString& workDir = {}) override;
    std::unique_ptr<StartedProgram> StartStoppableProgram(const QString& program,
                                                          const QStringList& arguments) override;
    bool OpenFolder(const QString& path) override;
    bool OpenDocument(const QString& path) override;
    bool EditText(const QString& path) override;

  private:
    bool ShellOpen(const QString& path);
};

}  // namespace kavo::platform

#endif  // _WIN32
