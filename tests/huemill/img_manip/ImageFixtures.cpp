/*
 * Builds the test images and the fixture palette database. RGB rows and noise images wrap freshly
 * allocated ARGB pixel arrays in HMImage, the readers copy the first row back out for each image
 * mode, and testDB parses three generated database lines once into a shared static.
 */
#include "ImageFixtures.h"

#include <QImage>

#include <cstdio>

namespace imgtest {

std::unique_ptr<HMImage> rgbRow(std::initializer_list<std::uint32_t> pixels)
{
    auto* data = new unsigned int[pixels.size()];
    std::size_t i = 0;
    // OR-ing in 0xFF000000 makes each pixel fully opaque, since callers pass only 0xRRGGBB.
    for (std::uint32_t p : pixels)
        data[i++] = 0xFF000000u | p;
    return std::make_unique<HMImage>(
        static_cast<int64_t>(pixels.size()), 1, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

std::unique_ptr<HMImage> twoPixels() { return rgbRow({0x1E3C5A, 0xFFFFFF}); }

std::unique_ptr<HMImage> noiseImage(int w, int h)
{
    const std::size_t n = std::size_t(w) * std::size_t(h);
    auto* data = new unsigned int[n];
    // The product wraps modulo 2^32 and the shift keeps its top 24 bits as 0xRRGGBB; the dialog
    // tests rely on 400 pixels giving 400 distinct colours.
    for (std::size_t i = 0; i < n; ++i)
        data[i] = 0xFF000000u | ((static_cast<unsigned>(i) * 2654435761u) >> 8);
    return std::make_unique<HMImage>(w, h, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

std::vector<int> indexes8(const HMImage& image)
{
    std::vector<int> out;
    for (int x = 0; x < image.getWidth(); ++x)
        out.push_back(image.getQImage()->pixelIndex(x, 0));
    return out;
}

std::vector<unsigned> indexes32(const HMImage& image)
{
    const unsigned* data = image.getIndexData();
    return std::vector<unsigned>(data, data + image.getWidth());
}

std::vector<float> values(const HMImage& image)
{
    const float* data = image.getContinuousData();
    return std::vector<float>(data, data + image.getWidth());
}

std::string dbLine(const std::string& name, int n)
{
    std::string line = name + ";";
    char hex[16];
    for (int i = 0; i < n; ++i) {
        // Entry i is red i, green 7i (both low byte) and blue 40 per full 256: i = 3 gives
        // "031500" and i = 256 gives "000028", so all 257 entries stay distinct.
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", i & 0xFF, (i * 7) & 0xFF, (i >> 8) * 40);
        line += hex;
    }
    return line + ";";
}

const PaletteDB& testDB()
{
    // Built on the first call and shared by every test afterwards.
    static const PaletteDB db = [] {
        PaletteDB d;
        d.loadFromText(dbLine("test/p16", 16) + "\n" + dbLine("test/p256", 256) + "\n"
            + dbLine("test/p257", 257) + "\n");
        return d;
    }();
    return db;
}

} // namespace imgtest
