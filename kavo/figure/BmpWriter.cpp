/*
 * Turns an image, delivered row by row through a callback, into a bottom-up 24-bit BMP. The main
 * overload checks the size, builds both headers in memory, then asks for rows from the bottom of
 * the image upwards, swaps each to B, G, R order and gathers them into larger writes. The outcome
 * of the file operations is judged once, from the status that Commit returns. The overload for a
 * whole pixel buffer checks its length and hands over a callback that copies from it.
 */
#include "kavo/figure/BmpWriter.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "kavo/files/SafeFile.h"

namespace kavo::figure {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

constexpr const char* kBadSize = "The image has no pixels or is too large for a BMP file";
constexpr const char* kShortData = "The pixel data is shorter than the image";
constexpr const char* kCannotCreate = "Cannot create ";
constexpr const char* kCannotWrite = "Cannot write ";
constexpr const char* kCannotReplace = "Cannot put the image in place as ";

// BMP fields are little-endian; splitting by shifts puts the low byte first whatever the host's
// byte order.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

BmpResult Failure(std::string text) {
    return {false, std::move(text), 0};
}

// The rows go to the file in pieces of about this size rather than one write each.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

BmpResult WriteBmp(const std::string& path, int width, int height, const BmpRowSource& rows,
                   files::SafeFileOptions options) {
    if (width <= 0 || height <= 0 || !rows) {
        return Failure(kBadSize);
    }
    // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes of pixels and a
    // stride of 16. In 64 bits even the largest int width and height cannot overflow, so the limit
    // check below sees the true size.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    if (fileSize > std::numeric_limits<std::int32_t>::max()) {
        return Failure(kBadSize);
    }

    std::vector<std::uint8_t> header;
    header.reserve(kFileHeaderSize + kInfoHeaderSize);
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<std::uint32_t>(fileSize));
    Put32(header, 0);  // reserved
    Put32(header, kFileHeaderSize + kInfoHeaderSize);
    Put32(header, kInfoHeaderSize);
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));  // positive: bottom row first
    Put16(header, 1);                                   // planes
    Put16(header, 24);                                  // bits per pixel
    Put32(header, 0);                                   // no compression
    Put32(header, static_cast<std::uint32_t>(imageSize));
    Put32(header, static_cast<std::uint32_t>(kPixelsPerMetre));
    Put32(header, static_cast<std::uint32_t>(kPixelsPerMetre));
    Put32(header, 0);  // colours used
    Put32(header, 0);  // important colours

    files::SafeFileWriter file = files::SafeFileWriter::Open(path, options);
    std::vector<std::uint8_t> pending = std::move(header);
    // Before a row is added, pending holds less than kChunk, so room for one more stride avoids
    // reallocation. The header travels with the first write.
    pending.reserve(kChunk + static_cast<std::size_t>(stride));
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> rgb(w * 3);
    // Only the first 3 * width bytes are overwritten for each row, so the padding stays zero.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
    for (int y = height - 1; y >= 0 && file.Ok(); --y) {
        rows(y, rgb.data());
        for (std::size_t x = 0; x < w; ++x) {
            row[3 * x] = rgb[3 * x + 2];
            row[3 * x + 1] = rgb[3 * x + 1];
            row[3 * x + 2] = rgb[3 * x];
        }
        pending.insert(pending.end(), row.begin(), row.end());
        if (pending.size() >= kChunk) {
            file.Write(pending);
            pending.clear();
        }
    }
    // Whatever stayed below kChunk goes out here, including the header of a small image.
    file.Write(pending);

    const files::SafeFileStatus done = file.Commit();
    if (done.Ok()) {
        return {true, {}};
    }
    const char* doing = done.step == files::SafeFileStep::Create  ? kCannotCreate
                        : done.step == files::SafeFileStep::Write ? kCannotWrite
                                                                  : kCannotReplace;
    BmpResult failed = Failure(doing + path + ": " + done.Text());
    failed.fileError = done.error;
    return failed;
}

BmpResult WriteBmp(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgbTopDown, files::SafeFileOptions options) {
    if (width <= 0 || height <= 0) {
        return Failure(kBadSize);
    }
    // Dividing instead of multiplying keeps the check free of overflow. For 2 x 2 pixels, 11 bytes
    // give 11 / 3 / 2 = 1 row and are refused; 12 give 2 and pass.
    if (rgbTopDown.size() / 3 / static_cast<std::size_t>(width) <
        static_cast<std::size_t>(height)) {
        return Failure(kShortData);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    return WriteBmp(
        path, width, height,
        [&](int row, std::uint8_t* rgb) {
            std::memcpy(rgb, rgbTopDown.data() + static_cast<std::size_t>(row) * rowBytes,
                        rowBytes);
        },
        options);
}

}  // namespace kavo::figure
