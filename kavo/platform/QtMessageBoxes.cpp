#include "kavo/platform/QtMessageBoxes.h"

#include <QMessageBox>

namespace kavo::platform {

void QtMessageBoxes::inform(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace kavo::platform
