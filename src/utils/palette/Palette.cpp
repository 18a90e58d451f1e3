/*
 * Implements the palette's hint store, its file-name hints and its built-in palettes. Hints live
 * in a map keyed by hint kind, so a second setHint replaces the first text, and getHint returns an
 * empty string for an absent kind. setFileInfo and completeFileInfo derive the name hints from a
 * path, and templateKeys passes the name and stem on to export templates.
 */
#include "utils/palette/Palette.h"

#include <utility>

#include "utils/common/PathUtil.h"

void Palette<unsigned int>::addColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
{
    colors.emplace_back(r, g, b, a);
}

bool Palette<unsigned int>::hasHint(PaletteHint hint) const
{
    return hints.find(hint) != hints.end();
}

void Palette<unsigned int>::setHint(PaletteHint hint, const std::string& text)
{
    hints[hint] = text;
}

void Palette<unsigned int>::setHint(PaletteHint hint, std::string&& text)
{
    hints[hint] = std::move(text);
}

std::string Palette<unsigned int>::getHint(PaletteHint hint) const
{
    auto it = hints.find(hint);
    return it == hints.end() ? std::string() : it->second;
}

namespace {
// Cuts at the first dot, not the last: "sunset.tar.gpl" gives "sunset", and a name without a dot
// is kept whole.
std::string stemOf(const std::string& name)
{
    const std::string::size_type dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

void Palette<unsigned int>::setFileInfo(const std::string& path)
{
    const std::string name = PathUtil::fileName(path);
    const std::string stem = stemOf(name);
    setHint(HINT_FILE_EXT, name);
    setHint(HINT_FILE, stem);
    setHint(HINT_NAME, stem);
}

void Palette<unsigned int>::completeFileInfo(const std::string& path)
{
    const std::string name = PathUtil::fileName(path);
    const std::string stem = stemOf(name);
    if (!hasHint(HINT_FILE_EXT))
        setHint(HINT_FILE_EXT, name);
    if (!hasHint(HINT_FILE))
        setHint(HINT_FILE, stem);
    if (!hasHint(HINT_NAME))
        setHint(HINT_NAME, stem);
}

std::map<char, std::string> Palette<unsigned int>::templateKeys() const
{
    return {{'n', getHint(HINT_NAME)}, {'f', getHint(HINT_FILE)}};
}

Palette<unsigned int> Palette<unsigned int>::createGray256()
{
    Palette p;
    p.colors.reserve(256);
    // Grey level i goes to all three channels as i << 8, so 128 becomes 0x8000, with alpha 65535.
    for (unsigned int i = 0; i < 256; ++i)
        p.colors.emplace_back(i << 8, i << 8, i << 8, 65535u);
    return p;
}

Palette<unsigned int> Palette<unsigned int>::createExtendedGray()
{
    // Three steps per grey level: grey, red raised a level, red and green raised.
    Palette p;
    // There are 256 greys plus two extra steps for each of the 255 levels below the top, so 256 +
    // 510 = 766 entries.
    p.colors.reserve(766);
    for (unsigned int g = 0; g < 256; ++g) {
        p.colors.emplace_back(g << 8, g << 8, g << 8, 65280u);
        if (g < 255) {
            p.colors.emplace_back((g + 1) << 8, g << 8, g << 8, 65280u);
            p.colors.emplace_back((g + 1) << 8, (g + 1) << 8, g << 8, 65280u);
        }
    }
    return p;
}

Palette<unsigned int> Palette<unsigned int>::createHueRot(int n)
{
    Palette p;
    // A count of zero or below gives an empty palette and never reaches the division by n.
    if (n <= 0)
        return p;
    p.colors.reserve(static_cast<size_t>(n));
    // Hues are spaced evenly from 0, so n = 4 gives 0, 90, 180 and 270 degrees, each at full
    // saturation, value and alpha.
    const double step = 360.0 / n;
    for (int i = 0; i < n; ++i)
        p.colors.emplace_back(HSVAColor<double>(step * i, 1.0, 1.0, 1.0));
    return p;
}

Palette<unsigned int> Palette<unsigned int>::createHueRot256() { return createHueRot(256); }
Palette<unsigned int> Palette<unsigned int>::createHueRot1024() { return createHueRot(1024); }
Palette<unsigned int> Palette<unsigned int>::createHueRotN(int n) { return createHueRot(n); }
