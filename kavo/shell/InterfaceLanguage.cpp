/*
 * Stores the new language before emitting Changed, so a listener that calls Language() already
 * reads the new one.
 */
#include "kavo/shell/InterfaceLanguage.h"

namespace kavo::shell {

void InterfaceLanguage::Set(languages::Language language) {
    if (language == language_) {
        return;
    }
    language_ = language;
    emit Changed(language);
}

}  // namespace kavo::shell
