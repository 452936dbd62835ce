// Where the program's windows open.
#pragma once

class QWidget;

namespace kavo::ui {

// Places the window in the middle of its screen: left = (screen width - window width) / 2,
// top = (screen height - window height) / 2, without clamping.
void CentreWindow(QWidget& window);

}  // namespace kavo::ui
