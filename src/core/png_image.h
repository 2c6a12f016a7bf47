// A small RGB image, drawing of a picture box's operations into it without
// any toolkit, and writing it as a PNG file. The headless platform saves
// pictures with it; the Qt platform paints with Qt instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/form.h"

namespace nubo {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3, rows from the top
    RgbImage(int w, int h, Colour background);
    void set(int x, int y, Colour colour);
};

// The picture box's background and drawing list at `twipsPerPixel` (texts are
// left out: there are no fonts without a toolkit). Colours of the system
// palette are drawn as black.
RgbImage rasterize(const Control& pictureBox, int twipsPerPixel);

// Writes the image as an 8-bit RGB PNG (stored, uncompressed deflate blocks),
// whole or not at all. False with `error` set when it could not be written.
bool writePng(const RgbImage& image, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace nubo
