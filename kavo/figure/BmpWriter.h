// Writes an image as an uncompressed 24-bit Windows BMP (bottom-up rows, 40-byte info
// header). It goes through files::SafeFileWriter: an ordinary file appears only when
// complete, written beside the target under a temporary name and renamed into place.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "kavo/files/SafeFile.h"

namespace kavo::figure {

struct BmpResult {
    bool ok = false;
    std::string error;  // why it failed, with the system's reason; empty on success
    // The file's failure: an errno value or one of files/FileErrors.h; 0 on success and
    // when the image itself was at fault.
    int fileError = 0;
};

// Fills rgb (3 * width bytes, R, G, B per pixel) with image row `row`, 0 being the top row.
using BmpRowSource = std::function<void(int row, std::uint8_t* rgb)>;

// options say what becomes of a destination that is a device, FIFO or socket.
BmpResult WriteBmp(const std::string& path, int width, int height, const BmpRowSource& rows,
                   files::SafeFileOptions options = {});
// rgbTopDown holds height rows of 3 * width bytes, top row first.
BmpResult WriteBmp(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgbTopDown, files::SafeFileOptions options = {});

}  // namespace kavo::figure
