// Every text that picvert shows, exactly as it shows it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace picvert::messages {

inline constexpr std::string_view kTitle = "Convertir  BMP a JPEG";
inline constexpr std::string_view kPrompt = "Fitxer BMP (sense extensio) a convertir: ";
// Fill takes values by position, so five texts are needed in this order, the address already
// formatted.
inline constexpr std::string_view kFailure = "Exception %s in module %s at %p.\n%s%s";

// The dot is part of the pattern, so the extension is passed without one.
inline constexpr std::string_view kUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kStreamReadError = "Stream read error";
inline constexpr std::string_view kStreamWriteError = "Stream write error";
inline constexpr std::string_view kBitmapNotValid = "Bitmap image is not valid";
inline constexpr std::string_view kCannotAssign = "Cannot assign a %s to a %s";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
// The number arrives as text, since Fill treats %d just like %s.
inline constexpr std::string_view kJpegError = "JPEG error #%d";
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// Picture kinds named in kCannotAssign.
inline constexpr std::string_view kIconKind = "Windows icon";
inline constexpr std::string_view kMetafileKind = "metafile";
inline constexpr std::string_view kJpegKind = "JPEG image";

// Fills the %s, %d and %p fields of a pattern in order with ready-made texts.
inline std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    // Kind names in order give, for example, "Cannot assign a metafile to a JPEG image".
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Once the values run out, remaining fields are copied as they stand; surplus values are
        // ignored. The bounds test lets a % at the very end pass through as text.
        if (pattern[i] == '%' && i + 1 < pattern.size() && next != values.end() &&
            (pattern[i + 1] == 's' || pattern[i + 1] == 'd' || pattern[i + 1] == 'p')) {
            // The value goes straight to the output and is not scanned again, so a file name
            // containing %s stays literal and uses up no later value.
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace picvert::messages
