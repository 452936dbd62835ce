// Reader of Windows bitmap files: 40- and 12-byte headers, 1/4/8/16/24/32 bits per pixel,
// bottom-up and top-down rows, RLE4, RLE8 and 16/32-bit colour masks. Anything else is refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace picvert {

// A checked view of a bitmap file. It refers to the file's bytes, which must outlive it, and
// hands out rows on request, so no full-size working copy of the picture is ever made.
class Bitmap {
  public:
    // Row layouts that an encoder can take straight from the file.
    enum class DirectFormat { None, Bgr24, Bgrx32 };

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

    DirectFormat Direct() const { return direct_; }
    // Row y (0 = top) as stored in the file; only when Direct() is not None.
    const std::uint8_t* DirectRow(std::uint32_t y) const;

    // Writes row y (0 = top) as Width() pixels of blue, green, red into out.
    void RowBgr(std::uint32_t y, std::uint8_t* out) const;

    friend Bitmap DecodeBmp(std::span<const std::uint8_t> file);

  private:
    enum class Layout { Indexed1, Indexed4, Indexed8, Rle4, Rle8, Masked16, Masked32, Bgr24 };
    struct Channel {
        std::uint32_t mask = 0;
        std::uint32_t shift = 0;
        std::uint64_t max = 0;
    };
    // Where the run-length stream enters a row; rows without an entry are never coded.
    struct RleRow {
        std::uint32_t row;  // counted from the bottom, as the stream goes
        std::uint32_t x;
        std::size_t pos;
    };
    struct RleCursor {
        std::size_t pos;
        std::uint32_t row;
        std::uint32_t x;
    };
    enum class RleStop { NextRow, EndOfBitmap, EndOfData };

    RleStop StepRleRow(RleCursor& cursor, std::uint8_t* out) const;
    void ScanRle();
    const std::uint8_t* StoredRow(std::uint32_t y) const;
    void PutIndex(std::uint8_t* out, std::uint32_t x, unsigned index) const;

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool topDown_ = false;
    Layout layout_ = Layout::Bgr24;
    DirectFormat direct_ = DirectFormat::None;
    std::span<const std::uint8_t> data_;
    std::size_t stride_ = 0;
    std::array<std::uint8_t, 256 * 3> palette_{};  // blue, green, red; entries not given are black
    std::array<Channel, 3> channels_{};            // red, green, blue
    std::vector<RleRow> rleRows_;
};

// Checks the file and returns its picture. Throws ConversionError: InvalidBitmap for a file
// that is not an accepted bitmap, StreamRead for one shorter than its headers say.
Bitmap DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace picvert
