/*
 * Turns the bytes of a BMP file into a Bitmap that hands out its rows one at a time, counted from
 * the top. DecodeBmp settles the layout, palette or channel masks from the headers, checks that
 * the pixel data fits the file, and keeps a view of those bytes instead of unpacking them.
 * Run-length data is also walked once by ScanRle, which fills the row index that RowBgr later
 * searches. RowBgr can then convert a row in whatever order the rows are asked for, relying on the
 * checks made during decoding. Since the Bitmap refers to the file's bytes, the buffer must
 * outlive it.
 */
#include "picvert/BmpDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "picvert/ConversionError.h"
#include "picvert/Messages.h"

namespace picvert {
namespace {

constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// For contents that break a rule of the format. Neither this nor TooShort returns, so code after a
// failed check may take the condition as met.
[[noreturn]] void NotValid() {
    Fail(ErrorKind::InvalidBitmap, std::string(messages::kBitmapNotValid));
}
// For data that stops before something the headers or the stream promised; kept apart from
// NotValid so that the two faults give different messages.
[[noreturn]] void TooShort() {
    Fail(ErrorKind::StreamRead, std::string(messages::kStreamReadError));
}

// Little-endian reads at an offset the caller has checked against the file's size.
std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    // Each byte is widened before its shift; an int shifted left by 24 could run into the sign
    // bit.
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::int32_t I32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::int32_t>(U32(d, at));
}

// Checks that the file holds at least end bytes, where end is one past the last byte wanted; a
// file of exactly that length passes. The 64-bit end leaves room for sums of header fields.
void Need(std::span<const std::uint8_t> file, std::uint64_t end) {
    if (file.size() < end) {
        TooShort();
    }
}

// A mask must be one unbroken stretch of bits; zero or broken masks have no meaning.
bool Contiguous(std::uint32_t mask) {
    // Must come before the shift below: countr_zero gives 32 for zero, and shifting a 32-bit value
    // by 32 is undefined.
    if (mask == 0) {
        return false;
    }
    // With the trailing zeros gone, an unbroken mask is all ones, and adding one clears them all:
    // 0x7C00 becomes 0x1F, and 0x1F & 0x20 is 0. A broken mask such as 5 keeps a bit, as 5 & 6 is
    // 4.
    std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Stretches a channel of any width to 0..255, rounding to nearest. For a 5-bit channel max is 31,
// so 16 gives (4080 + 15) / 31 = 132 and 31 gives 255. The sum is done in 64 bits because a wide
// mask times 255 would overflow 32. max must not be zero, which Contiguous ensures by refusing
// empty masks.
std::uint8_t ScaleChannel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t shift,
                          std::uint64_t max) {
    std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

}  // namespace

Bitmap DecodeBmp(std::span<const std::uint8_t> file) {
    // An empty or one-byte file is reported as cut short; the signature is judged only once both
    // its bytes exist.
    Need(file, 2);
    if (file[0] != 'B' || file[1] != 'M') {
        NotValid();
    }
    // These 18 bytes also cover the pixel data offset at byte 10, which is read much later without
    // a check of its own.
    Need(file, kFileHeaderSize + 4);
    const std::uint32_t headerSize = U32(file, kFileHeaderSize);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kCompressionNone;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t paletteEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        Need(file, kFileHeaderSize + kCoreHeaderSize);
        // The short header's sizes are unsigned 16-bit, so such an image cannot be top-down. It
        // has no compression or colour count, and the defaults above stand: no compression and a
        // full palette.
        width = U16(file, 18);
        height = U16(file, 20);
        planes = U16(file, 22);
        bits = U16(file, 24);
        paletteEntrySize = 3;
    } else if (headerSize == kInfoHeaderSize) {
        Need(file, kFileHeaderSize + kInfoHeaderSize);
        width = I32(file, 18);
        height = I32(file, 22);
        planes = U16(file, 26);
        bits = U16(file, 28);
        compression = U32(file, 30);
        imageSize = U32(file, 34);
        coloursUsed = U32(file, 46);
    } else {
        NotValid();
    }
    if (planes != 1) {
        NotValid();
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        NotValid();
    }
    // A negative height marks rows stored from the top down. The sign is kept here because the
    // height is made positive before it is used.
    const bool topDown = height < 0;
    if (topDown) {
        height = -height;  // 64-bit, so even the most negative value turns positive
    }
    if (width <= 0 || height == 0) {
        NotValid();
    }
    switch (compression) {
        case kCompressionNone:
            break;
        // Run-length streams must match their pixel depth and run bottom-up; RowBgr relies on the
        // latter when it turns y into a stream row.
        case kCompressionRle8:
            if (bits != 8 || topDown) {
                NotValid();
            }
            break;
        case kCompressionRle4:
            if (bits != 4 || topDown) {
                NotValid();
            }
            break;
        case kCompressionBitFields:
            if (bits != 16 && bits != 32) {
                NotValid();
            }
            break;
        default:
            NotValid();
    }

    Bitmap bmp;
    bmp.width_ = static_cast<std::uint32_t>(width);
    bmp.height_ = static_cast<std::uint32_t>(height);
    bmp.topDown_ = topDown;
    std::uint64_t headersEnd = kFileHeaderSize + headerSize;

    if (bits <= 8) {
        const std::uint64_t maxEntries = std::uint64_t{1} << bits;
        // A count of 0 means the full palette, for example 16 entries at 4 bits. A larger count
        // than the depth can index is refused, which also keeps the copy below within 256 entries.
        const std::uint64_t entries = coloursUsed == 0 ? maxEntries : coloursUsed;
        if (entries > maxEntries) {
            NotValid();
        }
        Need(file, headersEnd + entries * paletteEntrySize);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = static_cast<std::size_t>(headersEnd) + i * paletteEntrySize;
            // Only blue, green and red are kept; the fourth byte of a 4-byte entry is skipped, so
            // both header kinds give the same 3-byte palette.
            std::memcpy(&bmp.palette_[i * 3], &file[at], 3);
        }
        headersEnd += entries * paletteEntrySize;
        bmp.layout_ = bits == 1   ? Bitmap::Layout::Indexed1
                      : bits == 4 ? Bitmap::Layout::Indexed4
                                  : Bitmap::Layout::Indexed8;
        if (compression == kCompressionRle8) {
            bmp.layout_ = Bitmap::Layout::Rle8;
        }
        if (compression == kCompressionRle4) {
            bmp.layout_ = Bitmap::Layout::Rle4;
        }
    } else if (bits == 24) {
        bmp.layout_ = Bitmap::Layout::Bgr24;
        bmp.direct_ = Bitmap::DirectFormat::Bgr24;
    } else {
        std::array<std::uint32_t, 3> masks{};
        if (compression == kCompressionBitFields) {
            // The three masks follow the 40-byte header, so the headers now end 12 bytes later and
            // pixel data may not begin before that.
            Need(file, headersEnd + 12);
            for (std::size_t i = 0; i < 3; ++i) {
                masks[i] = U32(file, static_cast<std::size_t>(headersEnd) + 4 * i);
            }
            headersEnd += 12;
        } else if (bits == 16) {
            masks = {0x7C00, 0x03E0, 0x001F};
        } else {
            masks = {0xFF0000, 0xFF00, 0xFF};
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!Contiguous(masks[i])) {
                NotValid();
            }
            // A 16-bit pixel has no bits above 0xFFFF for such a mask to select.
            if (bits == 16 && masks[i] > 0xFFFF) {
                NotValid();
            }
            // Two channels may not share a bit. Each pair is compared once, as j starts after i.
            for (std::size_t j = i + 1; j < 3; ++j) {
                if ((masks[i] & masks[j]) != 0) {
                    NotValid();
                }
            }
            // For 0x7C00 the shift is 10 and the top value is 0x7C00 >> 10 = 31, the divisor
            // ScaleChannel uses.
            const auto shift = static_cast<std::uint32_t>(std::countr_zero(masks[i]));
            bmp.channels_[i] = {masks[i], shift,
                                (std::uint64_t{masks[i]} >> shift)};  // all ones: the top value
        }
        bmp.layout_ = bits == 16 ? Bitmap::Layout::Masked16 : Bitmap::Layout::Masked32;
        // With these masks the stored bytes already run blue, green, red, unused, so the rows can
        // be used as they lie. It holds whether the masks were the defaults or were read from the
        // file.
        if (bits == 32 && masks == std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF}) {
            bmp.direct_ = Bitmap::DirectFormat::Bgrx32;
        }
    }

    const std::uint64_t offset = U32(file, 10);
    // The pixel data may start later than the headers end, leaving a gap, but may not overlap
    // them. That is why headersEnd had to grow with the palette and masks first.
    if (offset < headersEnd) {
        NotValid();
    }
    if (offset > file.size()) {
        TooShort();
    }
    const std::uint64_t available = file.size() - offset;

    if (compression == kCompressionRle4 || compression == kCompressionRle8) {
        // A size of 0 is not allowed for compressed rows, but writers that leave it out mean
        // "up to the end of the file".
        const std::uint64_t streamSize = imageSize == 0 ? available : imageSize;
        if (streamSize > available) {
            TooShort();
        }
        // A view into the caller's bytes, cut to the stream's length so that StepRleRow takes its
        // end as the end of the data.
        bmp.data_ =
            file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(streamSize));
        // Needs layout_, the sizes and data_ to be set already, since it steps through the stream
        // with them.
        bmp.ScanRle();
    } else {
        // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, and (120 + 31)
        // / 32 * 4 gives 16 bytes. The width is above 0, so the stride is at least 4 and the
        // division below cannot be by zero.
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        // Divide rather than multiply: stride times height can pass 64 bits.
        if (static_cast<std::uint64_t>(height) > available / stride) {
            TooShort();
        }
        bmp.stride_ = static_cast<std::size_t>(stride);
        bmp.data_ =
            file.subspan(static_cast<std::size_t>(offset),
                         static_cast<std::size_t>(stride * static_cast<std::uint64_t>(height)));
    }
    return bmp;
}

const std::uint8_t* Bitmap::StoredRow(std::uint32_t y) const {
    // In a bottom-up image of 4 rows, y 0 is stored row 3. y must be below height_, or the
    // subtraction wraps. stride_ is set only for uncompressed data, so run-length rows are found
    // through rleRows_ instead.
    const std::uint32_t stored = topDown_ ? y : height_ - 1 - y;
    return data_.data() + static_cast<std::size_t>(stored) * stride_;
}

// Gives the row's bytes as stored, with no conversion, so they are usable as pixels only in the
// layouts for which DecodeBmp sets direct_.
const std::uint8_t* Bitmap::DirectRow(std::uint32_t y) const {
    return StoredRow(y);
}

void Bitmap::PutIndex(std::uint8_t* out, std::uint32_t x, unsigned index) const {
    std::memcpy(out + static_cast<std::size_t>(x) * 3, &palette_[index * 3], 3);
}

// Decodes run-length codes from the cursor until the stream leaves the cursor's row, writing
// colours into out when it is given (the scan that checks the stream passes none).
Bitmap::RleStop Bitmap::StepRleRow(RleCursor& c, std::uint8_t* out) const {
    const bool four = layout_ == Layout::Rle4;
    const std::size_t size = data_.size();
    for (;;) {
        // The data may end only between codes; a single byte left over is half a code and counts
        // as cut short.
        if (c.pos == size) {
            return RleStop::EndOfData;
        }
        if (size - c.pos < 2) {
            TooShort();
        }
        const std::uint32_t count = data_[c.pos];
        const std::uint32_t value = data_[c.pos + 1];
        c.pos += 2;
        if (count > 0) {
            // c.x stays at or below width_ because each advance is checked first, so the
            // subtraction cannot wrap. After the last end of line c.row equals height_, where
            // further pixels are refused but an end-of-bitmap marker is still accepted.
            if (c.row >= height_ || count > width_ - c.x) {
                NotValid();
            }
            if (out != nullptr) {
                for (std::uint32_t i = 0; i < count; ++i) {
                    // A 4-bit run alternates two colours, high half first: count 3 with value 0x12
                    // gives 1, 2, 1.
                    const unsigned index = four ? (i % 2 == 0 ? value >> 4 : value & 15) : value;
                    PutIndex(out, c.x + i, index);
                }
            }
            c.x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                if (c.row >= height_) {
                    NotValid();
                }
                ++c.row;
                c.x = 0;
                return RleStop::NextRow;
            case 1:
                return RleStop::EndOfBitmap;
            case 2: {  // delta: skip right and up; the skipped pixels keep colour 0
                if (size - c.pos < 2) {
                    TooShort();
                }
                const std::uint32_t dx = data_[c.pos];
                const std::uint32_t dy = data_[c.pos + 1];
                c.pos += 2;
                if (c.row >= height_ || dx > width_ - c.x || dy >= height_ - c.row) {
                    NotValid();
                }
                c.x += dx;
                // A delta within the row carries on here. One that moves up leaves the row and
                // keeps its x, so the next row may start part of the way across.
                if (dy > 0) {
                    c.row += dy;
                    return RleStop::NextRow;
                }
                break;
            }
            default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
                // Five 4-bit pixels take 3 bytes and are padded to 4; the cursor must pass the
                // padding too, or the next code would be read from the wrong byte.
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                const std::size_t padded = bytes + (bytes & 1);
                if (size - c.pos < padded) {
                    TooShort();
                }
                if (c.row >= height_ || value > width_ - c.x) {
                    NotValid();
                }
                if (out != nullptr) {
                    for (std::uint32_t i = 0; i < value; ++i) {
                        const std::uint8_t b = data_[c.pos + (four ? i / 2 : i)];
                        const unsigned index = four ? (i % 2 == 0 ? b >> 4 : b & 15) : b;
                        PutIndex(out, c.x + i, index);
                    }
                }
                c.pos += padded;
                c.x += value;
                break;
            }
        }
    }
}

// Walks the whole stream once, so that every fault shows before anything is encoded and any
// row can later be decoded on its own. Each entry costs at least two stream bytes, so the
// index never outgrows the file.
//
// A stream that ends without its end-of-bitmap marker is accepted only when every row has
// been coded; otherwise the file is taken as cut short ("Stream read error").
void Bitmap::ScanRle() {
    RleCursor c{0, 0, 0};
    // Row 0 starts at the head of the stream, with no code leading to it, so its entry is made by
    // hand. The fields here run row, x, pos, while the cursor's run pos, row, x.
    rleRows_.push_back({0, 0, 0});
    for (;;) {
        switch (StepRleRow(c, nullptr)) {
            case RleStop::NextRow:
                // The end of line after the last row leads to no row, so it gets no entry, but the
                // walk goes on to look for the end marker.
                if (c.row < height_) {
                    rleRows_.push_back({c.row, c.x, c.pos});
                }
                continue;
            case RleStop::EndOfBitmap:
                return;
            case RleStop::EndOfData:
                // Either every line was ended, or the last one is full and lacks only its end
                // code. With width 4 and height 2, stopping at row 1, x 4 is accepted and at x 3
                // is not.
                if (c.row >= height_ || (c.row == height_ - 1 && c.x == width_)) {
                    return;
                }
                TooShort();
        }
    }
}

// Palette indexes beyond the palette that the file gives come out black, as do pixels that an
// RLE stream skips (deltas, early ends of line or of the bitmap): palette entry 0.
void Bitmap::RowBgr(std::uint32_t y, std::uint8_t* out) const {
    const std::size_t w = width_;
    switch (layout_) {
        case Layout::Bgr24:
            std::memcpy(out, StoredRow(y), w * 3);
            return;
        case Layout::Indexed1: {
            const std::uint8_t* row = StoredRow(y);
            for (std::size_t x = 0; x < w; ++x) {
                // The leftmost pixel is the highest bit: x 0 takes bit 7 and x 7 takes bit 0.
                PutIndex(out, static_cast<std::uint32_t>(x),
                         (static_cast<unsigned>(row[x / 8]) >> (7 - x % 8)) & 1u);
            }
            return;
        }
        case Layout::Indexed4: {
            const std::uint8_t* row = StoredRow(y);
            for (std::size_t x = 0; x < w; ++x) {
                const unsigned b = row[x / 2];
                PutIndex(out, static_cast<std::uint32_t>(x), x % 2 == 0 ? b >> 4 : b & 15u);
            }
            return;
        }
        case Layout::Indexed8: {
            const std::uint8_t* row = StoredRow(y);
            for (std::size_t x = 0; x < w; ++x) {
                PutIndex(out, static_cast<std::uint32_t>(x), row[x]);
            }
            return;
        }
        case Layout::Masked16:
        case Layout::Masked32: {
            const std::uint8_t* row = StoredRow(y);
            const bool wide = layout_ == Layout::Masked32;
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t pixel =
                    wide ? U32(std::span(row, w * 4), x * 4) : U16(std::span(row, w * 2), x * 2);
                for (std::size_t c = 0; c < 3; ++c) {
                    const Channel& ch = channels_[c];
                    // Channels are held red, green, blue but written blue first, so channel 0 goes
                    // to byte 2 of the pixel.
                    out[x * 3 + 2 - c] = ScaleChannel(pixel, ch.mask, ch.shift, ch.max);
                }
            }
            return;
        }
        case Layout::Rle4:
        case Layout::Rle8: {
            // The whole row is filled first because the stream may leave pixels, or the entire
            // row, uncoded.
            for (std::size_t x = 0; x < w; ++x) {
                PutIndex(out, static_cast<std::uint32_t>(x), 0);
            }
            const std::uint32_t streamRow = height_ - 1 - y;
            // The cursor's row only grows, so the entries are in order and can be searched by
            // halves. If a delta jumped from row 2 to row 5, a search for row 3 lands on 5; the
            // mismatch means nothing was coded there and the filled row stands.
            auto it = std::lower_bound(
                rleRows_.begin(), rleRows_.end(), streamRow,
                [](const RleRow& entry, std::uint32_t row) { return entry.row < row; });
            if (it == rleRows_.end() || it->row != streamRow) {
                return;
            }
            RleCursor c{it->pos, it->row, it->x};
            // Draws until the stream leaves this row. The reason for stopping is not needed, as
            // ScanRle has already walked these same codes.
            StepRleRow(c, out);
            return;
        }
    }
}

}  // namespace picvert
