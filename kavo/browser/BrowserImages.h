// The browser's small pictures, drawn by the program itself.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace kavo::browser {

enum class Arrow { Back, Forward };

QPixmap ArrowImage(Arrow direction, bool active, QSize size);
QPixmap FolderImage(QSize size);
QPixmap PageImage(QSize size);

// A picture that acts as a button: no frame, the picture greyed while disabled.
class ImageButton final : public QAbstractButton {
  public:
    ImageButton(const QPixmap& image, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return image_.size(); }

  private:
    QPixmap image_;
};

}  // namespace kavo::browser
