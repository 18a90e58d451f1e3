#include "huemill/algorithms/CosinePalette.h"

#include <cmath>

namespace {

// The constant the stored presets were tuned with; not 2 pi to full precision.
constexpr double kPresetTwoPi = 6.28318530718;

unsigned int channelAt(const CosineChannel& k, double t)
{
    const double v = (k.a + k.b * std::cos((k.c * t + k.d) * kPresetTwoPi)) * 65535.0;
    // Truncation toward zero followed by the clamp; done on the double so that
    // no out-of-range value is ever converted.
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return static_cast<unsigned int>(v);
}

} // namespace

Palette<unsigned int> cosinePalette(const CosinePaletteParams& params)
{
    Palette<unsigned int> result;
    if (params.size <= 0)
        return result;
    result.colors.reserve(params.size);
    for (int i = 0; i < params.size; ++i) {
        const double t = params.keepAspect ? static_cast<double>(i) / params.size : i * 0.00390625;
        result.colors.emplace_back(channelAt(params.channels[0], t),
            channelAt(params.channels[1], t), channelAt(params.channels[2], t), 65535u);
    }
    return result;
}
