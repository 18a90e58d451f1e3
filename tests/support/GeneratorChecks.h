#pragma once
// What the image generator tests share: a palette of distinct colours, the
// settings text of a generator kind, the comparison of two rendered images
// and the layout a shown dialog would get.

#include <QImage>
#include <QLayout>
#include <QString>

#include "utils/palette/Palette.h"

namespace hmtest {

// n opaque colours that differ from their neighbours; seed shifts the run.
inline Palette<unsigned int> distinct(int n, int seed = 0)
{
    Palette<unsigned int> palette;
    for (int i = 0; i < n; ++i)
        palette.addColor(((i + seed) * 37 & 255) << 8, ((i + seed) * 101 & 255) << 8,
            ((i + seed) * 7 & 255) << 8, 65535);
    return palette;
}

// A settings text of the kind: its header line, then the lines.
inline QString kindText(const QString& kind, const QString& lines)
{
    return kind + " 2.0.0\n" + lines;
}

// Pixels whose colours differ (-1 for different sizes).
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return count;
}

// Sizes the dialog as showing it would; the offscreen platform warns about
// the fixed-size window of a dialog that is shown.
template <typename Dialog> void layOut(Dialog& dialog) { dialog.layout()->activate(); }

} // namespace hmtest
