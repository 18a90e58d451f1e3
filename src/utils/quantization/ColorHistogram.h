#pragma once
#include "utils/image/ColorKey.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A table with one 32-bit entry per 24-bit value, for counting colours. The
// entries live in 64 MiB of zeroed memory (LargeMemory) that the system hands
// out as it is written, and a bitmap tells which blocks of 512 entries were
// ever written, so that walking the table skips what was never touched.
class SparseTable {
public:
    static constexpr std::uint32_t Size = 1u << 24;
    static constexpr int BlockBits = 9;
    static constexpr std::uint32_t Blocks = Size >> BlockBits;

    SparseTable();
    ~SparseTable();
    SparseTable(const SparseTable&) = delete;
    SparseTable& operator=(const SparseTable&) = delete;

    std::uint32_t& at(std::uint32_t i)
    {
        touched_[i >> (BlockBits + 6)] |= std::uint64_t(1) << ((i >> BlockBits) & 63u);
        return entries_[i];
    }
    std::uint32_t get(std::uint32_t i) const { return entries_[i]; }
    // Asks for entry i to be brought into the cache ahead of its use.
    void prefetch(std::uint32_t i) const { __builtin_prefetch(entries_ + i, 1); }
    const std::uint32_t* data() const { return entries_; }

    bool blockTouched(std::uint32_t block) const
    {
        return (touched_[block >> 6] >> (block & 63u)) & 1u;
    }
    // Whether any of the blocks [first, first + count) was written; count is
    // a power of two and first a multiple of it.
    bool anyBlockTouched(std::uint32_t first, std::uint32_t count) const
    {
        if (count < 64)
            return (touched_[first >> 6] >> (first & 63u)) & ((std::uint64_t(1) << count) - 1u);
        for (std::uint32_t w = first >> 6; w < (first + count) >> 6; ++w)
            if (touched_[w])
                return true;
        return false;
    }

    // Calls f(index, value) for each non-zero entry in [begin, end), in order.
    template <class F> void forEachIn(std::uint32_t begin, std::uint32_t end, F f) const
    {
        std::uint32_t i = begin;
        while (i < end) {
            const std::uint32_t block = i >> BlockBits;
            const std::uint32_t blockEnd = (block + 1) << BlockBits;
            const std::uint32_t stop = blockEnd < end ? blockEnd : end;
            if (blockTouched(block))
                for (; i < stop; ++i)
                    if (entries_[i])
                        f(i, entries_[i]);
            i = stop;
        }
    }
    template <class F> void forEach(F f) const { forEachIn(0, Size, f); }

    // The number of non-zero entries.
    std::size_t countNonZero() const;

private:
    std::uint32_t* entries_;
    std::array<std::uint64_t, Blocks / 64> touched_ {};
};

// How often each 24-bit colour occurs, indexed by the octree key (ColorKey).
// Walking it in index order lists the distinct colours in the octree's order;
// a Wu cell (5 bits a channel) is a run of 512 entries, a popularity bucket
// (6 bits a channel) a run of 64. Counts are 32-bit: one image holds fewer
// than 2^32 pixels (a Qt image stays below 2^31 bytes).
class ColorHistogram {
public:
    static constexpr std::uint32_t Size = SparseTable::Size;

    void add(std::uint32_t color)
    {
        ++table_.at(ColorKey::fromColor(color));
        ++total_;
    }
    void add(std::uint32_t color, std::uint64_t count)
    {
        table_.at(ColorKey::fromColor(color)) += static_cast<std::uint32_t>(count);
        total_ += count;
    }
    void add(const std::uint32_t* colors, std::size_t count);

    std::uint32_t count(std::uint32_t key) const { return table_.get(key); }
    std::uint64_t total() const { return total_; }
    // The number of distinct colours.
    std::size_t distinct() const { return table_.countNonZero(); }
    const SparseTable& table() const { return table_; }

    // Calls f(key, count) for each colour that occurs, in ascending key order.
    template <class F> void forEach(F f) const { table_.forEach(f); }
    // The same over the keys [begin, end).
    template <class F> void forEachIn(std::uint32_t begin, std::uint32_t end, F f) const
    {
        table_.forEachIn(begin, end, f);
    }

    // The pixels and the sums of their channels (and of their channels'
    // squares) over the keys [begin, begin + length), where length is a power
    // of two up to 512 and begin a multiple of it (an octree node of depth 5
    // to 8 is such a run); all zero for any other run. Exact 64-bit sums,
    // read without a branch per colour, for the walks over every node of a
    // level on images of millions of colours.
    struct RunSums {
        std::uint64_t pixels = 0, red = 0, green = 0, blue = 0, squares = 0;
    };
    RunSums sums(std::uint32_t begin, std::uint32_t length) const;

private:
    SparseTable table_;
    std::uint64_t total_ = 0;
};
