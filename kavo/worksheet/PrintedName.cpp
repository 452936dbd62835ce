/*
 * Returns a name in a form that can be printed on one line of a terminal. A name made only of
 * valid UTF-8 without control characters comes back unchanged; any other is put in the shell's
 * $'...' quoting with the unfit bytes as escapes. PlainCharacter makes the decision in both
 * passes, first for Plain and then for the copying loop.
 */
#include "kavo/worksheet/PrintedName.h"

#include <cstddef>
#include <cstdint>

namespace kavo::worksheet {

namespace {

// The length of the UTF-8 character at text[at] that is no control character, or 0 for a
// control character or a byte that starts no valid character.
std::size_t PlainCharacter(std::string_view text, std::size_t at) {
    // char may be signed, so bytes are compared as unsigned. The caller keeps at below
    // text.size().
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // E0 80 AF would decode to 0x2F, so it is refused as overlong. Two bytes need no test, since
    // the lead C2 already starts at 0x80.
    const bool shortest =
        (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    const bool valid = shortest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // The C1 controls, U+0080 to U+009F, move a terminal's cursor as the C0 ones do.
    return valid && code > 0x9F ? length : 0;
}

bool Plain(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = PlainCharacter(name, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

std::string PrintedName(std::string_view name) {
    if (Plain(name)) {
        return std::string(name);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "$'";
    for (std::size_t at = 0; at < name.size();) {
        if (const std::size_t length = PlainCharacter(name, at); length != 0) {
            const char c = name[at];
            // Escaped only inside the quoting, where they would end it or start an escape; "it's"
            // alone returns unchanged above.
            if (c == '\\' || c == '\'') {
                quoted += '\\';
            }
            quoted.append(name.substr(at, length));
            at += length;
            continue;
        }
        // Only one byte is consumed, so C3 28 becomes \xc3 and then a plain "(".
        const auto byte = static_cast<std::uint8_t>(name[at]);
        switch (byte) {
            case '\a':
                quoted += "\\a";
                break;
            case '\b':
                quoted += "\\b";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\v':
                quoted += "\\v";
                break;
            case '\f':
                quoted += "\\f";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                quoted += "\\x";
                quoted += kHex[byte >> 4];
                quoted += kHex[byte & 0x0F];
        }
        ++at;
    }
    quoted += '\'';
    return quoted;
}

}  // namespace kavo::worksheet
