#pragma once
#include "utils/image/ColorKey.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Finds the palette index for a colour: exact palette colours directly, any
// other colour through an approximate octree search, whose answers are kept.
//
// The search follows the colour's path through the octree of the palette
// colours. Where that path leaves the palette's paths, at a node of depth d,
// the leaves below the node's ancestor at depth max(0, d - 2) are searched and
// the nearest (smallest Euclidean distance, the first in octree order on
// ties) wins. This bounds the cost of a search and makes the answer
// approximate: a colour can map to an entry that is not the nearest.
//
// The octree's leaves are kept as one list in octree-key order (ColorKey), in
// which every subtree is a contiguous range.
//
// Every answer is kept in a table of all 2^24 colours (32 MiB at most while
// every index is below 32,751, whose entries are 16 bits wide, else 64 MiB),
// indexed by the colour's octree key, so that near colours share cache lines
// and pages. Answers can also be kept per block of 4x4x4 colours (the
// octree's level 6; setAnswersByBlocks): a block holding no palette colour
// often gets one answer for all its colours, since their paths leave the
// palette's paths at the same depth, so they are searched among the same
// leaves, and one leaf can be the nearest to every one. A block whose colours
// differ keeps its eight sub-blocks of 2x2x2 colours the same way, and only
// the colours of a sub-block whose colours differ go to the big table. The
// blocks' table is 512 KiB and that of the sub-blocks 4 MiB (twice that for
// 32-bit entries), so error diffusion, which makes a new colour for nearly
// every pixel, mostly reads memory the processor holds close instead of
// making a trip to memory for most pixels.
//
// A search's range of leaves only depends on the colour's octree cell of 8x8x8
// colours and the depth it reaches, so for each such cell and range the leaves
// that can be nearest to some colour of the cell are worked out once (a leaf
// that is farther than the leaf with the nearest farthest point of the cell
// from every colour of the cell never wins there), and the searches of its
// colours measure only those, with the same answers. At most 64 candidates
// are kept for a cell and range; beyond that the range is measured whole.
// Colours far from every palette colour reach only the first levels, whose
// ranges are a large part of the palette: there the leaves are first narrowed
// the same way per region of 32x32x32 colours, and its cells choose among
// those.
//
// Colours are 0x??RRGGBB; the top byte is ignored. Not for use from two
// threads at once: nearestIndex keeps its answers.
class OctreePaletteLookup {
public:
    OctreePaletteLookup();
    ~OctreePaletteLookup();
    OctreePaletteLookup(const OctreePaletteLookup&) = delete;
    OctreePaletteLookup& operator=(const OctreePaletteLookup&) = delete;

    // Adds palette entry `index`. When two entries share a colour, the later
    // one is the answer for it.
    void addPaletteColor(std::uint32_t color, std::uint32_t index);
    // The colour of an index added (low 24 bits of the index), 0xFFFFFFFF for
    // an index never added.
    std::uint32_t colorOfIndex(std::uint32_t index) const
    {
        const std::uint32_t slot = index & 0xFFFFFFu;
        return slot < colorTable_.size() ? colorTable_[slot] : 0xFFFFFFFFu;
    }
    // The palette index for a colour; 0 while the lookup is empty.
    std::uint32_t nearestIndex(std::uint32_t color)
    {
        color &= 0xFFFFFFu;
        if (blocks_) {
            const std::uint32_t key = ColorKey::fromColor(color);
            return narrow_ ? knownOrSearched<std::int16_t>(color, key)
                           : knownOrSearched<std::uint32_t>(color, key);
        }
        return search(color, ColorKey::fromColor(color));
    }

    bool empty() const { return leafKeys_.empty() && pending_.empty(); }

    // Whether answers are looked for per block first (see above; off at
    // first). The answers are the same either way. Blocks suit a caller whose
    // every question waits on the answer before (error diffusion): most are
    // answered from the small tables. Independent questions (a picture's own
    // colours) are answered faster colour by colour, where the processor
    // overlaps the trips to memory of many questions, unless the picture
    // holds millions of different colours: then each colour is asked once,
    // its answer is never read again, and one block answers dozens of them.
    // So a lookup turns blocks on by itself once DenseColors colours were
    // searched since the palette last changed (a photograph has some
    // hundred thousand).
    void setAnswersByBlocks(bool byBlocks) { byBlocks_ = byBlocks; }
    bool answersByBlocks() const { return byBlocks_; }
    static constexpr std::size_t DenseColors = std::size_t(1) << 20;

private:
    // Blocks of 4x4x4 colours (2^6 keys) and sub-blocks of 2x2x2 colours
    // (2^3 keys). Entries of blocks_ and subBlocks_: 0 = not worked out, 1 +
    // the answer of every colour of the block, or else their colours differ:
    // MixedAt + level where the block holds no palette colour, so that every
    // colour of it is searched at that level of its cell (see cellLevel) and
    // its sub-blocks and colours skip finding their depth; Mixed where it
    // holds one. Entries of colorAnswers_: 0 or 1 + the answer.
    static constexpr int BlockKeyBits = 6, SubBlockKeyBits = 3;
    static constexpr std::uint32_t MixedAt = 0xFFFFFFF0u, Mixed = 0xFFFFFFFFu;
    // While every index of the palette is below NarrowLimit, the tables'
    // entries are 16 bits wide (narrow_): half the memory, so that more of
    // the entries a photograph's error diffusion reaches stay close to the
    // processor. A 16-bit entry is read sign-extended, so that its top
    // sixteen values are MixedAt to Mixed; the others stay below NarrowLimit.
    static constexpr std::uint32_t NarrowLimit = 0x7FF0u - 1;
    // A block's entry for the index all its colours are answered with, or 0
    // for an index too large to be kept so (its colours are then searched
    // one by one, with the same answer).
    static std::uint32_t blockEntry(std::uint32_t index)
    {
        return index < MixedAt - 1 ? index + 1 : 0;
    }
    // Entry i of a table, as 32 bits, and setting it.
    std::uint32_t entry(const void* table, std::size_t i) const
    {
        return narrow_ ? std::uint32_t(std::int32_t(static_cast<const std::int16_t*>(table)[i]))
                       : static_cast<const std::uint32_t*>(table)[i];
    }
    void setEntry(void* table, std::size_t i, std::uint32_t value)
    {
        if (narrow_)
            static_cast<std::int16_t*>(table)[i] = std::int16_t(std::int32_t(value));
        else
            static_cast<std::uint32_t*>(table)[i] = value;
    }
    // nearestIndex with tables of entries of type T. The three tables are
    // indexed by the key alone, so the processor can fetch the next level
    // while it tests the one before.
    template <class T> std::uint32_t knownOrSearched(std::uint32_t color, std::uint32_t key)
    {
        if (byBlocks_) {
            const std::uint32_t block
                = std::uint32_t(static_cast<const T*>(blocks_)[key >> BlockKeyBits]);
            if (block - 1 < MixedAt - 1)
                return block - 1;
            if (block >= MixedAt) {
                const std::uint32_t sub
                    = std::uint32_t(static_cast<const T*>(subBlocks_)[key >> SubBlockKeyBits]);
                if (sub - 1 < MixedAt - 1)
                    return sub - 1;
            }
        }
        const std::uint32_t known = std::uint32_t(static_cast<const T*>(colorAnswers_)[key]);
        if (known)
            return known - 1;
        return search(color, key);
    }
    struct Pending {
        std::uint32_t key, color, index;
    };
    void prepare();
    void forgetAnswers();
    // `key` is the colour's key.
    std::uint32_t search(std::uint32_t color, std::uint32_t key);
    // The nearest leaf's index by the search described above.
    std::uint32_t searchLeaves(std::uint32_t key, std::uint32_t color);
    // The sorted place of a key among the leaves, and the depth where the
    // key's path leaves the palette's paths (8: a palette colour).
    std::size_t placeOf(std::uint32_t key);
    int depthOf(std::uint32_t key, std::size_t at) const;
    // For the block of 2^keyBits keys holding `key`: its entry (above).
    std::uint32_t blockAnswer(std::uint32_t key, int keyBits);
    struct CellLevel;
    // blockEntry of the answer of every colour of the box of side + 1
    // colours from (r0, g0, b0), searched among a cell level's candidates,
    // or 0 where they differ.
    std::uint32_t sharedAnswer(const CellLevel& entry, std::int32_t r0, std::int32_t g0,
        std::int32_t b0, std::int32_t side) const;
    // The first nearest leaf of [begin, end) to the colour (r, g, b).
    std::size_t nearestLeaf(
        std::int32_t r, std::int32_t g, std::int32_t b, std::size_t begin, std::size_t end);
    // The range and candidates of the key's cell at `level` (0 to 5), worked
    // out on first use; (r, g, b) is the colour of the key.
    CellLevel& cellLevel(
        std::uint32_t key, int level, std::int32_t r, std::int32_t g, std::int32_t b);
    struct RegionLevel;
    // The candidates of the key's region of 32x32x32 colours at `level` (0 to
    // 3), whose range is [begin, end), worked out on first use.
    RegionLevel& regionLevel(std::uint32_t key, int level, std::size_t begin, std::size_t end,
        std::int32_t r, std::int32_t g, std::int32_t b);
    // Appends to `out` the leaves at(0) to at(count - 1) that can be the
    // nearest to some colour of the box of side + 1 colours from (r0, g0,
    // b0), in the order given.
    template <class At>
    void appendCandidates(std::size_t count, At at, std::int32_t r0, std::int32_t g0,
        std::int32_t b0, std::int32_t side, std::vector<std::uint32_t>& out) const;
    // The first nearest to (r, g, b) of a cell level's candidates (or range).
    std::size_t nearestCandidate(
        const CellLevel& entry, std::int32_t r, std::int32_t g, std::int32_t b);
    // The cell level of a key, once worked out.
    CellLevel& cellOf(std::uint32_t key, int level);

    std::vector<std::uint32_t> colorTable_; // index -> colour, 0xFFFFFFFF where absent
    std::vector<Pending> pending_; // entries added since the leaves were sorted
    // The octree's leaves in key order: key, colour and index (the later entry
    // of a shared colour).
    std::vector<std::uint32_t> leafKeys_;
    std::vector<std::uint32_t> leafColors_;
    std::vector<std::uint32_t> leafIndexes_;
    // The leaves' channels apart, and room for their distances, so that a
    // range of leaves is measured in straight array loops.
    std::vector<std::int32_t> leafRed_, leafGreen_, leafBlue_, distances_;
    std::vector<std::int32_t> leafSquare_; // r^2 + g^2 + b^2 of each leaf
    // Per cell and level: the range of leaves searched, and 0 while not
    // worked out, else 1 + the candidates' start in candidates_ with their
    // count, or Scan for a range measured whole (more than MaxCandidates can
    // be nearest). Per cell: 1 + the sorted place of its first key, and that
    // of the key after its last (0 while not worked out). Built on the first
    // search, emptied when the palette changes.
    struct CellLevel {
        std::uint32_t begin, end, start, count;
    };
    std::vector<CellLevel> cells_;
    std::vector<std::uint32_t> cellBounds_;
    // A cell level's candidates lie together with what a search measures of
    // them, in ascending leaf position, so that a block's question reads a
    // few consecutive lines instead of the leaves' four arrays.
    struct Candidate {
        std::int32_t red, green, blue, square;
        std::uint32_t leaf;
    };
    std::vector<Candidate> candidates_;
    std::vector<std::uint32_t> scratch_; // leaf positions while a cell is worked out
    // Per region of 32x32x32 colours and level 0 to 3: 0 while not worked
    // out, else 1 + the start of its candidates in regionCandidates_ (leaf
    // positions, ascending), with their count. The cells of a region choose
    // among these instead of the level's whole range.
    struct RegionLevel {
        std::uint32_t start, count;
    };
    std::vector<RegionLevel> regions_;
    std::vector<std::uint32_t> regionCandidates_;
    // The answers kept (see above); worked out on the first search in a
    // block, emptied when the palette changes.
    // The three tables, indexed by the colour's key, lie in one mapping of
    // huge pages (LargeMemory), taken from the system only where they are
    // reached: a photograph reaches tens of megabytes of them, and their
    // first touches in 4 KiB pages would cost more than the searches.
    void* blocks_ = nullptr;
    void* subBlocks_ = nullptr;
    void* colorAnswers_ = nullptr;
    bool narrow_ = false;
    void* tables_ = nullptr;
    bool searched_ = false; // answers were given since the palette last changed
    std::size_t searches_ = 0; // colours searched colour by colour since then
    bool byBlocks_ = false;
};
