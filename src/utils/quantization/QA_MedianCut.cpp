/*
 * Builds the median-cut palette. The constructors pack each weighted colour into one 64-bit word
 * and start with a single box over the whole list. reduce takes boxes from the front of the deque
 * and appends both halves of each split at the back, and getPalette gives each non-empty box's
 * weighted mean. A box is a run of colors_ and split reorders only its own run, so the boxes tile
 * the list without overlapping. The scratch buffer is made on the first split and freed when
 * reduce returns.
 */
#include "utils/quantization/QA_MedianCut.h"

#include "utils/image/LargeMemory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

std::uint64_t pack(std::uint32_t color, std::uint64_t count)
{
    // A count up to MaxCount fits in the 40 bits above the colour, so nothing is lost, and the
    // mask drops the colour's top byte.
    return (count << 24) | (color & 0xFFFFFFu);
}
std::uint64_t countOf(std::uint64_t packed) { return packed >> 24; }

} // namespace

void MedianCutBox::computeBounds(const std::uint64_t* colors)
{
    std::uint32_t rMin = 255, rMax = 0, gMin = 255, gMax = 0, bMin = 255, bMax = 0;
    for (std::size_t i = begin_; i < end_; ++i) {
        const std::uint32_t r = (colors[i] >> 16) & 0xFFu, g = (colors[i] >> 8) & 0xFFu,
                            b = colors[i] & 0xFFu;
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
        gMin = std::min(gMin, g);
        gMax = std::max(gMax, g);
        bMin = std::min(bMin, b);
        bMax = std::max(bMax, b);
    }
    redMin_ = static_cast<std::uint8_t>(rMin);
    redMax_ = static_cast<std::uint8_t>(rMax);
    greenMin_ = static_cast<std::uint8_t>(gMin);
    greenMax_ = static_cast<std::uint8_t>(gMax);
    blueMin_ = static_cast<std::uint8_t>(bMin);
    blueMax_ = static_cast<std::uint8_t>(bMax);
}

std::uint32_t MedianCutBox::meanColor(const std::uint64_t* colors) const
{
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (std::size_t i = begin_; i < end_; ++i) {
        const std::uint64_t count = countOf(colors[i]);
        r += ((colors[i] >> 16) & 0xFFu) * count;
        g += ((colors[i] >> 8) & 0xFFu) * count;
        b += (colors[i] & 0xFFu) * count;
        n += count;
    }
    if (n == 0)
        return 0;
    // Each channel sum is divided by the total count and truncated by the cast. For counts 3 and 1
    // on reds 10 and 20, the mean is 50 / 4 = 12.
    const double d = static_cast<double>(n);
    auto mean
        = [d](std::uint64_t s) { return static_cast<std::uint32_t>(static_cast<double>(s) / d); };
    return (mean(r) << 16) | (mean(g) << 8) | mean(b);
}

QA_MedianCut::QA_MedianCut(const WeightedColorList& colors)
{
    colors_.reserve(colors.size());
    // Advising on the reserved buffer before the pushes works because pushes within the capacity
    // do not move the data.
    LargeMemory::adviseHugePages(colors_.data(), colors_.capacity() * sizeof(std::uint64_t));
    for (const WeightedColor& wc : colors) {
        if (wc.count > MaxCount)
            throw std::length_error("median cut: a colour's pixel count exceeds 2^40 - 1");
        colors_.push_back(pack(wc.color, wc.count));
    }
    boxes_.emplace_back(0, colors_.size());
    boxes_.back().computeBounds(colors_.data());
}

QA_MedianCut::QA_MedianCut(const ColorHistogram& histogram)
{
    colors_.reserve(histogram.distinct());
    LargeMemory::adviseHugePages(colors_.data(), colors_.capacity() * sizeof(std::uint64_t));
    histogram.forEach([this](std::uint32_t key, std::uint32_t n) {
        colors_.push_back(pack(ColorKey::toColor(key), n));
    });
    boxes_.emplace_back(0, colors_.size());
    boxes_.back().computeBounds(colors_.data());
}

void QA_MedianCut::reduce(int count)
{
    // The wanted count is compared as an unsigned number.
    const std::size_t n = static_cast<unsigned int>(count);
    if (boxes_.size() >= n)
        return;
    std::size_t singles = 0;
    // Splitting stops at n boxes. Wanting 3 from one box of 5 colours, the box splits into two,
    // the older of those splits again, and three boxes remain.
    while (boxes_.size() < n) {
        const MedianCutBox box = boxes_.front();
        boxes_.pop_front();
        if (box.size() < 2) {
            // A single colour (or none) cannot be split: it goes to the back.
            boxes_.push_back(box);
            // singles counts the boxes in a row that could not be split. When it equals the number
            // of boxes, every box has come round without a split, so looping on would never end.
            if (++singles == boxes_.size())
                break;
            continue;
        }
        singles = 0;
        split(box);
    }
    scratch_.reset();
}

void QA_MedianCut::split(MedianCutBox box)
{
    int shift = 0;
    // The widest channel is cut, with ties going to red, then green.
    if (box.redRange() >= box.greenRange() && box.redRange() >= box.blueRange())
        shift = 16;
    else if (box.greenRange() >= box.blueRange())
        shift = 8;

    // A stable counting sort of the run on the channel's byte (equal bytes
    // keep their order), through the scratch list and back.
    std::uint64_t* run = colors_.data() + box.begin();
    const std::size_t size = box.size();
    // start[v + 1] counts the byte v. After the prefix sums, start[v] is where the first colour
    // with byte v goes in the scratch list, counted from 0 for this run.
    std::size_t start[257] = {};
    for (std::size_t i = 0; i < size; ++i)
        ++start[((run[i] >> shift) & 0xFFu) + 1];
    for (int i = 0; i < 256; ++i)
        start[i + 1] += start[i];
    if (!scratch_) {
        // The first split is of the whole list, the largest run there is.
        scratch_.reset(new std::uint64_t[colors_.size()]);
        LargeMemory::adviseHugePages(scratch_.get(), colors_.size() * sizeof(std::uint64_t));
    }
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < size; ++i) {
        scratch_[start[(run[i] >> shift) & 0xFFu]++] = run[i];
        total += countOf(run[i]);
    }
    std::memcpy(run, scratch_.get(), size * sizeof(std::uint64_t));

    const std::uint64_t half = total >> 1;
    std::size_t at = 1;
    std::uint64_t running = 0;
    // The cut falls before the colour that takes the running count past half. Counts 1, 1, 1, 5
    // (half 4) pass it at the fourth colour, giving boxes of three colours and one. Since the run
    // holds at least two colours and at stays between 1 and size - 1, neither box is empty, even
    // when all counts are 0.
    for (std::size_t i = 0; i < size; ++i) {
        running += countOf(run[i]);
        if (running > half) {
            at = i == 0 ? 1 : i;
            break;
        }
    }
    // Both halves join the back of the queue, so they are split only after every older box.
    boxes_.emplace_back(box.begin(), box.begin() + at);
    boxes_.back().computeBounds(colors_.data());
    boxes_.emplace_back(box.begin() + at, box.end());
    boxes_.back().computeBounds(colors_.data());
}

void QA_MedianCut::getPalette(Palette<unsigned int>& palette)
{
    for (const MedianCutBox& box : boxes_) {
        if (box.size() == 0)
            continue;
        const std::uint32_t c = box.meanColor(colors_.data());
        palette.colors.emplace_back(
            ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u);
    }
}
