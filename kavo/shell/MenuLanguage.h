// The first menu's captions in the program's language.
#pragma once

#include "kavo/shell/languages/Languages.h"

namespace kavo::shell {

class FKVO;

// Sets the captions of OpFtx, OpGrd, OpObr and OpSurt for the language. The window applies it
// once at start-up; later language changes leave the first menu as it is.
void ApplyMenuLanguage(FKVO& window, languages::Language language);

}  // namespace kavo::shell
