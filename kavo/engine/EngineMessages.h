// The messages the problem engine hands to the window, in the language it is asked for
// (UTF-8). Their texts are catalogue rows (EngineTexts.inc).
#pragma once

#include "kavo/engine/Problem.h"
#include "kavo/languages/Language.h"

namespace kavo::engine {

// An angle outside 5..90 degrees. In Spanish the text is "Debe estar entre  " + N(5) +
// "° y  " + N(90) + "°  " and the title "Ángulo no permitido:  " + N(angle) + "°", N being
// SignedNumberText; the other languages put the same numbers into their own words.
Message AngleNotAllowedMessage(double angleDeg,
                               languages::Language language = languages::Language::Spanish);

// "Calc" found the data refused: "Errores y/o faltas", "Fallos en los datos" in Spanish.
Message DataRefusedMessage(languages::Language language = languages::Language::Spanish);

}  // namespace kavo::engine
