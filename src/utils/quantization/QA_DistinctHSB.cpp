#include "QA_DistinctHSB.h"

#include "utils/color/RGBAColor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

DistinctHSBEntry::DistinctHSBEntry(std::uint32_t c, std::uint64_t n) : color(c), count(n)
{
    const HSVAColor<double> hsv(RGBAColor<unsigned int>(
        ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u));
    hue = hsv.h * 5000000.0;
    saturation = hsv.s * 5000000.0;
    value = hsv.v * 5000000.0;
}

QA_DistinctHSB::QA_DistinctHSB() = default;

QA_DistinctHSB::~QA_DistinctHSB() = default;

void* QA_DistinctHSB::addColor(unsigned int color)
{
    addColors(&color, 1);
    return nullptr;
}

void QA_DistinctHSB::addColors(const std::uint32_t* colors, std::size_t count)
{
    if (count == 0)
        return;
    if (!flat_) {
        flat_ = std::make_unique<SparseTable>();
        topByte_ = colors[0] >> 24;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = colors[i];
        if ((v >> 24) == topByte_)
            ++flat_->at(v & 0xFFFFFFu);
        else
            ++others_[v];
    }
}

std::vector<DistinctHSBEntry> QA_DistinctHSB::entries() const
{
    std::vector<std::uint32_t> other;
    other.reserve(others_.size());
    for (const auto& kv : others_)
        other.push_back(kv.first);
    std::sort(other.begin(), other.end());

    std::vector<DistinctHSBEntry> list;
    auto o = other.begin();
    while (o != other.end() && (*o >> 24) < topByte_) {
        list.emplace_back(*o, others_.at(*o));
        ++o;
    }
    if (flat_)
        flat_->forEach([this, &list](std::uint32_t c, std::uint32_t n) {
            list.emplace_back((topByte_ << 24) | c, n);
        });
    for (; o != other.end(); ++o)
        list.emplace_back(*o, others_.at(*o));
    return list;
}

void QA_DistinctHSB::getPalette(Palette<unsigned int>& palette)
{
    if (wanted_ < 1)
        return;
    const std::size_t n = static_cast<std::size_t>(wanted_);
    auto append = [&palette](std::uint32_t c) {
        palette.colors.emplace_back(
            ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u);
    };
    std::vector<DistinctHSBEntry> list = entries();

    if (!list.empty() && list.size() >= n) {
        std::size_t top = 0;
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i].count > list[top].count)
                top = i;
        append(list[top].color);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(top));

        for (std::size_t k = 1; k < list.size(); ++k) {
            const std::size_t j = static_cast<std::size_t>(std::rand()) % (k + 1);
            if (j != k)
                std::swap(list[k], list[j]);
        }

        // Each step narrows the list to one representative per distinct
        // component value, as long as that still leaves more than n colours;
        // value wins over saturation, saturation over hue.
        double DistinctHSBEntry::*const components[3]
            = {&DistinctHSBEntry::hue, &DistinctHSBEntry::saturation, &DistinctHSBEntry::value};
        bool enabled[3] = {true, true, true};
        std::vector<std::size_t> order;
        for (;;) {
            int chosen = -1;
            std::vector<DistinctHSBEntry> candidate;
            for (int c = 0; c < 3; ++c) {
                if (!enabled[c])
                    continue;
                const auto member = components[c];
                order.resize(list.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                std::stable_sort(
                    order.begin(), order.end(), [&list, member](std::size_t a, std::size_t b) {
                        return list[a].*member < list[b].*member;
                    });
                std::vector<DistinctHSBEntry> distinct;
                for (std::size_t i : order)
                    if (distinct.empty() || distinct.back().*member != list[i].*member)
                        distinct.push_back(list[i]);
                if (distinct.size() > n) {
                    candidate.swap(distinct);
                    chosen = c;
                }
            }
            if (chosen < 0)
                break;
            list.swap(candidate);
            enabled[chosen] = false;
            if (!enabled[0] && !enabled[1] && !enabled[2])
                break;
        }
    }

    std::stable_sort(list.begin(), list.end(),
        [](const DistinctHSBEntry& a, const DistinctHSBEntry& b) { return a.count > b.count; });
    for (const DistinctHSBEntry& e : list) {
        if (palette.colors.size() >= n)
            break;
        append(e.color);
    }
}
