// Message boxes shown with Qt: a plain box, the given title, one OK button, no icon. A screen
// reader announces each as an alert with its title and text.
#pragma once

#include "kavo/platform/MessageBoxes.h"

namespace kavo::platform {

class QtMessageBoxes final : public MessageBoxes {
  public:
    void Inform(QWidget* parent, const QString& text, const QString& title) override;
};

}  // namespace kavo::platform
