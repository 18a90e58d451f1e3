#include "Dithering_ErrorDiffusion.h"

#include <algorithm>
#include <vector>

namespace {
struct Kernel {
    int width, height, divisor;
    bool shift;
    int weights[15];
};
// Rows top first; the pixel being mapped and everything left of it in the
// top row weigh 0. A shift kernel holds its shift count as the divisor.
const Kernel kernels[9] = {
    {1, 1, 1, false, {0}},
    {3, 2, 4, true, {0, 0, 7, 3, 5, 1}},
    {5, 2, 5, true, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2}},
    {5, 3, 48, false, {0, 0, 0, 7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1}},
    {5, 3, 42, false, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1}},
    {5, 3, 5, true, {0, 0, 0, 5, 3, 2, 4, 5, 4, 2, 0, 2, 3, 2, 0}},
    {5, 2, 4, true, {0, 0, 0, 4, 3, 1, 2, 3, 2, 1}},
    {3, 2, 2, true, {0, 0, 2, 1, 1, 0}},
    {4, 3, 3, true, {0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}},
};
} // namespace

Dithering_ErrorDiffusion::Dithering_ErrorDiffusion(OctreePaletteLookup* lookup, int type)
    : Dithering(lookup), type_(type)
{
    const Kernel& k = kernels[type >= 1 && type <= 8 ? type : 0];
    width_ = k.width;
    height_ = k.height;
    divisor_ = k.divisor;
    shift_ = k.shift;
    weights_.assign(k.weights, k.weights + width_ * height_);
    // The pixel's own column: one left of the top row's first weight.
    origin_ = 0;
    for (int x = 0; x < width_; ++x)
        if (weights_[x] != 0) {
            origin_ = x - 1;
            break;
        }
}

HMImage* Dithering_ErrorDiffusion::apply(
    const HMImage& image, const Palette<unsigned int>& palette, int format)
{
    struct Tap {
        int row, column, weight;
    };
    std::vector<Tap> taps;
    for (int j = 0; j < height_; ++j)
        for (int k = 0; k < width_; ++k)
            if (weights_[j * width_ + k] != 0)
                taps.push_back(Tap {j, k - origin_, weights_[j * width_ + k]});

    // Only the kernel's rows are ever live: one ring row of accumulators
    // (red, green, blue; each 0..255) per kernel row.
    const std::size_t rows = static_cast<std::size_t>(height_);
    std::vector<int> acc;
    std::size_t height = 0, width = 0;
    const bool shift = shift_;
    const int divisor = divisor_;
    auto spread = [shift, divisor](int& a, int error, int weight) {
        const int d = shift ? (error * weight) >> divisor : (error * weight) / divisor;
        a = std::min(255, std::max(0, a + d));
    };
    if (const QImage* q = image.getQImage())
        height = static_cast<std::size_t>(std::max(0, q->height()));
    return run(image, palette, format,
        [&](std::size_t y, const std::uint32_t* pixels, std::uint32_t* indexes, std::size_t w) {
            if (acc.empty()) {
                width = w;
                acc.assign(rows * width * 3, 0);
            }
            if (y > 0) {
                // The ring row that held row y - 1 now takes row y + rows - 1.
                int* reuse = acc.data() + ((y - 1) % rows) * width * 3;
                std::fill(reuse, reuse + width * 3, 0);
            }
            int* here = acc.data() + (y % rows) * width * 3;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t c = pixels[x];
                const int vr = int((c >> 16) & 0xFFu) + here[x * 3];
                const int vg = int((c >> 8) & 0xFFu) + here[x * 3 + 1];
                const int vb = int(c & 0xFFu) + here[x * 3 + 2];
                const std::uint32_t look = std::uint32_t(std::min(vr, 255)) << 16
                    | std::uint32_t(std::min(vg, 255)) << 8 | std::uint32_t(std::min(vb, 255));
                const std::uint32_t index = lookup->nearestIndex(look);
                indexes[x] = index;
                const std::uint32_t q = lookup->colorOfIndex(index);
                const int er = vr - int((q >> 16) & 0xFFu);
                const int eg = vg - int((q >> 8) & 0xFFu);
                const int eb = vb - int(q & 0xFFu);
                for (const Tap& t : taps) {
                    const std::size_t yy = y + static_cast<std::size_t>(t.row);
                    const std::ptrdiff_t xx = static_cast<std::ptrdiff_t>(x) + t.column;
                    if (yy >= height || xx < 0 || xx >= static_cast<std::ptrdiff_t>(width))
                        continue;
                    int* a = acc.data() + ((yy % rows) * width + static_cast<std::size_t>(xx)) * 3;
                    spread(a[0], er, t.weight);
                    spread(a[1], eg, t.weight);
                    spread(a[2], eb, t.weight);
                }
            }
        });
}
