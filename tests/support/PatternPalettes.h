#pragma once
// The palettes of the pattern generator's tests (the algorithm and its
// dialog): the source entries, the divider and the expected sequences.

#include <initializer_list>
#include <vector>

#include "utils/palette/Palette.h"

namespace hmtest::pattern {

// Source entry i: a distinct opaque red.
inline Color16 s(int i) { return Color16(unsigned(256 * (i + 1)), 0, 0, 65535); }
inline const Color16 D(0, 0, 65280, 65535); // the divider
inline const Color16 black(0, 0, 0, 65535);
constexpr int d = -1; // D in the index lists
constexpr int k = -2; // opaque black

// Entries s(0) to s(n - 1), named "source".
inline Palette<unsigned int> source(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(s(i));
    p.setHint(Palette<unsigned int>::HINT_NAME, "source");
    return p;
}

// The colours of an index list: D for d, black for k, else the source entry.
inline std::vector<Color16> seq(std::initializer_list<int> indices)
{
    std::vector<Color16> out;
    for (int i : indices)
        out.push_back(i == d ? D : i == k ? black : s(i));
    return out;
}

} // namespace hmtest::pattern
