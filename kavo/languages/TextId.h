// The id of a catalogue text, for headers that only pass ids along (Catalogue.h defines the
// ids; Qt's moc cannot read the catalogue's row files, so headers that moc reads use this).
#pragma once

#include <cstdint>

namespace kavo::languages {
enum class TextId : std::uint16_t;
}  // namespace kavo::languages
