#pragma once
#include "utils/quantization/QuantizationAlgorithm.h"

#include <cstdint>
#include <vector>

// The NeuQuant neural-net quantiser, learning online: each colour fed is
// learned with a probability of one in the sampling factor (drawn from the
// standard library's rand()), and the network of n neurons is the palette.
// A network size below 1 gives an empty palette.
class QA_NQuant : public QuantizationAlgorithm {
public:
    explicit QA_NQuant(int networkSize);
    QA_NQuant(int networkSize, int samplingFactor);

    void setSamplingFactor(int samplingFactor);

    void* addColor(unsigned int color) override;
    void addColors(const std::uint32_t* colors, std::size_t count) override;
    void reduce(int) override { }
    // One entry per neuron; unbiases the network, so it can be taken once.
    void getPalette(Palette<unsigned int>& palette) override;

    // Learns one colour (the sampling aside).
    void learn(std::uint32_t color);

private:
    void computeRadPower();

    // The network as separate arrays per channel (4 fraction bits), so that
    // the contest over all neurons runs as straight array loops.
    std::vector<std::int32_t> blue_, green_, red_;
    std::vector<std::int32_t> bias_, freq_;
    std::vector<std::int32_t> radPower_;
    std::uint8_t samplingFactor_ = 10;
    int alpha_ = 1024, radius_ = 0, rad_ = 0, alphaDec_ = 39;
    int size_ = 0;
};
