#include "huemill/AnimationFrames.h"

namespace AnimationFrames {

int cycledIndex(int index, int s, int e, int frame)
{
    if (index < s || index > e)
        return index;
    int v = (index + frame) % 256;
    if (v > e)
        v = (v + s - e) % 256;
    else if (v < s)
        v = index + frame + s - e;
    return v;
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
