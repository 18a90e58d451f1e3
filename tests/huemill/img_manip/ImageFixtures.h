#pragma once
// Small images and a small palette database for the image worker and dialog
// tests.

#include "huemill/core/PaletteDB.h"
#include "utils/image/HMImage.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace imgtest {

/// A one-row RGB image of the given 0xRRGGBB pixels.
std::unique_ptr<HMImage> rgbRow(std::initializer_list<std::uint32_t> pixels);
/// An RGB image of w x h pixels, each a different colour (pixel i: i * 2654435761).
std::unique_ptr<HMImage> noiseImage(int w, int h);
/// The row 0x1E3C5A, 0xFFFFFF.
std::unique_ptr<HMImage> twoPixels();

/// The 8-bit indices, 32-bit indices or continuous values of one row.
std::vector<int> indexes8(const HMImage& image);
std::vector<unsigned> indexes32(const HMImage& image);
std::vector<float> values(const HMImage& image);

/// A database line "name;RRGGBB...;" of n distinct colours.
std::string dbLine(const std::string& name, int n);
/// "test/p16", "test/p256", "test/p257" with 16, 256 and 257 entries.
const PaletteDB& testDB();

} // namespace imgtest
