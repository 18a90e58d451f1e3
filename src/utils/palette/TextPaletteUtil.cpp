#include "utils/palette/TextPaletteUtil.h"

#include <iostream>

namespace TextPaletteUtil {

namespace {
int clampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
} // namespace

void clampComponents(int& r, int& g, int& b)
{
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
        std::cerr << "Warning: a component is outside the range of 0-255." << std::endl;
        r = clampByte(r);
        g = clampByte(g);
        b = clampByte(b);
    }
}

} // namespace TextPaletteUtil
