// Every message box of the program goes through this interface, so tests can read them.
// All of the program's boxes are plain: a text, a title, one OK button, no icon.
#pragma once

#include <QString>

class QWidget;

namespace kavo::platform {

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns when the user has closed it.
    virtual void Inform(QWidget* parent, const QString& text, const QString& title) = 0;
};

}  // namespace kavo::platform
