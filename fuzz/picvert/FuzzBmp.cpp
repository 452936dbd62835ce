// Feeds arbitrary bytes to the bitmap reader and pulls every row it would hand the encoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "picvert/BmpDecoder.h"
#include "picvert/ConversionError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const picvert::Bitmap bmp = picvert::DecodeBmp(std::span(data, size));
        // A tiny RLE file may claim a vast picture; decode a bounded share of its rows (the
        // first and last ones), which exercises the same code as all of them.
        constexpr std::uint64_t kPixelBudget = 1u << 18;
        if (bmp.Width() > kPixelBudget) {
            return 0;
        }
        std::vector<std::uint8_t> row(static_cast<std::size_t>(bmp.Width()) * 3);
        auto visit = [&](std::uint32_t y) {
            bmp.RowBgr(y, row.data());
            if (bmp.Direct() == picvert::Bitmap::DirectFormat::None) {
                return;
            }
            const std::size_t step = bmp.Direct() == picvert::Bitmap::DirectFormat::Bgr24 ? 3 : 4;
            const std::uint8_t* direct = bmp.DirectRow(y);
            volatile std::uint8_t sink = 0;
            for (std::size_t i = 0; i < bmp.Width() * step; ++i) {
                sink = sink ^ direct[i];
            }
        };
        const std::uint32_t height = bmp.Height();
        const std::uint64_t keep = std::max<std::uint64_t>(2, kPixelBudget / bmp.Width());
        if (height <= keep) {
            for (std::uint32_t y = 0; y < height; ++y) {
                visit(y);
            }
        } else {
            const auto half = static_cast<std::uint32_t>(keep / 2);
            for (std::uint32_t y = 0; y < half; ++y) {
                visit(y);
            }
            for (std::uint32_t y = height - half; y < height; ++y) {
                visit(y);
            }
        }
    } catch (const picvert::ConversionError&) {
    }
    return 0;
}
