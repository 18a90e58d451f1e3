/*
 * Maps images onto a given palette by plain reference rules. Each palette colour goes into an
 * octree whose leaves carry its index, and Lookup answers each pixel either from a per-colour
 * cache or by a limited octree search. ditherIndexes chooses one of three paths by type: a tiled
 * threshold matrix for types 9 to 12, error spreading with one of eight weight tables for types 1
 * to 8, or the plain nearest entry otherwise; dither then wraps the indexes into a continuous,
 * 32-bit or 8-bit indexed image. feed reads an image's pixels in reverse order, and quantize hands
 * them to the quantiser chosen by method; method 0 passes the octree's leaves on to a median cut.
 */
#include "LiteralMapping.h"

#include "LiteralQuantizers.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace literal {

ColorIndexTrie::ColorIndexTrie() = default;

// Each node owns its children, so deleting the root frees the whole trie; empty slots hold null,
// which delete ignores.
ColorIndexTrie::~ColorIndexTrie()
{
    for (ColorIndexTrie* c : children_)
        delete c;
}

// Walks eight levels of three bits each, lowest bits first, so only the low 24 bits of key count:
// for key 0x00C86432 the first child is 0x32 & 7 = 2. Missing nodes are created on the way, and
// setting a key again overwrites its value.
void ColorIndexTrie::set(std::uint32_t key, int value)
{
    ColorIndexTrie* node = this;
    for (int level = 0; level < 8; ++level) {
        const int i = int((key >> (3 * level)) & 7u);
        if (!node->children_[i])
            node->children_[i] = new ColorIndexTrie();
        node = node->children_[i];
    }
    node->value_ = value;
}

// Returns -1 as soon as a level has no child, so -1 marks an absent key; as in set, the top byte
// of key is ignored.
int ColorIndexTrie::get(std::uint32_t key) const
{
    const ColorIndexTrie* node = this;
    for (int level = 0; level < 8; ++level) {
        node = node->children_[(key >> (3 * level)) & 7u];
        if (!node)
            return -1;
    }
    return node->value_;
}

// Each colour is entered three ways: as an octree leaf carrying its index, in the cache so an
// exact palette colour is answered without a search, and in colors_ keyed by index for the reverse
// lookup. For a repeated palette colour the cache keeps the later index.
void Lookup::addPaletteColor(std::uint32_t color, std::uint32_t index)
{
    Node* leaf = octree_.insertColor(color);
    leaf->payload = index;
    cache_.set(color, int(index));
    colors_.set(index, int(color));
}

// Colours are 24-bit, so they pass unchanged through the int the trie stores.
std::uint32_t Lookup::colorOfIndex(std::uint32_t index) const
{
    return std::uint32_t(colors_.get(index));
}

// A leaf is measured by its mean colour (each channel sum divided by pixelCount), and its
// Euclidean distance to c is written into best. An inner node searches every child and switches
// only to a strictly closer one, so on a tie the child that comes first in children wins.
const Lookup::Node* Lookup::nearestBelow(const Node* node, std::uint32_t c, double& best) const
{
    if (node->childCount == 0) {
        const std::uint32_t r = std::uint32_t(node->redSum / node->pixelCount) & 0xFFu;
        const std::uint32_t g = std::uint32_t(node->greenSum / node->pixelCount) & 0xFFu;
        const std::uint32_t b = std::uint32_t(node->blueSum / node->pixelCount) & 0xFFu;
        const double dg = double(int((c >> 8) & 0xFFu) - int(g)),
                     dr = double(int((c >> 16) & 0xFFu) - int(r)),
                     db = double(int(c & 0xFFu) - int(b));
        best = std::sqrt(dg * dg + dr * dr + db * db);
        return node;
    }
    const Node* found = nullptr;
    for (const Node* child : node->children) {
        if (!child)
            continue;
        double d;
        const Node* n = nearestBelow(child, c, d);
        // found is tested before best, so best is read only after it has been set.
        if (n && (!found || d < best)) {
            found = n;
            best = d;
        }
    }
    return found;
}

// Follows c's own child path one level at a time and returns the leaf reached at level 8. When the
// path breaks, nullptr travels upward; one unit of budget lets it pass one more level, and the
// level after that searches its whole subtree. For example, with budget 1 and no child at level 5,
// level 4 spends the budget and level 3 runs nearestBelow. The root never passes nullptr on, so
// searching from the root is the last fallback.
const Lookup::Node* Lookup::descend(const Node* node, int level, std::uint32_t c, int& budget) const
{
    if (level == 8)
        return node;
    const Node* child = node->children[QA_Octree<unsigned int>::childIndex(c, level)];
    if (child) {
        const Node* leaf = descend(child, level + 1, c, budget);
        if (leaf)
            return leaf;
        if (budget > 0 && level != 0) {
            --budget;
            return nullptr;
        }
        double d;
        return nearestBelow(node, c, d);
    }
    if (level == 0) {
        double d;
        return nearestBelow(node, c, d);
    }
    return nullptr;
}

// Each colour is searched only once; the result, exact or approximate, is cached, so later pixels
// of the same colour reuse it.
std::uint32_t Lookup::nearestIndex(std::uint32_t c)
{
    const int cached = cache_.get(c);
    if (cached != -1)
        return std::uint32_t(cached);
    // Allows one level of backing off for each uncached lookup.
    int budget = 1;
    const Node* leaf = descend(octree_.root(), 0, c, budget);
    const std::uint32_t index = leaf->payload;
    cache_.set(c, int(index));
    return index;
}

std::vector<std::uint32_t> ditherIndexes(
    const HMImage& image, const Palette<unsigned int>& palette, int type)
{
    Lookup lookup;
    // Palette channels are 16-bit with the value in the high byte; shifting each down by 8 gives
    // the 0x00RRGGBB key, and the entry's position in the palette becomes its index.
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        const RGBAColor<unsigned int>& c = palette.colors[i];
        lookup.addPaletteColor(
            ((c.r >> 8) << 16) | ((c.g >> 8) << 8) | (c.b >> 8), std::uint32_t(i));
    }
    // Converting to ARGB32 lets every source format be read as one QRgb per pixel.
    QImage src = image.getQImage()->convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    auto pixel
        = [&src](int x, int y) { return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x]; };
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));

    // Types 9 to 12 use a threshold matrix of width 2, 3, 4 or 8, tiled over the image by x and y
    // modulo that width.
    if (type >= 9 && type <= 12) {
        static const int m2[] = {0, 2, 3, 1};
        static const int m3[] = {0, 7, 3, 6, 5, 2, 4, 1, 8};
        static const int m4[] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        static const int m8[]
            = {0, 48, 12, 60, 3, 51, 15, 63, 32, 16, 44, 28, 35, 19, 47, 31, 8, 56, 4, 52, 11, 59,
                7, 55, 40, 24, 36, 20, 43, 27, 39, 23, 2, 50, 14, 62, 1, 49, 13, 61, 34, 18, 46, 30,
                33, 17, 45, 29, 10, 58, 6, 54, 9, 57, 5, 53, 42, 26, 38, 22, 41, 25, 37, 21};
        const int* m = type == 9 ? m2 : type == 10 ? m3 : type == 11 ? m4 : m8;
        const int mw = type == 9 ? 2 : type == 10 ? 3 : type == 11 ? 4 : 8;
        const int N = mw * mw;
        // The threshold shrinks as the palette grows: s is the square root of the palette size, at
        // least 2. With 256 entries s = 16, and for width 4 (N = 16) the matrix value 0 gives (0 -
        // 7.5) / 16 * 255 / 16 ≈ -7.47.
        const float s = float(std::max(2.0, std::sqrt(double(palette.colors.size()))));
        std::vector<float> t(static_cast<std::size_t>(N));
        // Centred on zero: the matrix values 0..N-1 less their mean.
        for (int i = 0; i < N; ++i)
            t[i] = float((double(m[i]) - double(N - 1) / 2.0) / double(N) * 255.0 / double(s));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float th = t[(y % mw) * mw + (x % mw)];
                const std::uint32_t p = pixel(x, y);
                std::uint32_t v[3];
                for (int ch = 0; ch < 3; ++ch) {
                    // Channel 0 shifts by 16 (red), channel 1 by 8 (green) and channel 2 by 0
                    // (blue); the sum is clamped to 0..255 and then truncated by int().
                    float f = float((p >> (16 - 8 * ch)) & 0xFFu) + th;
                    if (f < 0)
                        f = 0;
                    else if (!(f < 255))
                        f = 255;
                    v[ch] = std::uint32_t(int(f));
                }
                out[std::size_t(y) * w + x]
                    = lookup.nearestIndex((v[0] << 16) | (v[1] << 8) | v[2]);
            }
        return out;
    }
    // Types 1 to 8 spread each pixel's error with kernels[type - 1], whose weights are stored w by
    // h, row by row. div is the divisor itself, or, when shift is set, a power of two (div 4 gives
    // 16).
    if (type >= 1 && type <= 8) {
        struct K {
            int w, h, div;
            bool shift;
            std::vector<int> k;
        };
        static const K kernels[] = {
            {3, 2, 4, true, {0, 0, 7, 3, 5, 1}},
            {5, 2, 5, true, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2}},
            {5, 3, 48, false, {0, 0, 0, 7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1}},
            {5, 3, 42, false, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1}},
            {5, 3, 5, true, {0, 0, 0, 5, 3, 2, 4, 5, 4, 2, 0, 2, 3, 2, 0}},
            {5, 2, 4, true, {0, 0, 0, 4, 3, 1, 2, 3, 2, 1}},
            {3, 2, 2, true, {0, 0, 2, 1, 1, 0}},
            {4, 3, 3, true, {0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}},
        };
        const K& k = kernels[type - 1];
        // The top row's first non-zero weight sits one column right of the current pixel, so
        // origin is that column minus 1; with the first weight at column 2, kernel column 0 lands
        // on x - 1.
        int origin = 0;
        for (int x = 0; x < k.w; ++x)
            if (k.k[x]) {
                origin = x - 1;
                break;
            }
        // Holds the error carried into each pixel per channel; it is added to the pixel's own
        // colour before the lookup.
        std::vector<int> acc(std::size_t(w) * h * 3, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = pixel(x, y);
                int* a = &acc[(std::size_t(y) * w + x) * 3];
                const int v[3] = {int((p >> 16) & 0xFFu) + a[0], int((p >> 8) & 0xFFu) + a[1],
                    int(p & 0xFFu) + a[2]};
                auto clamp = [](int c) { return std::uint32_t(std::min(255, std::max(0, c))); };
                const std::uint32_t idx
                    = lookup.nearestIndex((clamp(v[0]) << 16) | (clamp(v[1]) << 8) | clamp(v[2]));
                out[std::size_t(y) * w + x] = idx;
                // The error of the colour looked up, held to 0..255.
                const std::uint32_t q = lookup.colorOfIndex(idx);
                const int e[3] = {int(clamp(v[0])) - int((q >> 16) & 0xFFu),
                    int(clamp(v[1])) - int((q >> 8) & 0xFFu), int(clamp(v[2])) - int(q & 0xFFu)};
                // Taken in order, the taps' running sums of weights S give the
                // rounded parts r(S) = |e| * S / D rounded to nearest (halves
                // up); each tap's share is r(S) less the part before it, with
                // the error's sign.
                const double D = k.shift ? double(1 << k.div) : double(k.div);
                // 15 taps per channel cover the largest kernel, which is 5 by 3.
                int d[15][3] = {};
                for (int ch = 0; ch < 3; ++ch) {
                    const int m = std::abs(e[ch]);
                    int S = 0;
                    long before = 0;
                    for (int i = 0; i < k.w * k.h; ++i) {
                        if (!k.k[i])
                            continue;
                        S += k.k[i];
                        // Worked example: |e| = 10, D = 16, weights 7 then 9. S = 7 gives
                        // floor(4.375 + 0.5) = 4, and S = 16 gives 10, so the shares are 4 and 6.
                        // They add up to the whole error whenever the weights sum to D.
                        const long upTo = std::lround(std::floor(m * S / D + 0.5));
                        // Applying the sign after rounding makes a negative error spread as the
                        // exact mirror of a positive one.
                        d[i][ch] = int(e[ch] < 0 ? before - upTo : upTo - before);
                        before = upTo;
                    }
                }
                for (int j = 0; j < k.h; ++j)
                    for (int col = 0; col < k.w; ++col) {
                        const int W = k.k[j * k.w + col];
                        // Kernel columns are placed relative to origin, so xx can fall to the left
                        // of x.
                        const int yy = y + j, xx = x + col - origin;
                        // Taps outside the image are skipped, and their share of the error is
                        // lost.
                        if (!W || yy >= h || xx < 0 || xx >= w)
                            continue;
                        int* t = &acc[(std::size_t(yy) * w + xx) * 3];
                        for (int ch = 0; ch < 3; ++ch)
                            t[ch] = std::min(255, std::max(-255, t[ch] + d[j * k.w + col][ch]));
                    }
            }
        return out;
    }
    // Any other type maps each pixel to its nearest entry, with the top byte removed before the
    // lookup.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[std::size_t(y) * w + x] = lookup.nearestIndex(pixel(x, y) & 0xFFFFFFu);
    return out;
}

// The returned image is allocated with new and belongs to the caller.
HMImage* dither(const HMImage& image, const Palette<unsigned int>& palette, int format, int type)
{
    const std::vector<std::uint32_t> idx = ditherIndexes(image, palette, type);
    const std::int64_t w = image.getWidth(), h = image.getHeight();
    const std::size_t n = palette.colors.size();
    // Continuous output stores index * 65535 / n as a float; for example, index 1 of 4 entries
    // gives 16383.75.
    if (format == HMImage::MODE_CONTINUOUS) {
        float* data = new float[idx.size()];
        for (std::size_t i = 0; i < idx.size(); ++i)
            data[i] = float(double(float(idx[i])) * 65535.0 / double(float(n)));
        return new HMImage(w, h, HMImage::MODE_CONTINUOUS, data, palette);
    }
    unsigned int* data = new unsigned int[idx.size()];
    std::copy(idx.begin(), idx.end(), data);
    auto* img32 = new HMImage(w, h, HMImage::MODE_INDEXED_32BIT, data, palette);
    // More than 256 entries cannot fit an 8-bit table, so the 32-bit index image is returned as it
    // is.
    if (n > 256)
        return img32;
    // The 32-bit image is converted through its QImage into an 8-bit indexed one, with the palette
    // as the colour table; the 32-bit image is then freed and only the converted copy is kept.
    QImage* conv = new QImage(img32->getQImage()->convertToFormat(
        QImage::Format_Indexed8, paletteToColorTable(palette), Qt::AvoidDither));
    delete img32;
    return new HMImage(conv);
}

// ---- the framework
std::vector<std::uint32_t> feed(const HMImage& image)
{
    std::vector<std::uint32_t> out;
    const QImage* q = image.getQImage();
    if (image.getMode() == HMImage::MODE_NONE || !q)
        return out;
    const std::int64_t w = image.getWidth(), h = image.getHeight();
    if (image.getMode() == HMImage::MODE_INDEXED_8BIT) {
        Palette<unsigned int> p;
        image.getPalette(p);
        for (std::int64_t y = h - 1; y >= 0; --y) {
            const uchar* row = q->constScanLine(int(y));
            for (std::int64_t x = w - 1; x >= 0; --x) {
                // 8-bit indexes are looked up in the image's palette; an index past its end gives
                // black.
                const std::size_t i = row[x];
                if (i < p.colors.size()) {
                    const RGBAColor<unsigned int>& c = p.colors[i];
                    out.push_back(((c.r >> 8) << 16) | ((c.g >> 8) << 8) | (c.b >> 8));
                } else {
                    out.push_back(0);
                }
            }
        }
        return out;
    }
    for (std::int64_t y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(q->constScanLine(int(y)));
        for (std::int64_t x = w - 1; x >= 0; --x)
            out.push_back(row[x]);
    }
    return out;
}

Palette<unsigned int> quantize(const HMImage& image, int count, int method)
{
    Palette<unsigned int> result;
    const std::vector<std::uint32_t> colors = feed(image);
    std::unique_ptr<QuantizationAlgorithm> algo;
    // Method numbers: 0 and 4 build an octree, 1 popularity, 2 Wu sized for every pixel, 3
    // distinct HSB, 5 NeuQuant with count neurons, 6 uniform. Any other number returns an empty
    // palette, but only after the pixels have already been read.
    switch (method) {
    case 0:
    case 4:
        algo = std::make_unique<QA_Octree<char>>();
        break;
    case 1:
        algo = std::make_unique<Popularity>();
        break;
    case 2:
        algo = std::make_unique<Wu>(std::size_t(image.getWidth() * image.getHeight()));
        break;
    case 3:
        algo = std::make_unique<DistinctHSB>();
        break;
    case 5:
        algo = std::make_unique<NQuant>(count);
        break;
    case 6:
        algo = std::make_unique<Uniform>();
        break;
    default:
        return result;
    }
    for (std::uint32_t c : colors)
        algo->addColor(c);
    // Method 0 does not reduce the octree itself; it passes the leaves, with their counts, to a
    // median cut. The cast holds because only methods 0 and 4 create a QA_Octree<char>.
    if (method == 0) {
        MedianCut cut(octreeLeavesToWeightedColors(static_cast<QA_Octree<char>&>(*algo)));
        cut.reduce(count);
        cut.getPalette(result);
    } else {
        // Every method other than 0 reduces and reports its own palette.
        algo->reduce(count);
        algo->getPalette(result);
    }
    return result;
}

} // namespace literal
