// kavo's application object: QApplication, with a way out of an event handler that ran out
// of memory.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>

#include "kavo/languages/Language.h"

class QWidget;

namespace kavo::platform {
class MessageBoxes;
}

namespace kavo::shell {

class KavoApplication final : public QApplication {
  public:
    KavoApplication(int& argc, char** argv);
    ~KavoApplication() override;

    // Called, once at a time, after an event's handler threw std::bad_alloc: the event is
    // dropped, the program goes on. Without one the event is dropped in silence.
    void SetOutOfMemoryReaction(std::function<void()> reaction);

    // Qt lets exceptions out of event handlers only as far as here.
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    std::function<void()> outOfMemory_;
    // Kept back so the message can still be shown when memory has run out.
    std::unique_ptr<char[]> reserve_;
    bool reacting_ = false;
};

// The reaction of the window: a message box in the interface language.
void ShowOutOfMemoryMessage(platform::MessageBoxes& boxes, QWidget* parent,
                            languages::Language language);

}  // namespace kavo::shell
