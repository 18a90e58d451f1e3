#include "utils/quantization/QA_DistinctHSB.h"

#include "utils/image/LargeMemory.h"

#include "utils/color/RGBAColor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

DistinctHSBEntry::DistinctHSBEntry(std::uint32_t c, std::uint64_t n) : color(c), count(n)
{
    const HSVAColor<double> hsv(RGBAColor<unsigned int>(
        ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u));
    hue = hsv.h * 5000000.0;
    saturation = hsv.s * 5000000.0;
    value = hsv.v * 5000000.0;
}

namespace {

enum Component { Hue = 0, Saturation = 1, Value = 2 };

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

std::uint32_t largestByte(std::uint32_t c)
{
    return std::max({(c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu});
}
std::uint32_t smallestByte(std::uint32_t c)
{
    return std::min({(c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu});
}

// The value of a colour depends on its largest channel alone, its saturation
// on its largest and smallest: each is looked up in a table of the values
// DistinctHSBEntry gives, so equal components are exactly equal doubles.
class ComponentTables {
public:
    ComponentTables() : value_(256), saturation_(65536)
    {
        for (std::uint32_t m = 0; m < 256; ++m)
            value_[m] = DistinctHSBEntry(m << 16, 0).value;
        for (std::uint32_t large = 0; large < 256; ++large)
            for (std::uint32_t small = 0; small <= large; ++small)
                saturation_[(large << 8) | small]
                    = DistinctHSBEntry((large << 16) | (small << 8) | small, 0).saturation;
    }

    // A number that stands for the component of a colour: colours with the
    // same number have the same component. Below proxyCount(component).
    static std::uint32_t proxy(int component, std::uint32_t c)
    {
        return component == Value ? largestByte(c) : (largestByte(c) << 8) | smallestByte(c);
    }
    static std::size_t proxyCount(int component) { return component == Value ? 256 : 65536; }
    double ofProxy(int component, std::uint32_t proxy) const
    {
        return component == Value ? value_[proxy] : saturation_[proxy];
    }

private:
    std::vector<double> value_, saturation_;
};

double hueOf(std::uint32_t c) { return DistinctHSBEntry(c, 0).hue; }

// The values of `list` with a saturation or value not seen before in the
// list's order, in ascending order of that component.
std::vector<std::uint32_t> distinctByProxy(
    const std::vector<std::uint32_t>& list, int component, const ComponentTables& tables)
{
    std::vector<std::size_t> first(ComponentTables::proxyCount(component), None);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t& at = first[ComponentTables::proxy(component, list[i])];
        if (at == None)
            at = i;
    }
    // Proxies with equal components: the first place among them is kept.
    std::vector<std::pair<double, std::size_t>> kept;
    for (std::uint32_t p = 0; p < first.size(); ++p)
        if (first[p] != None)
            kept.emplace_back(tables.ofProxy(component, p), first[p]);
    std::sort(kept.begin(), kept.end());
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (i == 0 || kept[i].first != kept[i - 1].first)
            out.push_back(list[kept[i].second]);
    return out;
}

// The same for the hue, which depends on every channel: the values are
// spread over buckets of ascending hue ranges, keeping their order, and
// each bucket is sorted on its own.
std::vector<std::uint32_t> distinctByHue(const std::vector<std::uint32_t>& list)
{
    constexpr std::size_t Buckets = 65536;
    // The scaled hue lies in [0, 1.8e9]; the bucket grows with it.
    auto bucketOf = [](double hue) {
        const double b = hue * (double(Buckets) / 1.8e9);
        return b >= double(Buckets - 1) ? Buckets - 1 : std::size_t(b > 0 ? b : 0);
    };
    std::vector<std::uint16_t> bucket(list.size());
    std::vector<std::size_t> start(Buckets + 1, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        bucket[i] = std::uint16_t(bucketOf(hueOf(list[i])));
        ++start[bucket[i] + 1];
    }
    for (std::size_t b = 0; b < Buckets; ++b)
        start[b + 1] += start[b];
    std::vector<std::uint32_t> spread(list.size());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < list.size(); ++i)
            spread[next[bucket[i]]++] = list[i];
    }
    std::vector<std::uint16_t>().swap(bucket);

    std::vector<std::uint32_t> out;
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t b = 0; b < Buckets; ++b) {
        keys.clear();
        for (std::size_t i = start[b]; i < start[b + 1]; ++i)
            keys.emplace_back(hueOf(spread[i]), i);
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (i == 0 || keys[i].first != keys[i - 1].first)
                out.push_back(spread[keys[i].second]);
    }
    return out;
}

// The values of `list` with a component not seen before in the list's
// order (the first of each), in ascending order of that component.
std::vector<std::uint32_t> distinctBy(
    const std::vector<std::uint32_t>& list, int component, const ComponentTables& tables)
{
    return component == Hue ? distinctByHue(list) : distinctByProxy(list, component, tables);
}

} // namespace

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

std::uint64_t QA_DistinctHSB::countOf(std::uint32_t value) const
{
    if (flat_ && (value >> 24) == topByte_)
        return flat_->get(value & 0xFFFFFFu);
    const auto it = others_.find(value);
    return it == others_.end() ? 0 : it->second;
}

std::vector<std::uint32_t> QA_DistinctHSB::values() const
{
    std::vector<std::uint32_t> other;
    other.reserve(others_.size());
    for (const auto& kv : others_)
        other.push_back(kv.first);
    std::sort(other.begin(), other.end());

    std::vector<std::uint32_t> list;
    list.reserve((flat_ ? flat_->countNonZero() : 0) + other.size());
    LargeMemory::adviseHugePages(list.data(), list.capacity() * sizeof(std::uint32_t));
    auto o = other.begin();
    while (o != other.end() && (*o >> 24) < topByte_)
        list.push_back(*o++);
    if (flat_)
        flat_->forEach([this, &list](std::uint32_t c, std::uint32_t) {
            list.push_back((topByte_ << 24) | c);
        });
    list.insert(list.end(), o, other.end());
    return list;
}

std::vector<DistinctHSBEntry> QA_DistinctHSB::entries() const
{
    std::vector<DistinctHSBEntry> list;
    for (const std::uint32_t v : values())
        list.emplace_back(v, countOf(v));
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
    std::vector<std::uint32_t> list = values();

    if (!list.empty() && list.size() >= n) {
        std::size_t top = 0;
        std::uint64_t topCount = countOf(list[0]);
        for (std::size_t i = 1; i < list.size(); ++i) {
            const std::uint64_t c = countOf(list[i]);
            if (c > topCount) {
                top = i;
                topCount = c;
            }
        }
        append(list[top]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(top));

        for (std::size_t k = 1; k < list.size(); ++k) {
            const std::size_t j = static_cast<std::size_t>(std::rand()) % (k + 1);
            if (j != k)
                std::swap(list[k], list[j]);
        }

        // Each step narrows the list to one representative per distinct
        // component value, as long as that still leaves more than n colours;
        // value wins over saturation, saturation over hue. So the components
        // are tried in that order, and the first that leaves more than n
        // colours is taken.
        const ComponentTables tables;
        bool enabled[3] = {true, true, true};
        for (;;) {
            int chosen = -1;
            std::vector<std::uint32_t> candidate;
            for (int c = Value; c >= Hue; --c) {
                if (!enabled[c])
                    continue;
                candidate = distinctBy(list, c, tables);
                if (candidate.size() > n) {
                    chosen = c;
                    break;
                }
            }
            if (chosen < 0)
                break;
            list.swap(candidate);
            enabled[chosen] = false;
            if (!enabled[Hue] && !enabled[Saturation] && !enabled[Value])
                break;
        }
    }

    std::stable_sort(list.begin(), list.end(),
        [this](std::uint32_t a, std::uint32_t b) { return countOf(a) > countOf(b); });
    for (const std::uint32_t v : list) {
        if (palette.colors.size() >= n)
            break;
        append(v);
    }
}
