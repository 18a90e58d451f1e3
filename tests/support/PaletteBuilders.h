#pragma once
// Palettes for tests, from 8-bit channels the way the program stores them
// (each channel v << 8, opaque), and a readable dump for failure messages.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "utils/palette/Palette.h"

namespace hmtest {

// A colour from 8-bit channels: (r << 8, g << 8, b << 8, 65535).
Color16 rgb8(unsigned r, unsigned g, unsigned b);
// The same from one 0xRRGGBB value (higher bits ignored).
Color16 rgb24(unsigned int rgb);
// 0xRRGGBB of a colour's high bytes.
std::uint32_t packed(const Color16& c);

Palette16 paletteOf(std::initializer_list<Color16> colors);
// From 8-bit (r, g, b) triples.
Palette16 palette8(std::initializer_list<std::vector<unsigned int>> rgb);
// From 0xRRGGBB values (higher bits ignored).
Palette16 paletteOfRgb24(const std::vector<unsigned int>& rgb24);

// The three entries of the examples: (255, 128, 0), (0, 0, 0), (18, 52, 86).
Palette16 threeEntries();
// n distinct entries: (i & 255, 7 i & 255, 200).
Palette16 distinctEntries(int n);

// Entries with the given 16-bit reds, green 5000, blue 7000 and the given
// alpha: the palettes of the filter tests, which follow the red channel.
Palette16 reds(const std::vector<unsigned int>& values, unsigned int alpha = 65535);
// The red channel of every entry.
std::vector<unsigned int> redsOf(const Palette16& p);

// Colours as 16-bit (r,g,b,a) text.
std::string describe(const Palette16& p);

} // namespace hmtest
