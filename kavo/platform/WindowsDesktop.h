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

    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workDir = {}) override;
    std::unique_ptr<StartedProgram> startStoppableProgram(const QString& program,
                                                          const QStringList& arguments) override;
    bool openFolder(const QString& path) override;
    bool openDocument(const QString& path) override;
    bool editText(const QString& path) override;

  private:
    bool shellOpen(const QString& path);
};

}  // namespace kavo::platform

#endif  // _WIN32
