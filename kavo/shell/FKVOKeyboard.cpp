// The window by keyboard and screen reader: shortcuts for the buttons that have no place in
// the keyboard order, the menus' keys and the time bar's keys. Nothing here changes what the
// window shows.
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <initializer_list>

#include "kavo/languages/Catalogue.h"
#include "kavo/shell/FKVO.h"
#include "kavo/ui/Accessibility.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

using languages::TextId;

// Presses the button on each of the keys while the window is active.
void AddShortcuts(QWidget* window, QAbstractButton* button,
                  std::initializer_list<QKeySequence> keys) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

// Alt and the first letter of a caption that marks no access key with "&"; empty otherwise.
QKeySequence MenuKey(const QString& caption) {
    if (caption.contains(QLatin1Char('&'))) {
        return {};
    }
    const QString trimmed = caption.trimmed();
    if (trimmed.isEmpty() || !trimmed.front().isLetter()) {
        return {};
    }
    return QKeySequence(QStringLiteral("Alt+") + trimmed.front().toUpper());
}

QString Spoken(TextId id, languages::Language language) {
    return QString::fromUtf8(languages::Text(id, language));
}

}  // namespace

void FKVO::SetUpKeyboard() {
    // The buttons a mouse presses that are not in the keyboard order.
    AddShortcuts(this, c_.BtCalc,
                 {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                  QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AddShortcuts(this, c_.IdRnd, {QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_G)});
    AddShortcuts(this, c_.ImFoto, {QKeySequence(Qt::Key_F7)});

    // The captions stay as they are; the menus without an access key of their own get one.
    for (QAction* action : menuBar()->actions()) {
        if (QMenu* menu = action->menu()) {
            auto* key = new QShortcut(this);
            // Open with its first entry chosen, as a menu opened by its "&" key is.
            connect(key, &QShortcut::activated, this, [this, menu] {
                menuBar()->setActiveAction(menu->menuAction());
                for (QAction* entry : menu->actions()) {
                    if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
                        menu->setActiveAction(entry);
                        break;
                    }
                }
            });
            menuKeys_.emplace_back(key, menu);
        }
    }

    // Up and Down as the arrow buttons, Left and Right as a click in the track.
    ui::SetKeySteps(c_.BarrT, {50, 1, 100});
    ApplyKeyboardTexts();
}

void FKVO::ApplyKeyboardTexts() {
    for (const auto& [key, menu] : menuKeys_) {
        key->setKey(MenuKey(menu->title()));
    }
    ui::SetSpoken(menuBar(), Spoken(TextId::SpokenMenuBar, InterfaceLanguage()));
}

}  // namespace kavo::shell
