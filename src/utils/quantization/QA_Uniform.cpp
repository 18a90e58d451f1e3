/*
 * Bins each colour per channel, keeping a sum and a count per bin: red and green by value >> 5
 * into 8 bins, blue by value >> 6 into 4. The palette combines the bins' truncated means with red
 * outermost, so entry i × 32 + j × 4 + k uses red bin i, green bin j and blue bin k.
 */
#include "utils/quantization/QA_Uniform.h"

void* QA_Uniform::addColor(unsigned int color)
{
    const std::uint32_t r = (color >> 16) & 0xFFu, g = (color >> 8) & 0xFFu, b = color & 0xFFu;
    red_[r >> 5].sum += r;
    ++red_[r >> 5].count;
    green_[g >> 5].sum += g;
    ++green_[g >> 5].count;
    // Blue 200 falls in bin 3 (192..255), while red 200 falls in bin 6 (192..223).
    blue_[b >> 6].sum += b;
    ++blue_[b >> 6].count;
    return nullptr;
}

void QA_Uniform::addColors(const std::uint32_t* colors, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        QA_Uniform::addColor(colors[i]);
}

void QA_Uniform::addHistogram(const ColorHistogram& histogram)
{
    // Counts are gathered per channel value first, so the bins take one multiply per value instead
    // of one per histogram entry.
    std::uint64_t r[256] = {}, g[256] = {}, b[256] = {};
    histogram.forEach([&](std::uint32_t key, std::uint32_t count) {
        const std::uint32_t c = ColorKey::toColor(key);
        r[(c >> 16) & 0xFFu] += count;
        g[(c >> 8) & 0xFFu] += count;
        b[c & 0xFFu] += count;
    });
    for (std::uint32_t v = 0; v < 256; ++v) {
        red_[v >> 5].sum += v * r[v];
        red_[v >> 5].count += r[v];
        green_[v >> 5].sum += v * g[v];
        green_[v >> 5].count += g[v];
        blue_[v >> 6].sum += v * b[v];
        blue_[v >> 6].count += b[v];
    }
}

void QA_Uniform::getPalette(Palette<unsigned int>& palette)
{
    palette.colors.reserve(palette.colors.size() + 256);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 4; ++k)
                palette.colors.emplace_back(
                    red_[i].mean() << 8, green_[j].mean() << 8, blue_[k].mean() << 8, 65535u);
}
