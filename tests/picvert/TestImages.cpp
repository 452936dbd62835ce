/*
 * Makes repeatable test pictures and turns them into the bytes of BMP and PPM files. A Picture
 * comes from PhotoLike or FewColours, and BmpFile encodes it: kinds of up to eight bits are first
 * reduced to a palette and indices, then packed or run-length coded, while deeper kinds are
 * written pixel by pixel. RawBmp takes the other way and writes header fields as given, so a test
 * can build files that contradict themselves. Both writers leave the file size and data offset as
 * zero and patch them once the lengths are known.
 */
#include "TestImages.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace picvert::test {
namespace {

// Low byte first, as BMP requires. Bits above the lower sixteen are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first: 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Overwrites four bytes in place, low byte first. They must already exist, as the vector is not
// grown.
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// One index byte per pixel whatever the bit depth, each below the palette size. Packing several
// into a byte is left to PackedRow and RleRows.
struct Indexed {
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> index;  // top-down
};

// Numbers the colours in the order in which they first appear, so the palette has no duplicates.
Indexed ToIndexed(const Picture& p, unsigned bits) {
    Indexed out;
    std::map<std::uint32_t, std::uint8_t> seen;
    for (const Rgb& c : p.pixels) {
        // Packs a colour into one number for the lookup: {1, 2, 3} gives 0x010203.
        const std::uint32_t key = static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
        auto it = seen.find(key);
        if (it == seen.end()) {
            // Checked before adding, so a one-bit picture throws at its third colour. For eight
            // bits it also keeps the index within a byte.
            if (out.palette.size() >= (1u << bits)) {
                throw std::runtime_error("too many colours");
            }
            // The size before push_back is the position the new colour is about to take.
            it = seen.emplace(key, static_cast<std::uint8_t>(out.palette.size())).first;
            out.palette.push_back(c);
        }
        out.index.push_back(it->second);
    }
    return out;
}

std::vector<std::uint8_t> PackedRow(const Picture& p, const Indexed& ix, std::uint32_t y,
                                    unsigned bits) {
    // Rows are rounded up to whole 32-bit units: 37 pixels of 4 bits are 148 bits, (148 + 31) / 32
    // = 5 units, 20 bytes. The unused end stays zero.
    const std::size_t stride = (p.width * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> row(stride, 0);
    for (std::uint32_t x = 0; x < p.width; ++x) {
        const unsigned v = ix.index[y * p.width + x];
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel takes the highest bits. With one bit per pixel, x = 10 lands in byte
        // 1 with a shift of 8 - 1 - 2 = 5. This works because 1, 4 and 8 divide eight, so no pixel
        // crosses a byte.
        row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | v << (8 - bits - bit % 8));
    }
    return row;
}

// Runs of two or more as coded runs, the rest as absolute stretches (or single-pixel runs).
std::vector<std::uint8_t> RleRows(const Picture& p, const Indexed& ix, bool four) {
    std::vector<std::uint8_t> out;
    // Run-length coded bitmaps are stored from the bottom row up. Testing before the decrement
    // lets the unsigned counter reach row 0 and stop, and a height of 0 skips the loop.
    for (std::uint32_t yy = p.height; yy-- > 0;) {
        const std::uint8_t* row = &ix.index[yy * p.width];
        std::uint32_t x = 0;
        while (x < p.width) {
            std::uint32_t run = 1;
            // The count is stored in one byte, so a longer run is split after 255 pixels.
            while (x + run < p.width && run < 255 && row[x + run] == row[x]) {
                ++run;
            }
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(run));
                // In the 4-bit form a run alternates between the two halves of this byte, so both
                // must hold the same colour: two pixels of colour 5 become 02 55.
                out.push_back(four ? static_cast<std::uint8_t>(row[x] << 4 | row[x]) : row[x]);
                x += run;
                continue;
            }
            std::uint32_t lit = 1;
            // The stretch grows until the next pixel would begin a run. For 1 2 3 4 4 it stops at
            // three pixels, and the two fours are then coded as a run.
            while (x + lit < p.width && lit < 255 &&
                   (x + lit + 1 >= p.width || row[x + lit] != row[x + lit + 1])) {
                ++lit;
            }
            // After a zero byte, the values 0, 1 and 2 mean end of row, end of bitmap and a jump,
            // so an absolute stretch needs at least three pixels. A shorter one is written one
            // pixel at a time as runs of length 1.
            if (lit < 3) {
                out.push_back(1);
                out.push_back(four ? static_cast<std::uint8_t>(row[x] << 4) : row[x]);
                x += 1;
                continue;
            }
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(lit));
            std::vector<std::uint8_t> bytes;
            for (std::uint32_t i = 0; i < lit; ++i) {
                if (!four) {
                    bytes.push_back(row[x + i]);
                } else if (i % 2 == 0) {
                    // Two pixels share a byte, the first in the upper half. The odd one that
                    // follows fills the lower half.
                    bytes.push_back(static_cast<std::uint8_t>(row[x + i] << 4));
                } else {
                    bytes.back() = static_cast<std::uint8_t>(bytes.back() | row[x + i]);
                }
            }
            // Absolute stretches must end on a 16-bit boundary. Five 4-bit pixels take three
            // bytes, so a fourth is added, while the count still says five.
            if (bytes.size() % 2 != 0) {
                bytes.push_back(0);
            }
            out.insert(out.end(), bytes.begin(), bytes.end());
            x += lit;
        }
        // 0 0 closes a row, including the last one. The 0 1 after the loop closes the bitmap.
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace

// Colour gradients with noise. The seed restarts at the same value on each call, so equal sizes
// give equal pictures.
Picture PhotoLike(std::uint32_t width, std::uint32_t height) {
    Picture p{width, height, {}};
    p.pixels.reserve(static_cast<std::size_t>(width) * height);
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The top five bits give 0 to 31, shifted here to -16 to 15.
            const int noise = static_cast<int>(seed >> 27) - 16;
            // Noise can push a value past either end of the range. Without the clamp, -3 would
            // wrap to 253.
            auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
            p.pixels.push_back({clamp(static_cast<int>(x * 255 / std::max(width, 1u)) + noise),
                                clamp(static_cast<int>(y * 255 / std::max(height, 1u)) - noise),
                                clamp(static_cast<int>((x + y) % 256) + noise / 2)});
        }
    }
    return p;
}

// Yields at most the given number of colours, which must not be zero because it is used as a
// divisor.
Picture FewColours(std::uint32_t width, std::uint32_t height, unsigned colours) {
    Picture p{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Wide bands and a diagonal, so there are runs as well as single pixels.
            const unsigned k = ((x / 5) + (y / 3) * 3 + ((x + y) % 7 == 0 ? 1 : 0)) % colours;
            // 37 is odd, so k * 37 % 256 differs for every k below 256 and distinct k give
            // distinct colours. For k = 3 the pixel is 111, 222, 11.
            p.pixels.push_back({static_cast<std::uint8_t>(k * 37 % 256),
                                static_cast<std::uint8_t>(255 - k * 11 % 256),
                                static_cast<std::uint8_t>(k * 89 % 256)});
        }
    }
    return p;
}

// These strings become part of test names, so a new one must keep to letters, digits and
// underscores.
std::string KindName(BmpKind kind) {
    switch (kind) {
        case BmpKind::Rgb24:
            return "rgb24";
        case BmpKind::Rgb24TopDown:
            return "rgb24_top_down";
        case BmpKind::Rgb32:
            return "rgb32";
        case BmpKind::Masks32Standard:
            return "masks32_standard";
        case BmpKind::Masks32Swapped:
            return "masks32_swapped";
        case BmpKind::Indexed8:
            return "indexed8";
        case BmpKind::Indexed8TopDown:
            return "indexed8_top_down";
        case BmpKind::Indexed4:
            return "indexed4";
        case BmpKind::Indexed1:
            return "indexed1";
        case BmpKind::Rle8:
            return "rle8";
        case BmpKind::Rle4:
            return "rle4";
        case BmpKind::Core24:
            return "core24";
        case BmpKind::Core8:
            return "core8";
        case BmpKind::Core1:
            return "core1";
    }
    return "?";
}

// Depth of a stored pixel or index. For the run-length kinds it is the depth after decoding.
// BmpFile takes the palette route for values up to 8.
unsigned KindBits(BmpKind kind) {
    switch (kind) {
        case BmpKind::Rgb24:
        case BmpKind::Rgb24TopDown:
        case BmpKind::Core24:
            return 24;
        case BmpKind::Rgb32:
        case BmpKind::Masks32Standard:
        case BmpKind::Masks32Swapped:
            return 32;
        case BmpKind::Indexed8:
        case BmpKind::Indexed8TopDown:
        case BmpKind::Rle8:
        case BmpKind::Core8:
            return 8;
        case BmpKind::Indexed4:
        case BmpKind::Rle4:
            return 4;
        case BmpKind::Indexed1:
        case BmpKind::Core1:
            return 1;
    }
    return 0;
}

// Pixels are encoded before any header is written, because the header needs the palette size and,
// for run-length data, the coded length.
std::vector<std::uint8_t> BmpFile(const Picture& p, BmpKind kind) {
    const unsigned bits = KindBits(kind);
    const bool core = kind == BmpKind::Core24 || kind == BmpKind::Core8 || kind == BmpKind::Core1;
    const bool topDown = kind == BmpKind::Rgb24TopDown || kind == BmpKind::Indexed8TopDown;
    const bool rle = kind == BmpKind::Rle8 || kind == BmpKind::Rle4;
    const bool masks = kind == BmpKind::Masks32Standard || kind == BmpKind::Masks32Swapped;
    const bool swapped = kind == BmpKind::Masks32Swapped;

    std::vector<std::uint8_t> headers;
    Indexed ix;
    std::vector<std::uint8_t> pixels;
    if (bits <= 8) {
        ix = ToIndexed(p, bits);
        if (rle) {
            pixels = RleRows(p, ix, bits == 4);
        } else {
            for (std::uint32_t i = 0; i < p.height; ++i) {
                // Rows are normally stored bottom first: with a height of 3 the order is 2, 1, 0.
                const std::uint32_t y = topDown ? i : p.height - 1 - i;
                auto row = PackedRow(p, ix, y, bits);
                pixels.insert(pixels.end(), row.begin(), row.end());
            }
        }
    } else {
        const std::size_t stride = (p.width * bits + 31) / 32 * 4;
        for (std::uint32_t i = 0; i < p.height; ++i) {
            const std::uint32_t y = topDown ? i : p.height - 1 - i;
            std::vector<std::uint8_t> row;
            for (std::uint32_t x = 0; x < p.width; ++x) {
                const Rgb c = p.At(x, y);
                if (swapped) {
                    // Red comes first here, so as a little-endian number it sits in the lowest
                    // byte. This has to agree with the masks written below.
                    row.insert(row.end(), {c.r, c.g, c.b, 0});
                } else {
                    row.insert(row.end(), {c.b, c.g, c.r});
                    if (bits == 32) {
                        row.push_back(0xEE);  // the unused byte carries rubbish
                    }
                }
            }
            // Pads the row to a multiple of four bytes: 33 pixels of 24 bits are 99 bytes and
            // become 100.
            row.resize(stride, 0);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }

    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 0);  // file size, set below
    Put32(out, 0);
    Put32(out, 0);  // data offset, set below
    if (core) {
        // The short 12-byte header has 16-bit sizes and no fields for compression or colour count.
        Put32(out, 12);
        Put16(out, p.width);
        Put16(out, p.height);
        Put16(out, 1);
        Put16(out, bits);
    } else {
        Put32(out, 40);
        Put32(out, p.width);
        // A negative height marks rows stored from the top: 17 is written as 0xFFFFFFEF.
        Put32(out, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(p.height))
                           : p.height);
        Put16(out, 1);
        Put16(out, bits);
        // 1 is 8-bit run-length coding, 2 the 4-bit form, 3 means colour masks follow the header,
        // and 0 is plain data.
        Put32(out, rle ? (bits == 8 ? 1u : 2u) : masks ? 3u : 0u);
        Put32(out, rle ? static_cast<std::uint32_t>(pixels.size()) : 0u);
        Put32(out, 2835);
        Put32(out, 2835);
        // Giving the real count allows a palette shorter than 2^bits.
        Put32(out, bits <= 8 ? static_cast<std::uint32_t>(ix.palette.size()) : 0u);
        Put32(out, 0);
        if (masks) {
            // Order is red, green, blue.
            Put32(out, swapped ? 0xFFu : 0xFF0000u);
            Put32(out, 0xFF00u);
            Put32(out, swapped ? 0xFF0000u : 0xFFu);
        }
    }
    if (bits <= 8) {
        // Core files always hold the full table.
        const std::size_t entries = core ? (1u << bits) : ix.palette.size();
        for (std::size_t i = 0; i < entries; ++i) {
            const Rgb c = i < ix.palette.size() ? ix.palette[i] : Rgb{0, 0, 0};
            out.insert(out.end(), {c.b, c.g, c.r});
            // Core palette entries have three bytes, the others a fourth that is zero.
            if (!core) {
                out.push_back(0);
            }
        }
    }
    // Must run before the pixels are appended, as the current length is where they begin. A 24-bit
    // file gives 14 + 40 = 54.
    Set32(out, 10, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    Set32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Rows go from the top, in red, green, blue order and without padding, so the pixels can be copied
// in sequence.
std::vector<std::uint8_t> PpmFile(const Picture& p) {
    const std::string head =
        "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    std::vector<std::uint8_t> out(head.begin(), head.end());
    for (const Rgb& c : p.pixels) {
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    return out;
}

// Nothing is checked against the pixel data, so sizes, counts and offset may disagree with what
// follows.
std::vector<std::uint8_t> RawBmp::Bytes() const {
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, headerSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, planes);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, coloursUsed);
    Put32(out, 0);
    // Extends a longer header with zeros up to its stated size: 108 gives 14 + 108 = 122 bytes.
    // Sizes outside this range change only the field, and the usual 40 bytes remain.
    if (headerSize > 40 && headerSize <= 256) {
        out.resize(14 + headerSize, 0);
    }
    for (std::uint32_t m : masks) {
        Put32(out, m);
    }
    out.insert(out.end(), palette.begin(), palette.end());
    // A negative dataOffset means the pixels' natural place, right after the palette.
    const std::size_t offset = dataOffset < 0 ? out.size() : static_cast<std::size_t>(dataOffset);
    Set32(out, 10, static_cast<std::uint32_t>(offset));
    // A gap before the pixels is filled with zeros, but only up to 4096 bytes, so a wild offset
    // stays in the header without swelling the file.
    if (offset > out.size() && offset - out.size() <= 4096) {
        out.resize(offset, 0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    Set32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, as write leaves a failed stream failed.
    if (!f) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers that
// care must check.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace picvert::test
