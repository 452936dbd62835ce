// Pictures for the converter's tests, written as BMP files of every accepted kind and as PPM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picvert::test {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Pixels from the top row down.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgb> pixels;
    Rgb At(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

// Smooth gradients with some noise: every pixel differs.
Picture PhotoLike(std::uint32_t width, std::uint32_t height);
// Stretches of a few colours (at most `colours`, 2..256), as a palette picture would hold.
Picture FewColours(std::uint32_t width, std::uint32_t height, unsigned colours);

enum class BmpKind {
    Rgb24,
    Rgb24TopDown,
    Rgb32,
    Masks32Standard,
    Masks32Swapped,  // red and blue masks exchanged: no direct rows
    Indexed8,
    Indexed8TopDown,
    Indexed4,
    Indexed1,
    Rle8,
    Rle4,
    Core24,
    Core8,
    Core1,
};
std::string KindName(BmpKind kind);
// Bits per pixel that the kind stores; indexed kinds need a picture with that few colours.
unsigned KindBits(BmpKind kind);

std::vector<std::uint8_t> BmpFile(const Picture& picture, BmpKind kind);
std::vector<std::uint8_t> PpmFile(const Picture& picture);

// Builds 40-byte-header files by hand, for the malformed cases.
struct RawBmp {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t headerSize = 40;
    std::vector<std::uint32_t> masks;   // written after the header
    std::vector<std::uint8_t> palette;  // raw bytes after the masks
    std::vector<std::uint8_t> pixels;   // raw bytes at the data offset
    std::int64_t dataOffset = -1;       // -1: just after the palette
    std::vector<std::uint8_t> Bytes() const;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);

}  // namespace picvert::test
