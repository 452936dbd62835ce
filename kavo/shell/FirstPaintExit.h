// Timing hook for the whole-program start-up benchmark: installed on the main window, it
// ends the process right after the window's first paint, so a program's start can be timed
// from outside. main.cpp installs it when KAVO_EXIT_AT_FIRST_PAINT=1.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace kavo::shell {

class FirstPaintExit final : public QObject {
  public:
    static void Install(QWidget& window) { window.installEventFilter(new FirstPaintExit(&window)); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // The children paint in the same pass; the timer runs once it is on screen.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

  private:
    explicit FirstPaintExit(QObject* parent) : QObject(parent) {}
    bool painted_ = false;
};

}  // namespace kavo::shell
