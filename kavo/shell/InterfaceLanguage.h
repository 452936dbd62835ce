// The language every window of kavo speaks, held once by the program: a window follows a
// switch by listening to changed(), so no window is left behind in the old language.
#pragma once

#include <QObject>

#include "kavo/languages/Language.h"

namespace kavo::shell {

class InterfaceLanguage final : public QObject {
    Q_OBJECT

  public:
    explicit InterfaceLanguage(languages::Language start, QObject* parent = nullptr)
        : QObject(parent), language_(start) {}

    languages::Language Language() const { return language_; }
    // Tells every listener when the language is a new one; the same language again is no
    // change.
    void Set(languages::Language language);

  signals:
    void Changed(languages::Language language);

  private:
    languages::Language language_;
};

}  // namespace kavo::shell
