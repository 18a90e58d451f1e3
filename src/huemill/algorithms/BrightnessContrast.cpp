/*
 * contrastFactor computes the contrast factor once. brightnessContrast then walks the palette,
 * copying unselected entries and passing each red, green and blue channel of changed entries
 * through adjusted, which works on the high byte only.
 */
#include "huemill/algorithms/BrightnessContrast.h"

#include "huemill/algorithms/SelectionSupport.h"

namespace {

unsigned int adjusted(unsigned int channel, double factor, int brightness)
{
    // Centring the 8-bit value on 128 makes contrast scale around mid-grey. For example, channel
    // 0xC000 gives d = 64; with factor 2 and brightness 10, t = 128 + 128 + 10 = 266, which clamps
    // to 255.
    const int d = static_cast<int>(channel >> 8) - 128;
    const double t = d * factor + 128 + brightness;
    // Truncation toward zero, then the clamp to 0..255, decided on the double:
    // everything below 1 truncates to 0 or less, everything from 255 on to 255.
    if (!(t >= 1.0))
        return 0;
    if (t >= 255.0)
        return 255u << 8;
    return static_cast<unsigned int>(static_cast<int>(t)) << 8;
}

} // namespace

double contrastFactor(int contrast)
{
    return (contrast + 255.0) * 259.0 / ((259.0 - contrast) * 255.0);
}

Palette<unsigned int> brightnessContrast(const Palette<unsigned int>& source, int brightness,
    int contrast, const std::set<int>& selection)
{
    const double f = contrastFactor(contrast);
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const auto& c = source.colors[i];
        if (!entryChanges(selection, static_cast<int>(i))) {
            result.colors.push_back(c);
            continue;
        }
        result.colors.emplace_back(adjusted(c.r, f, brightness), adjusted(c.g, f, brightness),
            adjusted(c.b, f, brightness), (c.a >> 8) << 8);
    }
    return result;
}
