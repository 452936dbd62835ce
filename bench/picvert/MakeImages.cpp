// Writes the benchmark's pictures as 24-bit BMP and as PPM (the reference encoder's input):
// <folder>/<kind>_<w>x<h>.bmp and .ppm for kind photo (gradients and noise) and flat (a
// figure-like drawing: white ground, flat boxes and lines).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Appends the value lowest byte first, the order BMP header fields use: 54 becomes the bytes 54,
// 0, 0, 0.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

struct Pixel {
    std::uint8_t r, g, b;
};

// Advances the caller's seed once per call, so the noise depends on the order in which pixels are
// asked for.
Pixel Photo(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
            std::uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    // The top six bits give 0 to 63, so the noise runs from -32 to 31. Seed 1 becomes 1103527590,
    // whose top bits are 16: noise -16, and the first pixel is {0, 16, 56}.
    const int noise = static_cast<int>(seed >> 26) - 32;
    auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return {clamp(static_cast<int>(x * 255 / w) + noise),
            clamp(static_cast<int>(y * 255 / h) - noise),
            clamp(static_cast<int>((x ^ y) & 255) / 2 + 64 + noise / 2)};
}

// Maps the pixel onto a 302 by 191 grid, so the drawing keeps its proportions at other sizes: x =
// 1000 of 2000 gives u = 151.
Pixel Flat(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    const std::uint32_t u = x * 302 / w;
    const std::uint32_t v = y * 191 / h;
    if (u > 40 && u < 120 && v > 100 && v < 140) {
        return {200, 40, 40};
    }
    if (u > 180 && u < 260 && v > 60 && v < 100) {
        return {40, 40, 200};
    }
    // Tested after the boxes, so the red box hides the part of the diagonal that crosses it.
    if (u + v == 200 || v == 150) {
        return {0, 0, 0};
    }
    return {255, 255, 255};
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // a failure there counts too.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [WxH ...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (int i = 2; i < argc; ++i) {
        unsigned w = 0;
        unsigned h = 0;
        // An argument that does not read as WxH is skipped; if none is left, the default sizes
        // apply.
        if (std::sscanf(argv[i], "%ux%u", &w, &h) == 2) {
            sizes.emplace_back(w, h);
        }
    }
    if (sizes.empty()) {
        sizes = {{302, 191}, {2000, 2000}, {8000, 8000}};
    }
    for (const auto& [w, h] : sizes) {
        for (const std::string kind : {"photo", "flat"}) {
            // BMP rows are padded to a multiple of four bytes: 302 pixels take 906 bytes, stored
            // as 908.
            const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
            std::vector<std::uint8_t> bmp = {'B', 'M'};
            Put32(bmp, static_cast<std::uint32_t>(54 + stride * h));
            Put32(bmp, 0);
            Put32(bmp, 54);
            for (std::uint32_t v : {40u, w, h}) {
                Put32(bmp, v);
            }
            bmp.insert(bmp.end(), {1, 0, 24, 0});
            // Six zero fields, among them no compression, complete the 40-byte info header and
            // bring the headers to 54 bytes.
            for (int i = 0; i < 6; ++i) {
                Put32(bmp, 0);
            }
            const std::string head =
                "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
            std::vector<std::uint8_t> ppm(head.begin(), head.end());
            // The zero fill also sets the row padding, which the pixel loop never writes.
            bmp.resize(54 + stride * h, 0);
            ppm.reserve(ppm.size() + static_cast<std::size_t>(w) * h * 3);
            // Restarted for each picture, so a size gives the same photo whichever sizes were made
            // before it.
            std::uint32_t seed = 1;
            for (std::uint32_t y = 0; y < h; ++y) {
                // A positive height means rows stored bottom up, so y = 0 goes into the last row;
                // the PPM runs top down.
                std::uint8_t* row = &bmp[54 + stride * (h - 1 - y)];
                for (std::uint32_t x = 0; x < w; ++x) {
                    const Pixel p = kind == "photo" ? Photo(x, y, w, h, seed) : Flat(x, y, w, h);
                    row[x * 3] = p.b;
                    row[x * 3 + 1] = p.g;
                    row[x * 3 + 2] = p.r;
                    ppm.insert(ppm.end(), {p.r, p.g, p.b});
                }
            }
            const std::string base =
                folder + "/" + kind + "_" + std::to_string(w) + "x" + std::to_string(h);
            if (!Write(base + ".bmp", bmp) || !Write(base + ".ppm", ppm)) {
                std::fprintf(stderr, "cannot write %s\n", base.c_str());
                return 1;
            }
        }
    }
    return 0;
}
