#include "huemill/AnimationFrames.h"

namespace AnimationFrames {

int cycledIndex(int index, int s, int e, int frame)
{
    if (s >= e || index < s || index > e || frame < 0)
        return index;
    // Counted without a modulo of 256, which would wrap a value beyond 255
    // round to the start of the range instead of into the cycle.
    const int v = index + frame;
    return v <= e ? v : s + 1 + (v - s - 1) % (e - s);
}

void writeIndexFrame(const QImage& source, int s, int e, int frame, QImage& target)
{
    unsigned char table[256];
    for (int w = 0; w < 256; ++w)
        table[w] = static_cast<unsigned char>(cycledIndex(w, s, e, frame));
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = target.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
}

Palette<unsigned int> rotatedPalette(const Palette<unsigned int>& palette, int s, int e, int frame)
{
    Palette<unsigned int> rotated = palette;
    if (s < 0 || s >= e || static_cast<size_t>(e) >= palette.colors.size())
        return rotated;
    const int length = e - s + 1;
    const int shift = (frame + 1) % length;
    for (int k = s; k <= e; ++k)
        rotated.colors[k] = palette.colors[s + (k - s + shift) % length];
    return rotated;
}

} // namespace AnimationFrames
