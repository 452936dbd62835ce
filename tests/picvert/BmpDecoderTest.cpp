// The bitmap reader in-process: every accepted kind gives the picture's pixels, and every
// malformed file is refused with the right failure, never a crash or an overlong read.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "TestImages.h"
#include "picvert/BmpDecoder.h"
#include "picvert/ConversionError.h"

namespace picvert {
namespace test {
// Has to live in the namespace of BmpKind, where GoogleTest's argument-dependent lookup finds it.
void PrintTo(BmpKind kind, std::ostream* out) {
    *out << KindName(kind);
}
}  // namespace test

namespace {

using test::BmpKind;
using test::Picture;
using test::RawBmp;
using test::Rgb;

// RowBgr fills three bytes per pixel, blue first, so the offsets 2, 1, 0 turn them into red,
// green, blue for comparison with the picture.
std::vector<Rgb> DecodedRow(const Bitmap& bmp, std::uint32_t y) {
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(bmp.Width()) * 3);
    bmp.RowBgr(y, bgr.data());
    std::vector<Rgb> row;
    for (std::size_t x = 0; x < bmp.Width(); ++x) {
        row.push_back({bgr[x * 3 + 2], bgr[x * 3 + 1], bgr[x * 3]});
    }
    return row;
}

// The picture holds its rows top first and without padding: with a width of 37, row 2 is elements
// 74 to 110. The row must be below the height.
std::vector<Rgb> PictureRow(const Picture& p, std::uint32_t y) {
    return {p.pixels.begin() + y * p.width, p.pixels.begin() + (y + 1) * p.width};
}

// What decoding a file gives: OK, or the failure's kind.
std::optional<ErrorKind> FailureOf(const std::vector<std::uint8_t>& file) {
    try {
        Bitmap bmp = DecodeBmp(file);
        // The cast comes before the product, so that a large width times 3 is not computed in 32
        // bits.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(bmp.Width()) * 3);
        // Every row is read inside the try, so a ConversionError raised while fetching pixels
        // counts like one from DecodeBmp itself.
        for (std::uint32_t y = 0; y < bmp.Height(); ++y) {
            bmp.RowBgr(y, row.data());
        }
        return std::nullopt;
    } catch (const ConversionError& e) {
        // Other exception types are not caught here; they leave the function and GoogleTest
        // reports the test as failed.
        return e.Kind();
    }
}

class EveryKind : public ::testing::TestWithParam<BmpKind> {
  protected:
    // An indexed kind can hold no more colours than its palette: 2 for 1 bit, 16 for 4 bits, 256
    // for 8 bits. Deeper kinds get the picture with many colours, which would not survive an
    // index.
    Picture Sample() const {
        const unsigned bits = test::KindBits(GetParam());
        // An odd width, so that rows carry padding and nibbles or bits stop mid-byte.
        return bits > 8 ? test::PhotoLike(37, 11)
                        : test::FewColours(37, 11, bits == 1 ? 2 : 1u << bits);
    }
};

TEST_P(EveryKind, GivesThePicturesPixelsTopRowFirst) {
    const Picture p = Sample();
    const auto file = test::BmpFile(p, GetParam());
    const Bitmap bmp = DecodeBmp(file);
    // Later loops use the picture's size to index the bitmap, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(bmp.Width(), p.width);
    ASSERT_EQ(bmp.Height(), p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        EXPECT_EQ(DecodedRow(bmp, y), PictureRow(p, y)) << "row " << y;
    }
    // Rows that go to the encoder unchanged must hold the same pixels.
    if (bmp.Direct() == Bitmap::DirectFormat::None) {
        // Such a bitmap has no rows to hand over as they are; the RowBgr comparison above is its
        // whole test.
        return;
    }
    // Direct rows keep blue, green, red order; the four-byte form has one more byte per pixel,
    // which the comparison ignores.
    const std::size_t step = bmp.Direct() == Bitmap::DirectFormat::Bgr24 ? 3 : 4;
    for (std::uint32_t y = 0; y < p.height; ++y) {
        const std::uint8_t* row = bmp.DirectRow(y);
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c{row[x * step + 2], row[x * step + 1], row[x * step]};
            ASSERT_EQ(c, p.At(x, y)) << x << "," << y;
        }
    }
}

// Tries every shorter length, from an empty file to one byte missing. The sample files must
// therefore end with a byte that is needed: a cut that still decoded would trip the first
// assertion. Either failure kind is accepted, since the cut may fall in a header, a palette or the
// pixels.
TEST_P(EveryKind, EveryTruncationFailsCleanly) {
    const auto file = test::BmpFile(Sample(), GetParam());
    for (std::size_t size = 0; size < file.size(); ++size) {
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(size));
        const auto failure = FailureOf(cut);
        ASSERT_TRUE(failure.has_value()) << "cut at " << size;
        EXPECT_TRUE(*failure == ErrorKind::StreamRead || *failure == ErrorKind::InvalidBitmap)
            << "cut at " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, EveryKind,
                         ::testing::Values(BmpKind::Rgb24, BmpKind::Rgb24TopDown, BmpKind::Rgb32,
                                           BmpKind::Masks32Standard, BmpKind::Masks32Swapped,
                                           BmpKind::Indexed8, BmpKind::Indexed8TopDown,
                                           BmpKind::Indexed4, BmpKind::Indexed1, BmpKind::Rle8,
                                           BmpKind::Rle4, BmpKind::Core24, BmpKind::Core8,
                                           BmpKind::Core1),
                         [](const auto& row) { return test::KindName(row.param); });

TEST(BmpDecoder, SixteenBitRowsScaleEachMaskToFullRange) {
    // 5-6-5 masks: white, pure red, pure green, pure blue, and a mid green (32 of 63).
    RawBmp raw;
    raw.width = 5;
    raw.height = 1;
    raw.bits = 16;
    raw.compression = 3;
    raw.masks = {0xF800, 0x07E0, 0x001F};
    // Five pixels take 10 bytes and a row is padded to a multiple of four, so the sixth value, 0,
    // supplies the two padding bytes.
    for (unsigned v : {0xFFFFu, 0xF800u, 0x07E0u, 0x001Fu, 32u << 5, 0u}) {
        // Low byte first, as the format stores numbers: 0xF800 becomes 00 F8.
        raw.pixels.push_back(static_cast<std::uint8_t>(v));
        raw.pixels.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    raw.pixels.resize(12, 0);
    const auto file = raw.Bytes();
    const Bitmap bmp = DecodeBmp(file);
    // The mid green is 32 * 255 / 63 = 129.5, expected as 130. Shifting the six bits left by two
    // would give 128 and would turn white's 63 into 252.
    EXPECT_EQ(
        DecodedRow(bmp, 0),
        (std::vector<Rgb>{{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 130, 0}}));
}

// With no masks given, the top bit is unused and each colour has five bits. The bytes 00 7C read
// as 0x7C00, all red bits set, and 1F 00 as 0x001F, all blue bits set.
TEST(BmpDecoder, SixteenBitsWithoutMasksAreFiveFiveFive) {
    RawBmp raw;
    raw.width = 2;
    raw.height = 1;
    raw.bits = 16;
    raw.pixels = {0x00, 0x7C, 0x1F, 0x00};  // red, blue
    const auto file = raw.Bytes();
    EXPECT_EQ(DecodedRow(DecodeBmp(file), 0), (std::vector<Rgb>{{255, 0, 0}, {0, 0, 255}}));
}

// Palette entries are four bytes, blue first, so index 1 is 40, 50, 60 in the file and {60, 50,
// 40} as Rgb. Indices 7 and 255 have no entry among the two and must not read beyond the palette.
// The last pixel byte only pads the row to four.
TEST(BmpDecoder, IndexBeyondThePaletteIsBlack) {
    RawBmp raw;
    raw.width = 3;
    raw.height = 1;
    raw.coloursUsed = 2;
    raw.palette = {10, 20, 30, 0, 40, 50, 60, 0};
    raw.pixels = {1, 7, 255, 0};
    const auto file = raw.Bytes();
    EXPECT_EQ(DecodedRow(DecodeBmp(file), 0),
              (std::vector<Rgb>{{60, 50, 40}, {0, 0, 0}, {0, 0, 0}}));
}

// Builds an 8-bit run-length file. The stream is made of pairs, a count and an index; a count of 0
// is an escape, where 0 ends the row, 1 ends the picture, 2 moves by the next two bytes, and 3 or
// more introduces that many literal indices, padded to an even number.
RawBmp Rle8(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> stream) {
    RawBmp raw;
    raw.width = width;
    raw.height = height;
    raw.compression = 1;
    raw.coloursUsed = 3;
    raw.palette = {0, 0, 9, 0, 0, 9, 0, 0, 9, 0, 0, 0};  // 0: dark red, 1: dark green, 2: blue
    // Must come before the move below, which gives the stream's contents away.
    raw.imageSize = static_cast<std::uint32_t>(stream.size());
    raw.pixels = std::move(stream);
    return raw;
}

// The first run leaves the position at x 1 of the bottom row. The delta then moves to x 3 on the
// middle row, where the single pixel of 2 goes, and 0, 1 ends the picture. Pixels jumped over on
// the way, and the whole top row, must show entry 0.
TEST(BmpDecoder, RleSkippedPixelsTakePaletteEntryZero) {
    // Bottom row: one pixel of 1, then a delta 2 right and 1 up; top row: then one pixel of 2.
    const auto file = Rle8(4, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}).Bytes();
    const Bitmap bmp = DecodeBmp(file);
    const Rgb zero{9, 0, 0};
    const Rgb one{0, 9, 0};
    const Rgb two{0, 0, 9};
    EXPECT_EQ(DecodedRow(bmp, 2), (std::vector<Rgb>{one, zero, zero, zero}));
    EXPECT_EQ(DecodedRow(bmp, 1), (std::vector<Rgb>{zero, zero, zero, two}));
    EXPECT_EQ(DecodedRow(bmp, 0), (std::vector<Rgb>{zero, zero, zero, zero}));
}

TEST(BmpDecoder, RleWithoutEndMarkerIsAcceptedOnlyWhenEveryRowIsCoded) {
    // Both rows hold a run of two and an end of line, so the missing 0, 1 marker loses nothing.
    EXPECT_EQ(FailureOf(Rle8(2, 2, {2, 1, 0, 0, 2, 1, 0, 0}).Bytes()), std::nullopt);
    // The last row is full after its run, so its end of line may be absent too.
    EXPECT_EQ(FailureOf(Rle8(2, 2, {2, 1, 0, 0, 2, 1}).Bytes()), std::nullopt);
    // Only one of the two rows is there, so the stream counts as cut off and not as a picture with
    // skipped pixels.
    EXPECT_EQ(FailureOf(Rle8(2, 2, {2, 1, 0, 0}).Bytes()), ErrorKind::StreamRead);
    // The second row stops after one pixel of two; a partly coded row is no better than a missing
    // one.
    EXPECT_EQ(FailureOf(Rle8(2, 2, {2, 1, 0, 0, 1, 1}).Bytes()), ErrorKind::StreamRead);
}

// The first size needs 9,000,000 bytes per row and 1.8e13 in total against six in the file. The
// check has to compare sizes before memory for the pixels is requested.
TEST(BmpDecoder, HugeDimensionsInATinyFileFailAtOnce) {
    RawBmp raw;
    raw.width = 3'000'000;
    raw.height = 2'000'000;
    raw.bits = 24;
    raw.pixels = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(FailureOf(raw.Bytes()), ErrorKind::StreamRead);
    raw.width = 0x7FFFFFFF;
    // The lowest 32-bit value, whose magnitude 2^31 does not fit back in the same type. With four
    // bytes per pixel the total is just under 2^64, so signed 64-bit arithmetic would overflow.
    raw.height = -0x7FFFFFFF - 1;
    raw.bits = 32;
    EXPECT_EQ(FailureOf(raw.Bytes()), ErrorKind::StreamRead);
}

struct Malformed {
    const char* name;
    // Builds the bytes when the test asks for them, so each row can be a small edit of a valid
    // file.
    std::function<std::vector<std::uint8_t>()> file;
    ErrorKind expected;
};

void PrintTo(const Malformed& row, std::ostream* out) {
    *out << row.name;
}

// A sound starting point for the malformed files: the palette has two four-byte entries, and a row
// of four one-byte pixels needs no padding, so eight bytes fill both rows. A row that changes one
// field is then refused because of that field.
RawBmp Small8() {
    RawBmp raw;  // 4 x 2, 8 bits, two colours
    raw.coloursUsed = 2;
    raw.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    raw.pixels = {0, 1, 0, 1, 1, 0, 1, 0};
    return raw;
}

// Two pixels of four bytes with compression 3, which takes the colour masks from the file; the
// masks come from the caller and are what most of its users get wrong on purpose.
RawBmp Small32(std::vector<std::uint32_t> masks) {
    RawBmp raw;
    raw.width = 2;
    raw.height = 1;
    raw.bits = 32;
    raw.compression = 3;
    raw.masks = std::move(masks);
    raw.pixels.assign(8, 0x55);
    return raw;
}

// Works on its own copy and writes the bytes after the change, so one row's edit cannot reach
// another.
std::vector<std::uint8_t> With(RawBmp raw, const std::function<void(RawBmp&)>& change) {
    change(raw);
    return raw.Bytes();
}

// StreamRead is expected where the file ends too soon, InvalidBitmap where its values make no
// sense. A height of 3 needs 12 pixel bytes and 8 are there, so that is StreamRead. The lowest
// 32-bit height is a legal top-down picture and fails for lack of data, while a negative width is
// invalid in itself. The headers take 14 + 40 = 54 bytes and the palette 8 more, so a data offset
// of 58 points into the palette.
const Malformed kMalformed[] = {
    {"empty_file", [] { return std::vector<std::uint8_t>{}; }, ErrorKind::StreamRead},
    {"wrong_signature",
     [] {
         auto f = Small8().Bytes();
         f[1] = 'A';
         return f;
     },
     ErrorKind::InvalidBitmap},
    {"png_signature", [] { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}; },
     ErrorKind::InvalidBitmap},
    {"header_size_0", [] { return With(Small8(), [](RawBmp& r) { r.headerSize = 0; }); },
     ErrorKind::InvalidBitmap},
    {"header_size_64", [] { return With(Small8(), [](RawBmp& r) { r.headerSize = 64; }); },
     ErrorKind::InvalidBitmap},
    {"header_size_108", [] { return With(Small8(), [](RawBmp& r) { r.headerSize = 108; }); },
     ErrorKind::InvalidBitmap},
    {"header_size_huge",
     [] { return With(Small8(), [](RawBmp& r) { r.headerSize = 0xFFFFFFF0; }); },
     ErrorKind::InvalidBitmap},
    {"planes_0", [] { return With(Small8(), [](RawBmp& r) { r.planes = 0; }); },
     ErrorKind::InvalidBitmap},
    {"planes_2", [] { return With(Small8(), [](RawBmp& r) { r.planes = 2; }); },
     ErrorKind::InvalidBitmap},
    {"bits_0", [] { return With(Small8(), [](RawBmp& r) { r.bits = 0; }); },
     ErrorKind::InvalidBitmap},
    {"bits_2", [] { return With(Small8(), [](RawBmp& r) { r.bits = 2; }); },
     ErrorKind::InvalidBitmap},
    {"bits_3", [] { return With(Small8(), [](RawBmp& r) { r.bits = 3; }); },
     ErrorKind::InvalidBitmap},
    {"bits_64", [] { return With(Small8(), [](RawBmp& r) { r.bits = 64; }); },
     ErrorKind::InvalidBitmap},
    {"rle8_with_4_bits",
     [] {
         // Compression 1 goes with 8 bits per pixel only, so the pair is refused before any pixel
         // is decoded.
         return With(Small8(), [](RawBmp& r) {
             r.compression = 1;
             r.bits = 4;
         });
     },
     ErrorKind::InvalidBitmap},
    {"rle4_with_8_bits", [] { return With(Small8(), [](RawBmp& r) { r.compression = 2; }); },
     ErrorKind::InvalidBitmap},
    {"masks_with_8_bits", [] { return With(Small8(), [](RawBmp& r) { r.compression = 3; }); },
     ErrorKind::InvalidBitmap},
    {"masks_with_24_bits",
     [] {
         return With(Small32({0xFF0000, 0xFF00, 0xFF}), [](RawBmp& r) { r.bits = 24; });
     },
     ErrorKind::InvalidBitmap},
    {"compression_jpeg", [] { return With(Small8(), [](RawBmp& r) { r.compression = 4; }); },
     ErrorKind::InvalidBitmap},
    {"compression_unknown",
     [] { return With(Small8(), [](RawBmp& r) { r.compression = 0x7FFF; }); },
     ErrorKind::InvalidBitmap},
    {"rle8_top_down",
     [] {
         // The stream is valid for one row of two pixels; only the negative height, which means
         // top-down, is at fault, as run-length pictures must be bottom-up.
         return Rle8(2, -1, {2, 1, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"width_0", [] { return With(Small8(), [](RawBmp& r) { r.width = 0; }); },
     ErrorKind::InvalidBitmap},
    {"height_0", [] { return With(Small8(), [](RawBmp& r) { r.height = 0; }); },
     ErrorKind::InvalidBitmap},
    {"width_negative", [] { return With(Small8(), [](RawBmp& r) { r.width = -4; }); },
     ErrorKind::InvalidBitmap},
    {"width_most_negative", [] { return With(Small8(), [](RawBmp& r) { r.width = INT32_MIN; }); },
     ErrorKind::InvalidBitmap},
    {"height_most_negative", [] { return With(Small8(), [](RawBmp& r) { r.height = INT32_MIN; }); },
     ErrorKind::StreamRead},
    {"rows_missing", [] { return With(Small8(), [](RawBmp& r) { r.height = 3; }); },
     ErrorKind::StreamRead},
    {"data_offset_beyond_file",
     [] { return With(Small8(), [](RawBmp& r) { r.dataOffset = 0x7FFFFFFF; }); },
     ErrorKind::StreamRead},
    {"data_offset_inside_headers",
     [] { return With(Small8(), [](RawBmp& r) { r.dataOffset = 20; }); }, ErrorKind::InvalidBitmap},
    {"data_offset_inside_palette",
     [] { return With(Small8(), [](RawBmp& r) { r.dataOffset = 58; }); }, ErrorKind::InvalidBitmap},
    {"palette_count_beyond_depth",
     [] { return With(Small8(), [](RawBmp& r) { r.coloursUsed = 257; }); },
     ErrorKind::InvalidBitmap},
    {"palette_count_absurd",
     [] { return With(Small8(), [](RawBmp& r) { r.coloursUsed = 0xFFFFFFFF; }); },
     ErrorKind::InvalidBitmap},
    {"palette_truncated",
     [] {
         // 200 entries need 800 bytes and the file holds 8. The pixels are removed so that the
         // file ends inside the palette.
         return With(Small8(), [](RawBmp& r) {
             r.coloursUsed = 200;
             r.pixels.clear();
         });
     },
     ErrorKind::StreamRead},
    {"rle_run_past_row",
     [] {
         // One run of five pixels in a row of four.
         return Rle8(4, 2, {5, 1, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_runs_add_up_past_row",
     [] {
         // Each run fits by itself, but 3 + 2 passes the width of 4, so the check must count from
         // the current position.
         return Rle8(4, 2, {3, 1, 2, 1, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_absolute_past_row",
     [] {
         // Five literal indices, then one padding byte to keep the count even, then the end
         // marker: the stream is well formed and only too wide.
         return Rle8(4, 2, {0, 5, 1, 2, 1, 2, 1, 0, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_delta_past_row",
     [] {
         // Moves 5 to the right from x 0 in a row of 4, with no pixel written afterwards; the move
         // alone is refused.
         return Rle8(4, 2, {0, 2, 5, 0, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_delta_past_image",
     [] {
         // Two rows up from the bottom of a picture of two lands on row 2, and only 0 and 1 exist.
         return Rle8(4, 2, {0, 2, 0, 2, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_end_of_line_past_image",
     [] {
         // The first end of line steps just above the single row, which is allowed after a
         // finished picture; the second goes further and is refused.
         return Rle8(4, 1, {0, 0, 0, 0, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_run_above_image",
     [] {
         // One end of line is allowed, but the pixel after it would land above the only row.
         return Rle8(4, 1, {0, 0, 1, 1, 0, 1}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"rle_delta_cut_short",
     [] {
         // A delta needs two bytes and one is left.
         return Rle8(4, 2, {0, 2, 1}).Bytes();
     },
     ErrorKind::StreamRead},
    {"rle_absolute_cut_short",
     [] {
         // Four literal indices are announced and two follow.
         return Rle8(4, 2, {0, 4, 1, 1}).Bytes();
     },
     ErrorKind::StreamRead},
    {"rle_size_beyond_file",
     [] {
         // The header claims 100 bytes of stream where only two exist.
         return With(Rle8(4, 2, {0, 1}), [](RawBmp& r) { r.imageSize = 100; });
     },
     ErrorKind::StreamRead},
    {"rle4_run_past_row",
     [] {
         // In the 4-bit form the count is still in pixels: 0x12 would give 1, 2, 1, 2, one more
         // than the width of 3.
         return With(Rle8(3, 1, {4, 0x12, 0, 1}), [](RawBmp& r) {
             r.bits = 4;
             r.compression = 2;
         });
     },
     ErrorKind::InvalidBitmap},
    {"mask_zero",
     [] {
         return Small32({0xFF0000, 0, 0xFF}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"masks_overlapping",
     [] {
         // 0x1FF00 reaches bit 16, which the red mask 0xFF0000 also uses.
         return Small32({0xFF0000, 0x1FF00, 0xFF}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"mask_broken",
     [] {
         // 0xF00F has a gap between its bits but shares none with the other two, so only the gap
         // can be the reason.
         return Small32({0xFF0000, 0xF00F, 0xF0}).Bytes();
     },
     ErrorKind::InvalidBitmap},
    {"mask_16_bit_beyond_pixel",
     [] {
         // 0x1F0000 is a sound mask for 32 bits, but lies wholly above a 16-bit pixel.
         return With(Small32({0x1F0000, 0x7E0, 0x1F}), [](RawBmp& r) { r.bits = 16; });
     },
     ErrorKind::InvalidBitmap},
    {"masks_missing",
     [] {
         // With neither masks nor pixels the file ends right after the header, where compression 3
         // calls for three masks.
         auto f = With(Small32({}), [](RawBmp& r) { r.pixels.clear(); });
         return f;
     },
     ErrorKind::StreamRead},
};

class MalformedBitmap : public ::testing::TestWithParam<Malformed> {};

// FailureOf gives no value for a file that decodes, so a row that is wrongly accepted fails here
// as well.
TEST_P(MalformedBitmap, IsRefused) {
    EXPECT_EQ(FailureOf(GetParam().file()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedBitmap, ::testing::ValuesIn(kMalformed),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace picvert
