/*
 * Trains a network of colour neurons and reads the palette off them. The constructor spreads the
 * neurons along the grey diagonal in 12-bit channels (8 bits times 16). Each sampled colour runs
 * learn, which picks winners, pulls the winner and its index neighbours towards the colour, then
 * shrinks the learning rate and radius. radPower_ holds the neighbour weights for the current
 * radius and alpha and is rebuilt after every step.
 */
#include "utils/quantization/QA_NQuant.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    for (int i = 0; i < n; ++i)
        blue_[i] = green_[i] = red_[i]
            = static_cast<std::int32_t>((static_cast<std::int64_t>(i) << 12) / n);
    radPower_.assign(static_cast<std::size_t>(n >> 3), 0);
    // radius_ keeps the radius in 1/64 steps. For 256 neurons it starts at 32 * 64 = 2048, so rad_
    // is 32, and a radius of 1 or less turns the neighbour pull off.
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
    // The learning rate loses 1/(factor + 29) of itself per learned colour, for example 1/39 for
    // the default factor of 10.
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
    // About one colour in factor is learned. The size check keeps learn off an empty network,
    // which has no winner.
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

    // The contest, in one pass over the neurons: each one's distance, the
    // two winners (the first on ties), and then its frequency and bias
    // (after the biased distance has read the bias).
    std::int32_t* const bias = bias_.data();
    std::int32_t* const freq = freq_.data();
    const std::int32_t *const nb = blue_.data(), *const ng = green_.data(), *const nr = red_.data();
    std::int32_t bestD = INT_MAX, bestBiasD = INT_MAX;
    int bestPos = -1, bestBiasPos = -1;
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        // Four lanes, each keeping the first smallest of the neurons it sees;
        // the first smallest overall is then the smallest index among the
        // lanes holding the smallest value.
        const __m128i vb = _mm_set1_epi32(b), vg = _mm_set1_epi32(g), vr = _mm_set1_epi32(r);
        // Absolute value in two's complement: a negative lane has its bits flipped and then 1
        // added, by subtracting the sign mask.
        const auto absolute = [](__m128i x) {
            const __m128i sign = _mm_srai_epi32(x, 31);
            return _mm_sub_epi32(_mm_xor_si128(x, sign), sign);
        };
        // Takes now where the mask is set and before elsewhere, a select that SSE2 has no single
        // instruction for.
        const auto keep = [](__m128i mask, __m128i now, __m128i before) {
            return _mm_or_si128(_mm_and_si128(mask, now), _mm_andnot_si128(mask, before));
        };
        __m128i minD = _mm_set1_epi32(INT_MAX), minBiasD = minD;
        __m128i posD = _mm_set1_epi32(-1), posBiasD = posD;
        __m128i index = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i four = _mm_set1_epi32(4);
        for (; i + 4 <= n; i += 4) {
            const __m128i d = _mm_add_epi32(
                _mm_add_epi32(absolute(_mm_sub_epi32(
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(nb + i)), vb)),
                    absolute(_mm_sub_epi32(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(ng + i)), vg))),
                absolute(
                    _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nr + i)), vr)));
            __m128i* const pb = reinterpret_cast<__m128i*>(bias + i);
            __m128i* const pf = reinterpret_cast<__m128i*>(freq + i);
            const __m128i vbias = _mm_loadu_si128(pb);
            const __m128i biasD = _mm_sub_epi32(d, _mm_srai_epi32(vbias, 12));
            const __m128i less = _mm_cmplt_epi32(d, minD);
            minD = keep(less, d, minD);
            posD = keep(less, index, posD);
            const __m128i lessBias = _mm_cmplt_epi32(biasD, minBiasD);
            minBiasD = keep(lessBias, biasD, minBiasD);
            posBiasD = keep(lessBias, index, posBiasD);
            const __m128i vfreq = _mm_loadu_si128(pf);
            const __m128i betaFreq = _mm_srai_epi32(vfreq, 10);
            _mm_storeu_si128(pf, _mm_sub_epi32(vfreq, betaFreq));
            _mm_storeu_si128(pb, _mm_add_epi32(vbias, _mm_slli_epi32(betaFreq, 10)));
            index = _mm_add_epi32(index, four);
        }
        alignas(16) std::int32_t lanes[4][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), minD);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), posD);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), minBiasD);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[3]), posBiasD);
        for (int lane = 0; lane < 4; ++lane) {
            // The scalar tail below continues from these winners with higher indices, so its
            // strict comparisons keep ties on the earlier neuron.
            if (lanes[0][lane] < bestD || (lanes[0][lane] == bestD && lanes[1][lane] < bestPos)) {
                bestD = lanes[0][lane];
                bestPos = lanes[1][lane];
            }
            if (lanes[2][lane] < bestBiasD
                || (lanes[2][lane] == bestBiasD && lanes[3][lane] < bestBiasPos)) {
                bestBiasD = lanes[2][lane];
                bestBiasPos = lanes[3][lane];
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const std::int32_t d = std::abs(nb[i] - b) + std::abs(ng[i] - g) + std::abs(nr[i] - r);
        if (d < bestD) {
            bestD = d;
            bestPos = i;
        }
        const std::int32_t biasDist = d - (bias[i] >> 12);
        if (biasDist < bestBiasD) {
            bestBiasD = biasDist;
            bestBiasPos = i;
        }
        // Every frequency loses 1/1024 of itself and its bias gains that share times 1024, which
        // lowers each neuron's biased distance over time.
        const std::int32_t betaFreq = freq[i] >> 10;
        freq[i] -= betaFreq;
        bias[i] += betaFreq << 10;
    }
    // The nearest neuron, rather than the biased winner, gets the higher frequency and the lower
    // bias, which makes it less likely to win the biased contest next time.
    freq[bestPos] += 64;
    bias[bestPos] -= 65536;

    // The biased winner moves by alpha / 1024 of its distance to the colour, for example half the
    // way at alpha 512.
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
            // Neighbours on both sides share the weight radPower_[m], and 262144 (1024 * 256)
            // undoes both of its scale factors. The loop runs at most rad_ - 1 times, so m stays
            // inside radPower_.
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
    // The radius shrinks by 1/30 per learned colour, for example from 2048 to 1980.
    radius_ -= radius_ / 30;
    rad_ = radius_ >> 6;
    if (rad_ <= 1)
        rad_ = 0;
    computeRadPower();
}

void QA_NQuant::getPalette(Palette<unsigned int>& palette)
{
    for (int i = 0; i < size_; ++i) {
        // The neurons are changed in place from 12 to 8 bits, then scaled to 16-bit channels with
        // opaque alpha.
        blue_[i] >>= 4;
        green_[i] >>= 4;
        red_[i] >>= 4;
        palette.colors.emplace_back(static_cast<unsigned int>(red_[i]) << 8,
            static_cast<unsigned int>(green_[i]) << 8, static_cast<unsigned int>(blue_[i]) << 8,
            65535u);
    }
}
