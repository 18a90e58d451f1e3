/*
 * The dialog's percentages become fractions once. Each changed entry is then either colorized or
 * shifted in HSV by Color16, and unchanged entries are copied as they are.
 */
#include "huemill/algorithms/HueSaturationValue.h"

#include "huemill/algorithms/SelectionSupport.h"

Palette<unsigned int> hueSaturationValue(const Palette<unsigned int>& source, int hue,
    int saturation, int value, bool colorize, const std::set<int>& selection)
{
    const double h = hue, s = saturation / 100.0, v = value / 100.0;
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const Color16& c = source.colors[i];
        // entryChanges decides membership, so an empty selection sends every entry to the HSV
        // branches.
        if (!entryChanges(selection, static_cast<int>(i)))
            result.colors.push_back(c);
        else if (colorize)
            result.colors.push_back(Color16::colorizeHsv(c, h, s, v));
        else
            result.colors.push_back(Color16::shiftHsv(c, h, s, v));
    }
    return result;
}
