/*
 * Builds messages from catalogue rows, so the wording lives in the catalogue and the numbers are
 * put in here.
 */
#include "kavo/engine/EngineMessages.h"

#include <string>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"

namespace kavo::engine {

using languages::TextId;

Message AngleNotAllowedMessage(double angleDeg, languages::Language language) {
    // The limits come from the engine's constants, so the text follows them if they change. The
    // text goes first and the title second, as in DataRefusedMessage.
    const std::string low = SignedNumberText(kSmallestAngleDeg);
    const std::string high = SignedNumberText(kLargestAngleDeg);
    const std::string angle = SignedNumberText(angleDeg);
    return {languages::Fill(languages::Text(TextId::AngleRangeText, language), {low, high}),
            languages::Fill(languages::Text(TextId::AngleNotAllowedTitle, language), {angle})};
}

Message DataRefusedMessage(languages::Language language) {
    return {std::string(languages::Text(TextId::DataRefusedText, language)),
            std::string(languages::Text(TextId::DataRefusedTitle, language))};
}

}  // namespace kavo::engine
