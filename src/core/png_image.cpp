/*
 * Turns a picture box's drawing list into an RGB pixel image and writes it as a PNG file whose
 * image data is stored uncompressed. rasterize scales twips to pixels by integer division and
 * draws dots, lines, circles and filled rectangles into an RgbImage; text operations draw nothing
 * here. writePng builds the whole file in memory, with chunk adding each chunk's length and CRC
 * and zlibStored wrapping the rows in a zlib stream. It then writes the file under a temporary
 * name and renames it over the target.
 */
#include "core/png_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace nubo {

namespace {

// Appends v most significant byte first, the order PNG uses for every length, size and checksum.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    // The 256-entry table is built once, on the first call, and reused by every later call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The length written first counts only the data, while the CRC covers the four type bytes plus
    // the data, finished by the final inversion.
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // The do-while emits one final block even for empty input. For 100000 bytes it gives blocks of
    // 65535 and 34465, with only the second flagged last. Each length is followed by its one's
    // complement, low byte first.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, the zlib trailer, appended most significant byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

}  // namespace

// Sizes below 1 are raised to 1, so a zero-sized box still gives a 1x1 image.
RgbImage::RgbImage(int w, int h, Colour background) : width(std::max(w, 1)), height(std::max(h, 1)) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) set(x, y, background);
}

void RgbImage::set(int x, int y, Colour colour) {
    // Points off the image are dropped silently, which lets drawing operations run past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (isSystemColour(colour)) colour = 0;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    // The colour's low byte goes first, into the red channel that PNG expects first.
    pixels[i] = static_cast<std::uint8_t>(colour & 0xFF);
    pixels[i + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    pixels[i + 2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
}

RgbImage rasterize(const Control& box, int twipsPerPixel) {
    // A factor below 1 becomes 1, avoiding division by zero; a 3000x1500-twip box at 15 twips per
    // pixel gives 200x100 pixels.
    const int t = std::max(twipsPerPixel, 1);
    RgbImage img(box.width / t, box.height / t, box.backColour);
    // Drawing coordinates are small integers (callers clip them); the
    // clamp only keeps a stray one from making a loop long.
    auto p = [&](int twips) { return std::clamp(twips, -1'000'000, 1'000'000) / t; };
    for (const DrawOp& op : box.drawing) {
        switch (op.kind) {
        case DrawOp::Dot: img.set(p(op.x1), p(op.y1), op.colour); break;
        case DrawOp::Line: {
            int x0 = p(op.x1), y0 = p(op.y1);
            const int x1 = p(op.x2), y1 = p(op.y2);
            // Bresenham's line. The loop bound dx - dy is the pixel count plus one. From (0,0) to
            // (3,1) it sets (0,0), (1,0), (2,1) and (3,1), then stops on reaching the end.
            const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
            const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
            int err = dx + dy;
            for (int n = 0; n <= dx - dy; ++n) {
                img.set(x0, y0, op.colour);
                if (x0 == x1 && y0 == y1) break;
                const int e2 = 2 * err;
                if (e2 >= dy) err += dy, x0 += sx;
                if (e2 <= dx) err += dx, y0 += sy;
            }
            break;
        }
        case DrawOp::Circle: {
            // The radius comes from x2 and is at least 1 pixel. The circle is sampled at 8r+8
            // rounded points, 88 for r=10, so that neighbouring samples stay close.
            const int cx = p(op.x1), cy = p(op.y1), r = std::max(p(op.x2), 1);
            const int steps = 8 * r + 8;
            for (int k = 0; k < steps; ++k) {
                const double a = 2 * 3.14159265358979 * k / steps;
                img.set(cx + static_cast<int>(std::lround(r * std::cos(a))),
                        cy + static_cast<int>(std::lround(r * std::sin(a))), op.colour);
            }
            break;
        }
        case DrawOp::FillRect: {
            // The corners may come in either order. They are clipped to the image, and both edges
            // are filled inclusive.
            const int xa = std::max(0, std::min(p(op.x1), p(op.x2))), xb = std::min(img.width - 1, std::max(p(op.x1), p(op.x2)));
            const int ya = std::max(0, std::min(p(op.y1), p(op.y2))), yb = std::min(img.height - 1, std::max(p(op.y1), p(op.y2)));
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x) img.set(x, y, op.colour);
            break;
        }
        case DrawOp::Text: break;
        }
    }
    return img;
}

bool writePng(const RgbImage& image, const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    chunk(out, "IHDR", header);
    std::vector<std::uint8_t> raw;
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Each row starts with its filter-type byte, here 0, ahead of width*3 colour bytes.
        raw.push_back(0);  // no filter
        const auto start = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(row));
    }
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});

    std::error_code ec;
    // Errors here are ignored; a missing folder shows up as the write failure below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        f.flush();
        if (!f) {
            if (error) *error = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Renaming only after a complete write means a failed write never leaves a half-written
    // target. On any failure the temporary file is removed.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        if (error) *error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace nubo
