// Message boxes written to standard error, for runs without a screen and for automation.
#pragma once

#include "kavo/platform/MessageBoxes.h"

namespace kavo::platform {

// Writes "title: text" and a line end to stderr and returns at once.
class ConsoleMessageBoxes final : public MessageBoxes {
  public:
    void Inform(QWidget* parent, const QString& text, const QString& title) override;
};

// True when boxes cannot or should not be shown as windows: KAVO_MESSAGES_TO_STDERR=1 (a hook
// for tests and scripted runs, where nobody would close a box), or no display is reachable
// (no DISPLAY, no WAYLAND_DISPLAY, and no display-less Qt platform such as offscreen).
bool MessagesGoToConsole();

}  // namespace kavo::platform
