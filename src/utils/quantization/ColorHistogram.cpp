#include "utils/quantization/ColorHistogram.h"

#include "utils/image/LargeMemory.h"

#include <array>

SparseTable::SparseTable()
    : entries_(
        static_cast<std::uint32_t*>(LargeMemory::allocateZeroed(Size * sizeof(std::uint32_t))))
{ }

SparseTable::~SparseTable() { LargeMemory::release(entries_, Size * sizeof(std::uint32_t)); }

std::size_t SparseTable::countNonZero() const
{
    std::size_t count = 0;
    for (std::uint32_t block = 0; block < Blocks; ++block) {
        if (!blockTouched(block))
            continue;
        // Without a branch per entry, so the loop runs in vector registers.
        const std::uint32_t* e = entries_ + (std::size_t(block) << BlockBits);
        std::uint32_t inBlock = 0;
        for (std::uint32_t i = 0; i < (1u << BlockBits); ++i)
            inBlock += e[i] != 0;
        count += inBlock;
    }
    return count;
}

void ColorHistogram::add(const std::uint32_t* colors, std::size_t count)
{
    // The keys of a chunk of pixels are worked out first, so that the entry
    // of a colour a little ahead can be fetched early: on an image of
    // millions of colours nearly every entry is a cache miss, and the misses
    // then overlap instead of coming one after the other. Runs of one colour
    // are common in images; each is counted in one step.
    constexpr std::size_t Chunk = 256, Ahead = 16;
    std::uint32_t keys[Chunk];
    for (std::size_t start = 0; start < count; start += Chunk) {
        const std::size_t n = count - start < Chunk ? count - start : Chunk;
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = ColorKey::fromColor(colors[start + i]);
        std::size_t i = 0;
        while (i < n) {
            if (i + Ahead < n)
                table_.prefetch(keys[i + Ahead]);
            const std::uint32_t key = keys[i];
            std::size_t j = i + 1;
            while (j < n && keys[j] == key)
                ++j;
            table_.at(key) += static_cast<std::uint32_t>(j - i);
            i = j;
        }
    }
    total_ += count;
}

namespace {

// The low three bits of red, green and blue of the 512 keys of a depth-5
// node, and the sum of their squares; the node's own bits are added apart.
struct LowBits {
    std::array<std::uint32_t, 512> r {}, g {}, b {}, squares {};
};

constexpr LowBits makeLowBits()
{
    LowBits t {};
    for (std::uint32_t k = 0; k < 512; ++k) {
        const std::uint32_t c = ColorKey::detail::compact[k];
        t.r[k] = (c >> 16) & 0xFu;
        t.g[k] = (c >> 8) & 0xFu;
        t.b[k] = c & 0xFu;
        t.squares[k] = t.r[k] * t.r[k] + t.g[k] * t.g[k] + t.b[k] * t.b[k];
    }
    return t;
}

constexpr LowBits lowBits = makeLowBits();

} // namespace

ColorHistogram::RunSums ColorHistogram::sums(std::uint32_t begin, std::uint32_t length) const
{
    RunSums s;
    if (length == 0 || length > 512 || (length & (length - 1)) != 0 || (begin & (length - 1)) != 0
        || begin >= Size)
        return s;
    const std::uint32_t* e = table_.data() + begin;
    // Every key of the run is the run's first key with its low bits: its
    // channels are the first key's channels plus those of the low bits.
    std::uint64_t w = 0, lr = 0, lg = 0, lb = 0, lq = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint64_t c = e[i];
        w += c;
        lr += c * lowBits.r[i];
        lg += c * lowBits.g[i];
        lb += c * lowBits.b[i];
        lq += c * lowBits.squares[i];
    }
    const std::uint32_t base = ColorKey::toColor(begin);
    const std::uint64_t hr = (base >> 16) & 0xFFu, hg = (base >> 8) & 0xFFu, hb = base & 0xFFu;
    s.pixels = w;
    s.red = hr * w + lr;
    s.green = hg * w + lg;
    s.blue = hb * w + lb;
    // (h + l)^2 = h^2 + 2hl + l^2, per channel.
    s.squares = (hr * hr + hg * hg + hb * hb) * w + 2 * (hr * lr + hg * lg + hb * lb) + lq;
    return s;
}
