#include "kavo/platform/QtMessageBoxes.h"

#include <QMessageBox>

namespace kavo::platform {

void QtMessageBoxes::Inform(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Screen readers announce the box as an alert (Qt gives it that role) by its title and
    // description: the description is its text, so the announcement carries the message.
    box.setAccessibleName(title);
    box.setAccessibleDescription(text);
    box.exec();
}

}  // namespace kavo::platform
