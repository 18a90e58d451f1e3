#pragma once
// Palettes for tests, from 8-bit channels the way the program stores them
// (each channel v << 8, opaque), and a readable dump for failure messages.

#include <initializer_list>
#include <string>
#include <vector>

#include "utils/palette/Palette.h"

namespace hmtest {

using Pal = Palette<unsigned int>;
using Color = RGBAColor<unsigned int>;

// A colour from 8-bit channels: (r << 8, g << 8, b << 8, 65535).
Color rgb8(unsigned r, unsigned g, unsigned b);
// The same from one 0xRRGGBB value (higher bits ignored).
Color rgb24(unsigned int rgb);

Pal paletteOf(std::initializer_list<Color> colors);
// From 8-bit (r, g, b) triples.
Pal palette8(std::initializer_list<std::vector<unsigned int>> rgb);
// From 0xRRGGBB values (higher bits ignored).
Pal paletteOfRgb24(const std::vector<unsigned int>& rgb24);

// The three entries of the examples: (255, 128, 0), (0, 0, 0), (18, 52, 86).
Pal threeEntries();
// n distinct entries: (i & 255, 7 i & 255, 200).
Pal distinctEntries(int n);

// Entries with the given 16-bit reds, green 5000, blue 7000 and the given
// alpha: the palettes of the filter tests, which follow the red channel.
Pal reds(const std::vector<unsigned int>& values, unsigned int alpha = 65535);
// The red channel of every entry.
std::vector<unsigned int> redsOf(const Pal& p);

// Colours as 16-bit (r,g,b,a) text.
std::string describe(const Pal& p);

} // namespace hmtest
