#include "ColorHistogram.h"

#include "utils/image/LargeMemory.h"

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
    // Runs of one colour are common in images; count them in one step.
    std::size_t i = 0;
    while (i < count) {
        const std::uint32_t c = colors[i] & 0xFFFFFFu;
        std::size_t j = i + 1;
        while (j < count && (colors[j] & 0xFFFFFFu) == c)
            ++j;
        table_.at(ColorKey::fromColor(c)) += static_cast<std::uint32_t>(j - i);
        i = j;
    }
    total_ += count;
}
