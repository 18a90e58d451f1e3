/*
 * Builds a copy of the palette, hints included, whose entry k is source entry k + offset, wrapped
 * into the palette.
 */
#include "huemill/algorithms/ShiftOrder.h"

Palette<unsigned int> shiftOrder(const Palette<unsigned int>& source, int offset)
{
    Palette<unsigned int> result = source;
    const long long count = static_cast<long long>(source.colors.size());
    // An empty source skips the loop, so count is never a zero divisor.
    for (long long k = 0; k < count; ++k)
        result.colors[k] = source.colors[(((k + offset) % count) + count) % count];
    return result;
}
