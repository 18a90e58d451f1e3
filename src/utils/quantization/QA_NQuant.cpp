#include "QA_NQuant.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

QA_NQuant::QA_NQuant(int networkSize) : QA_NQuant(networkSize, 10) { }

QA_NQuant::QA_NQuant(int networkSize, int samplingFactor) : size_(std::max(networkSize, 0))
{
    setSamplingFactor(samplingFactor);
    const int n = size_;
    blue_.resize(n);
    green_.resize(n);
    red_.resize(n);
    bias_.assign(n, 0);
    freq_.assign(n, n ? 65536 / n : 0);
    dist_.resize(n);
    for (int i = 0; i < n; ++i)
        blue_[i] = green_[i] = red_[i]
            = static_cast<std::int32_t>((static_cast<std::int64_t>(i) << 12) / n);
    radPower_.assign(static_cast<std::size_t>(n >> 3), 0);
    radius_ = (n >> 3) << 6;
    rad_ = radius_ >> 6;
    if (rad_ <= 1)
        rad_ = 0;
    alpha_ = 1024;
    computeRadPower();
}

void QA_NQuant::setSamplingFactor(int samplingFactor)
{
    samplingFactor_ = static_cast<std::uint8_t>(samplingFactor);
    alphaDec_ = samplingFactor_ + 29;
}

void QA_NQuant::computeRadPower()
{
    const int rad2 = rad_ * rad_;
    for (int j = 0; j < rad_; ++j)
        radPower_[j] = (((rad2 - j * j) << 8) / rad2) * alpha_;
}

void* QA_NQuant::addColor(unsigned int color)
{
    // A factor of 0 (a byte that wrapped) learns every colour.
    const int factor = samplingFactor_ ? samplingFactor_ : 1;
    if (std::rand() % factor == 0 && size_ > 0)
        learn(color);
    return nullptr;
}

void QA_NQuant::addColors(const std::uint32_t* colors, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        QA_NQuant::addColor(colors[i]);
}

void QA_NQuant::learn(std::uint32_t color)
{
    const int n = size_;
    const std::int32_t b = static_cast<std::int32_t>((color & 0xFFu) << 4);
    const std::int32_t g = static_cast<std::int32_t>(((color >> 8) & 0xFFu) << 4);
    const std::int32_t r = static_cast<std::int32_t>(((color >> 16) & 0xFFu) << 4);

    // The contest: distances first (one pass the compiler can vectorise)...
    std::int32_t* const dist = dist_.data();
    const std::int32_t *const nb = blue_.data(), *const ng = green_.data(), *const nr = red_.data();
    for (int i = 0; i < n; ++i)
        dist[i] = std::abs(nb[i] - b) + std::abs(ng[i] - g) + std::abs(nr[i] - r);
    // ...then the two winners, the first on ties...
    std::int32_t bestD = INT_MAX, bestBiasD = INT_MAX;
    int bestPos = -1, bestBiasPos = -1;
    std::int32_t* const bias = bias_.data();
    std::int32_t* const freq = freq_.data();
    for (int i = 0; i < n; ++i) {
        if (dist[i] < bestD) {
            bestD = dist[i];
            bestPos = i;
        }
        const std::int32_t biasDist = dist[i] - (bias[i] >> 12);
        if (biasDist < bestBiasD) {
            bestBiasD = biasDist;
            bestBiasPos = i;
        }
    }
    // ...then every neuron's frequency and bias.
    for (int i = 0; i < n; ++i) {
        const std::int32_t betaFreq = freq[i] >> 10;
        freq[i] -= betaFreq;
        bias[i] += betaFreq << 10;
    }
    freq[bestPos] += 64;
    bias[bestPos] -= 65536;

    const int winner = bestBiasPos;
    const int alpha = alpha_;
    std::int32_t* const wb = blue_.data() + winner;
    std::int32_t* const wg = green_.data() + winner;
    std::int32_t* const wr = red_.data() + winner;
    *wb -= (alpha * (*wb - b)) / 1024;
    *wg -= (alpha * (*wg - g)) / 1024;
    *wr -= (alpha * (*wr - r)) / 1024;

    if (rad_ != 0) {
        const int lo = std::max(winner - rad_, -1);
        const int hi = std::min(winner + rad_, n);
        int j = winner + 1, k = winner - 1, m = 1;
        while (j < hi || k > lo) {
            const std::int32_t a = radPower_[m++];
            if (j < hi) {
                blue_[j] -= (a * (blue_[j] - b)) / 262144;
                green_[j] -= (a * (green_[j] - g)) / 262144;
                red_[j] -= (a * (red_[j] - r)) / 262144;
                ++j;
            }
            if (k > lo) {
                blue_[k] -= (a * (blue_[k] - b)) / 262144;
                green_[k] -= (a * (green_[k] - g)) / 262144;
                red_[k] -= (a * (red_[k] - r)) / 262144;
                --k;
            }
        }
    }

    alpha_ -= alpha_ / alphaDec_;
    radius_ -= radius_ / 30;
    rad_ = radius_ >> 6;
    if (rad_ <= 1)
        rad_ = 0;
    computeRadPower();
}

void QA_NQuant::getPalette(Palette<unsigned int>& palette)
{
    for (int i = 0; i < size_; ++i) {
        blue_[i] >>= 4;
        green_[i] >>= 4;
        red_[i] >>= 4;
        palette.colors.emplace_back(static_cast<unsigned int>(red_[i]) << 8,
            static_cast<unsigned int>(green_[i]) << 8, static_cast<unsigned int>(blue_[i]) << 8,
            65535u);
    }
}
