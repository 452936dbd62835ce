#include "kavo/ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegion>

#include "kavo/ui/Controls.h"

namespace kavo::ui {

namespace {

constexpr int kRingPixels = 2;
const char* const kRingProperty = "kavoFocusRing";
const char* const kNameLabelSuffix = " name";

// A QFocusFrame, so Qt leaves it out of the accessibility tree; it places itself, beside the
// control in the control's parent, instead of through QFocusFrame::setWidget. It stays just
// above the control in the stacking order, where it was made, and keeps its place around the
// control while hidden too, so showing it changes nothing else of the window.
class FocusRing final : public QFocusFrame {
  public:
    explicit FocusRing(QWidget* control) : QFocusFrame(control->parentWidget()), control_(control) {
        setObjectName(QStringLiteral("focusRing"));
        setFocusPolicy(Qt::NoFocus);
        hide();
        Place();
        control->installEventFilter(this);
        control->setProperty(kRingProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::FocusIn:
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
                    show();
                }
                break;
            case QEvent::FocusOut:
            case QEvent::Hide:
                hide();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                Place();
                break;
            default:
                break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QApplication::palette().color(QPalette::Highlight));
    }

  private:
    void Place() {
        const QRect outer =
            control_->geometry().adjusted(-kRingPixels, -kRingPixels, kRingPixels, kRingPixels);
        setGeometry(outer);
        const QRect whole(QPoint(0, 0), outer.size());
        setMask(QRegion(whole) -
                QRegion(whole.adjusted(kRingPixels, kRingPixels, -kRingPixels, -kRingPixels)));
    }

    QPointer<QWidget> control_;
};

class EnterPresses final : public QObject {
  public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier || key->isAutoRepeat()) {
            return false;
        }
        if (button_->isEnabled()) {
            button_->click();
        }
        return true;
    }

  private:
    QAbstractButton* button_;
};

class KeyStepper final : public QObject {
  public:
    KeyStepper(QAbstractSlider* slider, KeySteps steps)
        : QObject(slider), slider_(slider), steps_(steps) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != slider_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        int step = 0;
        switch (key->key()) {
            case Qt::Key_Up:
                step = -steps_.upDown;
                break;
            case Qt::Key_Down:
                step = steps_.upDown;
                break;
            case Qt::Key_Left:
                step = -steps_.leftRight;
                break;
            case Qt::Key_Right:
                step = steps_.leftRight;
                break;
            case Qt::Key_PageUp:
                step = -steps_.page;
                break;
            case Qt::Key_PageDown:
                step = steps_.page;
                break;
            default:
                return false;
        }
        slider_->setValue(slider_->value() + step);
        return true;
    }

  private:
    QAbstractSlider* slider_;
    KeySteps steps_;
};

// A combo box as Qt presents one (its list, then its line edit when editable; an action that
// opens and closes the list), except that its name is the name it was given, and its entry
// only its value.
class SettingBoxAccessible final : public QAccessibleWidget {
  public:
    explicit SettingBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(Box()->view());
        }
        if (index == 1 && Box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == Box()->view()) {
            return 0;
        }
        if (Box()->isEditable() && child->object() == Box()->lineEdit()) {
            return 1;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (Box()->isEditable()) {
            QLineEdit* edit = Box()->lineEdit();
            if (QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) {
                return child(1);
            }
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
        }
        if (t == QAccessible::Name && Box()->accessibleName().isEmpty()) {
            return text(QAccessible::Value);
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (Box()->view()->isVisible()) {
            Box()->hidePopup();
        } else {
            Box()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// The nearest of Qt's own classes the object's class derives from.
QLatin1String QtBaseClass(const QObject* object) {
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr;
         meta = meta->superClass()) {
        if (!QLatin1String(meta->className()).startsWith(QLatin1String("kavo::"))) {
            return QLatin1String(meta->className());
        }
    }
    return {};
}

QAccessibleInterface* KavoAccessibleFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType() ||
        !className.startsWith(QLatin1String("kavo::"))) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("kavo::ui::PictureBox")) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String("kavo::ui::SettingBox")) {
        return new SettingBoxAccessible(static_cast<QComboBox*>(widget));
    }
    // A window made from a plain QWidget (the problem list, the tools editor, About) is a
    // window or a dialog to a screen reader, not the panel Qt takes a plain widget for.
    if (widget->isWindow() && QtBaseClass(widget) == QLatin1String("QWidget")) {
        return new QAccessibleWidget(
            widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void SetSpoken(QWidget* widget, const QString& name, const QString& description) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    }
    auto* box = qobject_cast<QComboBox*>(widget);
    if (box == nullptr || box->parentWidget() == nullptr) {
        return;
    }
    if (QLineEdit* edit = box->lineEdit()) {
        edit->setAccessibleName(name);
    }
    if (qobject_cast<SettingBox*>(box) != nullptr) {
        return;  // its interface says its name
    }
    // On Linux Qt names a combo box by its text and lets the labels whose buddy it is name
    // it: a hidden label says the name.
    const QString labelName = box->objectName() + QLatin1String(kNameLabelSuffix);
    auto* label = box->parentWidget()->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
    if (label == nullptr) {
        label = new QLabel(box->parentWidget());
        label->setObjectName(labelName);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        label->setBuddy(box);
    }
    label->setText(name);
    // Where the box is and as wide as its text, so it fits wherever the box does.
    label->adjustSize();
    label->move(box->pos());
}

void AddFocusRing(QWidget* control) {
    if (control->parentWidget() != nullptr && FocusRingOf(control) == nullptr) {
        new FocusRing(control);
    }
}

QWidget* FocusRingOf(const QWidget* control) {
    return qobject_cast<QWidget*>(control->property(kRingProperty).value<QObject*>());
}

void PressOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterPresses(button));
}

void SetKeySteps(QAbstractSlider* slider, KeySteps steps) {
    slider->installEventFilter(new KeyStepper(slider, steps));
}

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(KavoAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace kavo::ui
