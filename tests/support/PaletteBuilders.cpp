/*
 * Builds 16-bit palettes for tests by shifting 8-bit channels up by 8 with full alpha, reads
 * channels back, and renders palettes as text for failure messages.
 */
#include "support/PaletteBuilders.h"

#include <sstream>

namespace hmtest {

// rgb8(255, 128, 0) gives (65280, 32768, 0, 65535); inputs above 255 are not masked and shift to
// wider values.
Color16 rgb8(unsigned r, unsigned g, unsigned b) { return Color16(r << 8, g << 8, b << 8, 65535u); }

Color16 rgb24(unsigned int rgb) { return rgb8((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::uint32_t packed(const Color16& c)
{
    // Only each channel's high byte remains: 65280 and 65535 both become 0xFF.
    return ((c.r >> 8) << 16) | ((c.g >> 8) << 8) | (c.b >> 8);
}

Palette16 paletteOf(std::initializer_list<Color16> colors)
{
    Palette16 p;
    p.colors.assign(colors.begin(), colors.end());
    return p;
}

Palette16 palette8(std::initializer_list<std::vector<unsigned int>> rgb)
{
    Palette16 p;
    for (const auto& c : rgb)
        p.addColor(c[0] << 8, c[1] << 8, c[2] << 8, 0xFFFFu);
    return p;
}

Palette16 paletteOfRgb24(const std::vector<unsigned int>& rgb24)
{
    Palette16 p;
    for (unsigned int c : rgb24)
        p.addColor(((c >> 16) & 0xFF) << 8, ((c >> 8) & 0xFF) << 8, (c & 0xFF) << 8, 65535);
    return p;
}

Palette16 threeEntries() { return paletteOf({rgb8(255, 128, 0), rgb8(0, 0, 0), rgb8(18, 52, 86)}); }

Palette16 distinctEntries(int n)
{
    Palette16 p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(rgb8(unsigned(i) & 0xFF, unsigned(i * 7) & 0xFF, 200));
    return p;
}

Palette16 reds(const std::vector<unsigned int>& values, unsigned int alpha)
{
    Palette16 p;
    for (unsigned int v : values)
        p.colors.emplace_back(v, 5000, 7000, alpha);
    return p;
}

std::vector<unsigned int> redsOf(const Palette16& p)
{
    std::vector<unsigned int> out;
    for (const Color16& c : p.colors)
        out.push_back(c.r);
    return out;
}

std::string describe(const Palette16& p)
{
    std::ostringstream s;
    for (const auto& c : p.colors)
        s << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    return s.str();
}

} // namespace hmtest
