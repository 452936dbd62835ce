#include "kavo/shell/InterfaceLanguage.h"

namespace kavo::shell {

void InterfaceLanguage::set(languages::Language language) {
    if (language == language_) {
        return;
    }
    language_ = language;
    emit changed(language);
}

}  // namespace kavo::shell
