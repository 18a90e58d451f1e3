#include "huemill/algorithms/PersianRaster.h"

int wrapIndex(int index, int count)
{
    // The remainder instead of repeated steps: the same result, in one step
    // however far the index lies outside.
    if (count <= 0)
        return 0;
    return ((index % count) + count) % count;
}

Palette<unsigned int> persianRaster(
    const Palette<unsigned int>& source, const PersianRasterParams& params)
{
    Palette<unsigned int> result;
    const int count = static_cast<int>(source.colors.size());
    if (count == 0 || params.size <= 0)
        return result;
    result.colors.reserve(params.size);
    int c = wrapIndex(params.offset, count);
    // The fin start is kept reduced too: only its reduced value is ever read,
    // and so it cannot overflow on long palettes.
    int finStart = c;
    int inFin = 0;
    for (int k = 0; k < params.size; ++k) {
        result.colors.push_back(source.colors[c]);
        c = wrapIndex(c + params.innerIncrement, count);
        if (++inFin > params.finHeight) {
            inFin = 0;
            finStart = wrapIndex(finStart + params.betweenIncrement, count);
            c = finStart;
        }
    }
    return result;
}
