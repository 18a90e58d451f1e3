/*
 * Helpers for the text palette readers: they turn an exhausted LineReader into a
 * DescribedException that names the file, and they clamp RGB components with a warning.
 */
#include "utils/palette/TextPaletteUtil.h"

#include <iostream>

#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

namespace TextPaletteUtil {

namespace {
int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
} // namespace

std::string nextLine(LineReader& reader, const char* caption, const std::string& path)
{
    try {
        return reader.nextLineChecked();
    } catch (const NoMoreLinesException&) {
        throw DescribedException(caption, "Could not read file\n'" + path + "'.");
    }
}

void nextLine(LineReader& reader, std::string& line, const char* caption, const std::string& path)
{
    try {
        reader.nextLineChecked(line);
    } catch (const NoMoreLinesException&) {
        throw DescribedException(caption, "Could not read file\n'" + path + "'.");
    }
}

void clampComponents(int& r, int& g, int& b)
{
    // A single test over all three components keeps the warning to one line per call; (-5, 300,
    // 10) becomes (0, 255, 10).
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
        std::cerr << "Warning: a component is outside the range of 0-255." << std::endl;
        r = clampByte(r);
        g = clampByte(g);
        b = clampByte(b);
    }
}

} // namespace TextPaletteUtil
