// Every palette computation over the real palettes of other programs: the
// shapes of the results (sizes, kept entries, permutations) must hold on data
// nobody tuned the code for.

#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "huemill/algorithms/PatternPalette.h"
#include "huemill/algorithms/PersianRaster.h"
#include "huemill/algorithms/BrightnessContrast.h"
#include "huemill/algorithms/ComponentManipulation.h"
#include "huemill/algorithms/HueSaturationValue.h"
#include "huemill/algorithms/PaletteResize.h"
#include "huemill/algorithms/SharpenBlur.h"
#include "huemill/algorithms/ShiftOrder.h"
#include "huemill/algorithms/SortColors.h"
#include "huemill/algorithms/Tint.h"
#include "utils/color/ColorModel.h"
#include "utils/common/Exceptions.h"
#include "utils/palette/PaletteIO.h"

namespace {

// Reads every file of four fixed folders, each with one format, under HM_REALDATA_DIR from the
// environment or else the build's value. Missing folders are skipped, files whose import throws
// DescribedException are dropped, and anything the readers print to stderr is captured and thrown
// away.
std::vector<Palette16> realPalettes()
{
    namespace fs = std::filesystem;
    const std::pair<const char*, PaletteFormat> folders[]
        = {{"gpl", PF_GIMP}, {"map", PF_FRACTINT}, {"aco", PF_ADOBE}, {"riff", PF_MICROSOFT}};
    const char* override = std::getenv("HM_REALDATA_DIR");
    const fs::path root = override ? override : HM_REALDATA_DIR;
    std::vector<Palette16> out;
    ::testing::internal::CaptureStderr(); // range warnings of some maps
    for (const auto& [folder, format] : folders) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir))
            continue;
        // Directory order is unspecified, so the palettes' order can vary; nothing below depends
        // on it.
        for (const auto& entry : fs::directory_iterator(dir)) {
            try {
                out.push_back(PaletteIO::importPalette(entry.path().string(), format));
            } catch (const DescribedException&) {
                // Files that are meant to fail are the readers' tests.
            }
        }
    }
    ::testing::internal::GetCapturedStderr();
    return out;
}

// Entries outside the selection are the source's, whole.
void expectKept(const Palette16& source, const Palette16& out, const std::set<int>& selection)
{
    // Sizes first; ASSERT stops at the first entry that differs, and the message names its index.
    ASSERT_EQ(out.colors.size(), source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i)
        if (!selection.count(static_cast<int>(i))) {
            ASSERT_EQ(out.colors[i], source.colors[i]) << i;
        }
}

} // namespace

TEST(RealPalettesTest, EveryComputationKeepsItsShape)
{
    const std::vector<Palette16> palettes = realPalettes();
    // With no readable palettes the test is skipped rather than passed.
    if (palettes.empty())
        GTEST_SKIP() << "no real palettes under " << HM_REALDATA_DIR << ": not checked";
    RecordProperty("palettes", static_cast<int>(palettes.size()));
    for (const Palette16& p : palettes) {
        SCOPED_TRACE(p.getHint(Palette16::HINT_FILE_EXT));
        const int n = static_cast<int>(p.colors.size());
        // Selection of the odd indices 1, 3, 5 and so on; it is empty for fewer than two entries,
        // and then the selection-based calls are skipped.
        const std::set<int> odd = [n] {
            std::set<int> s;
            for (int i = 1; i < n; i += 2)
                s.insert(i);
            return s;
        }();
        if (!odd.empty()) {
            expectKept(p, brightnessContrast(p, 40, -60, odd), odd);
            expectKept(p, hueSaturationValue(p, 90, 10, -10, true, odd), odd);
            expectKept(p, tint(p, RGBAColor<unsigned int>(65280, 0, 0, 65535), 30, odd), odd);
            GradientTintParams g;
            g.model = CM_LCH;
            g.endColor = RGBAColor<unsigned int>(0, 65280, 65280, 65535);
            g.endOpacity = 80;
            g.endIndex = n;
            expectKept(p, gradientTint(p, g, odd), odd);
            // All 12 colour models, with fixed parameters; outside the odd selection every entry
            // must be the source's.
            for (int model = 0; model < 12; ++model) {
                expectKept(p, componentManipulation(p, model, {30, -30, 60, 10}, true, odd), odd);
                expectKept(p, sharpenPalette(p, model, 1, {3, 2, 1, 0}, true, odd), odd);
                expectKept(p, blurPalette(p, model, 0, {9, 9, 9, 9}, false, odd), odd);
            }
        }
        for (int model = 0; model < 12; ++model) {
            // indexMap sends each source index to its place in the sorted palette, so every source
            // colour must be found at its mapped place; odd models pass true as the last argument.
            const SortedPalette sorted = sortColors(p, model, {10, 20, 30, 40}, model % 2 != 0);
            ASSERT_EQ(sorted.indexMap.size(), p.colors.size());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(sorted.palette.colors[sorted.indexMap[i]], p.colors[i]);
        }
        // Target sizes 1, 2, n/2+1, n+7 and 1024, each with all 9 methods, the second method being
        // method % 6; every result must have exactly the asked size.
        for (int size : {1, 2, n / 2 + 1, n + 7, 1024})
            for (int method = 0; method < 9; ++method)
                EXPECT_EQ(resizePalette(p, size, method, method % 6, {}).colors.size(),
                    static_cast<size_t>(size))
                    << size << " " << method;
        for (int pattern = 0; pattern < 5; ++pattern) {
            PatternParams params;
            params.pattern = pattern;
            params.width = 3;
            params.mirror = true;
            // A free pattern stays within 1024 entries; with fixedSize it keeps the source's size.
            EXPECT_LE(patternPalette(p, params).colors.size(), 1024u);
            params.fixedSize = true;
            EXPECT_EQ(patternPalette(p, params).colors.size(), p.colors.size());
        }
        PersianRasterParams raster;
        raster.finHeight = 9;
        raster.betweenIncrement = -5;
        raster.innerIncrement = 14;
        // The raster always has 256 entries unless the source is empty.
        EXPECT_EQ(persianRaster(p, raster).colors.size(), n ? 256u : 0u);
        // Shifting by 7 and back by 7 must give the palette back exactly, even when it has fewer
        // than 7 entries.
        EXPECT_EQ(shiftOrder(shiftOrder(p, 7), -7), p);
    }
}
