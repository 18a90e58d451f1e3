#include "QA_MedianCut.h"

#include <algorithm>
#include <unordered_map>

MedianCutBox::MedianCutBox(WeightedColorList colors) : colors_(std::move(colors))
{
    computeBounds();
}

void MedianCutBox::computeBounds()
{
    std::uint32_t rMin = 255, rMax = 0, gMin = 255, gMax = 0, bMin = 255, bMax = 0;
    for (const WeightedColor& wc : colors_) {
        const std::uint32_t r = (wc.color >> 16) & 0xFFu, g = (wc.color >> 8) & 0xFFu,
                            b = wc.color & 0xFFu;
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

void MedianCutBox::absorb(const WeightedColorList& colors)
{
    std::unordered_map<std::uint32_t, std::size_t> where;
    for (std::size_t i = 0; i < colors_.size(); ++i)
        where.emplace(colors_[i].color, i);
    for (const WeightedColor& wc : colors) {
        auto it = where.find(wc.color);
        if (it != where.end()) {
            colors_[it->second].count += wc.count;
        } else {
            where.emplace(wc.color, colors_.size());
            colors_.push_back(wc);
        }
    }
    computeBounds();
}

std::uint32_t MedianCutBox::meanColor() const
{
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (const WeightedColor& wc : colors_) {
        r += ((wc.color >> 16) & 0xFFu) * wc.count;
        g += ((wc.color >> 8) & 0xFFu) * wc.count;
        b += (wc.color & 0xFFu) * wc.count;
        n += wc.count;
    }
    if (n == 0)
        return 0;
    const double d = static_cast<double>(n);
    auto mean
        = [d](std::uint64_t s) { return static_cast<std::uint32_t>(static_cast<double>(s) / d); };
    return (mean(r) << 16) | (mean(g) << 8) | mean(b);
}

QA_MedianCut::QA_MedianCut(WeightedColorList colors)
{
    boxes_.push_back(std::make_unique<MedianCutBox>(std::move(colors)));
}

void QA_MedianCut::reduce(int count)
{
    // The wanted count is compared as an unsigned number.
    const std::size_t n = static_cast<unsigned int>(count);
    if (boxes_.size() >= n)
        return;
    std::size_t singles = 0;
    while (boxes_.size() < n) {
        std::unique_ptr<MedianCutBox> box = std::move(boxes_.front());
        boxes_.pop_front();
        if (box->colors().size() < 2) {
            // A single colour (or none) cannot be split: it goes to the back.
            boxes_.push_back(std::move(box));
            if (++singles == boxes_.size())
                return;
            continue;
        }
        singles = 0;
        split(std::move(box));
    }
}

void QA_MedianCut::split(std::unique_ptr<MedianCutBox> box)
{
    WeightedColorList& colors = box->colors();
    int shift = 0;
    if (box->redRange() >= box->greenRange() && box->redRange() >= box->blueRange())
        shift = 16;
    else if (box->greenRange() >= box->blueRange())
        shift = 8;

    // A stable counting sort on the channel's byte: equal bytes keep their order.
    std::size_t start[257] = {};
    for (const WeightedColor& wc : colors)
        ++start[((wc.color >> shift) & 0xFFu) + 1];
    for (int i = 0; i < 256; ++i)
        start[i + 1] += start[i];
    scratch_.resize(colors.size());
    std::uint64_t total = 0;
    for (const WeightedColor& wc : colors) {
        scratch_[start[(wc.color >> shift) & 0xFFu]++] = wc;
        total += wc.count;
    }

    const std::uint64_t half = total >> 1;
    std::size_t at = 1;
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        running += scratch_[i].count;
        if (running > half) {
            at = i == 0 ? 1 : i;
            break;
        }
    }
    WeightedColorList low(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(at));
    WeightedColorList high(scratch_.begin() + static_cast<std::ptrdiff_t>(at), scratch_.end());
    box.reset();
    boxes_.push_back(std::make_unique<MedianCutBox>(std::move(low)));
    boxes_.push_back(std::make_unique<MedianCutBox>(std::move(high)));
}

void QA_MedianCut::getPalette(Palette<unsigned int>& palette)
{
    for (const auto& box : boxes_) {
        if (box->colors().empty())
            continue;
        const std::uint32_t c = box->meanColor();
        palette.colors.emplace_back(
            ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u);
    }
}
