// The JPEG side of the converter, through the libjpeg API of libjpeg-turbo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "picvert/BmpDecoder.h"

namespace picvert {

// A block from malloc; the encoder grows it with realloc while it writes.
class JpegData {
  public:
    JpegData() = default;
    JpegData(const JpegData&) = delete;
    JpegData& operator=(const JpegData&) = delete;
    JpegData(JpegData&& other) noexcept;
    JpegData& operator=(JpegData&& other) noexcept;
    ~JpegData();

    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

  private:
    friend struct JpegDestination;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Compresses the bitmap as a baseline JPEG at quality 90 (YCbCr, 2x2 luminance sampling,
// standard Huffman tables, accurate integer DCT, JFIF header). Throws ConversionError.
JpegData EncodeJpeg(const Bitmap& bitmap);

// Parses the header of JPEG data without decoding it; a header the library refuses throws
// ConversionError with "JPEG error #<message code>".
void CheckJpegHeader(std::span<const std::uint8_t> data);

}  // namespace picvert
