/*
 * Exports sample palettes through each format that can be both read and written, imports them
 * again, and then does the same through a second format. The checks confirm that the colour count,
 * the channels to the precision both formats keep, an opaque alpha, and the name survive.
 * through() writes each stage to a file named by its stem and the format's extension, so the
 * second format reads the output of the first. A second test sends 5000 colours through every one
 * of these formats except GIF.
 */
#include "FormatTestUtil.h"

using namespace hmtest;
using namespace palette_test;

namespace {

const PaletteFormat READ_WRITE[]
    = {PF_GIMP, PF_ADOBE, PF_FRACTINT, PF_MICROSOFT, PF_GIF, PF_HEXTEXT, PF_HEX};

// Colours with noise in the low byte, duplicates, black and the top values.
Palette16 sample(int n)
{
    Palette16 p;
    unsigned int seed = 12345;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run.
        seed = seed * 1103515245u + 12345u;
        const unsigned int r = (seed >> 3) & 0xFFFFu, g = (seed >> 11) & 0xFFFFu,
                           b = (i * 7919u) & 0xFFFFu;
        p.addColor(r, g, b, 65535);
    }
    // Palettes of at least four colours also get a duplicate, black and full white at indexes 1 to
    // 3.
    if (n >= 4) {
        p.colors[1] = p.colors[0];
        p.colors[2] = RGBAColor<unsigned int>(0, 0, 0, 65535);
        p.colors[3] = RGBAColor<unsigned int>(65535, 65535, 65535, 65535);
    }
    p.setHint(Palette16::HINT_NAME, "Round Trip");
    return p;
}

// Of these formats, only GIMP stores the name.
bool holdsName(PaletteFormat f) { return f == PF_GIMP; }

// Adobe swatches keep 16 bits; the others the high byte.
unsigned int precisionMask(PaletteFormat a, PaletteFormat b)
{
    // Only an Adobe-to-Adobe trip keeps 16 bits. Any other leg drops the low byte, so 0x12AB comes
    // back as 0x1200.
    return a == PF_ADOBE && b == PF_ADOBE ? 0xFFFFu : 0xFF00u;
}

class RoundTripTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        registerRenderOptions(options_);
        options_.setValue("cell-width", "2");
        options_.setValue("cell-height", "3");
    }
    Palette16 through(const Palette16& p, PaletteFormat f, const std::string& stem)
    {
        // Each call with the same stem overwrites the previous file.
        const std::string file = path(stem + "." + PaletteIO::getExtension(f));
        PaletteIO::exportPalette(p, file, f, options_);
        return PaletteIO::importPalette(file, f);
    }
    OptionsCont options_;
};

TEST_F(RoundTripTest, EveryFormatPairKeepsColorsAndName)
{
    for (int n : {1, 2, 17, 256}) {
        const Palette16 original = sample(n);
        for (PaletteFormat a : READ_WRITE) {
            const Palette16 first = through(original, a, "first");
            for (PaletteFormat b : READ_WRITE) {
                const Palette16 second = through(first, b, "second");
                SCOPED_TRACE("n=" + std::to_string(n) + " " + PaletteIO::getExtension(a) + " -> "
                    + PaletteIO::getExtension(b));
                ASSERT_EQ(second.colors.size(), original.colors.size());
                const unsigned int mask = precisionMask(a, b);
                for (std::size_t i = 0; i < original.colors.size(); ++i) {
                    const auto& o = original.colors[i];
                    const auto& s = second.colors[i];
                    ASSERT_EQ(s.r, o.r & mask) << i;
                    ASSERT_EQ(s.g, o.g & mask) << i;
                    ASSERT_EQ(s.b, o.b & mask) << i;
                    ASSERT_EQ(s.a, 65535u) << i;
                }
                // A format without a stored name yields the file stem as the name. The expected
                // name is "second" when b stores none, "first" when only b does, and the original
                // name when both do.
                const std::string name
                    = holdsName(b) ? (holdsName(a) ? "Round Trip" : "first") : "second";
                EXPECT_EQ(second.getHint(Palette16::HINT_NAME), name);
            }
        }
    }
}

TEST_F(RoundTripTest, LargePalettesKeepEveryColorWhereTheFormatAllows)
{
    // Beyond the 256 cells of the GIF writer.
    const Palette16 original = sample(5000);
    // GIF is left out because its writer holds only 256 cells.
    for (PaletteFormat f : {PF_GIMP, PF_ADOBE, PF_FRACTINT, PF_MICROSOFT, PF_HEXTEXT, PF_HEX}) {
        const Palette16 back = through(original, f, "big");
        ASSERT_EQ(back.colors.size(), original.colors.size()) << f;
        const unsigned int mask = f == PF_ADOBE ? 0xFFFFu : 0xFF00u;
        for (std::size_t i = 0; i < original.colors.size(); ++i)
            ASSERT_EQ(back.colors[i],
                RGBAColor<unsigned int>(original.colors[i].r & mask, original.colors[i].g & mask,
                    original.colors[i].b & mask, 65535))
                << f << " " << i;
    }
}

} // namespace
