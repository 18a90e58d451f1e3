/*
 * Checks ImageConverter's palette setters and convert against the small fixture database and the
 * 2x1 image. Each test sets up a fresh worker, converts through the local helper, which also
 * records the paletteChanged announcements, and compares the result's mode, indexes or values and
 * palette. Failing setters are checked through getErrors, whose entries pair 0 with a database
 * name and 1 with a file path, and through the fallback to the 256-step gray palette. A last test
 * feeds one converter's indexed output into a second converter.
 */
#include "huemill/img_manip/ImageConverter.h"

#include "ImageFixtures.h"
#include "huemill/core/PaletteDB.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using imgtest::indexes32;
using imgtest::indexes8;
using imgtest::rgbRow;
using imgtest::testDB;
using imgtest::twoPixels;
using imgtest::values;

namespace {

// The 2x1 image (30,60,90), (255,255,255): brightness 60 and 255, sums 180 and 765.
// Converts and records every announced palette, and whether it came before
// convert returned.
struct ConvertRun {
    std::unique_ptr<HMImage> result;
    std::vector<Palette16> announced;
    bool announcedBeforeResult = false;
};

// The handler captures run and returned by reference. The worker lives on the caller's thread, so
// Qt runs the handler directly inside convert, and announcedBeforeResult ends up holding the state
// of the last announcement only.
ConvertRun convert(ImageConverter& worker, const HMImage& image)
{
    ConvertRun run;
    bool returned = false;
    QObject::connect(&worker, &ImageConverter::paletteChanged, [&](const Palette16& p) {
        run.announced.push_back(p);
        // returned is still false while convert runs, so true here means the palette was announced
        // before convert handed back its image.
        run.announcedBeforeResult = !returned;
    });
    run.result.reset(worker.convert(image));
    // Set only after convert returns, so an announcement made after that point would record false.
    returned = true;
    return run;
}

} // namespace

TEST(ImageConverterTest, GrayPalettesGiveBrightnessIndexes)
{
    const auto image = twoPixels();
    {
        ImageConverter worker(&testDB());
        worker.setPaletteGrayscale();
        worker.setMode(HMImage::MODE_INDEXED_8BIT, false);
        const ConvertRun run = convert(worker, *image);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->getMode(), HMImage::MODE_INDEXED_8BIT);
        // Brightness is the channel mean: (30 + 60 + 90) / 3 = 60, and white gives 255, so each
        // gray index equals the pixel's brightness.
        EXPECT_EQ(indexes8(*run.result), (std::vector<int> {60, 255}));
        Palette16 palette;
        run.result->getPalette(palette);
        EXPECT_EQ(palette, Palette16::createGray256());
        ASSERT_EQ(run.announced.size(), 1u);
        EXPECT_TRUE(run.announcedBeforeResult);
        EXPECT_EQ(run.announced[0], Palette16::createGray256());
    }
    {
        ImageConverter worker(&testDB());
        worker.setPaletteExtendedGrayscale();
        worker.setMode(HMImage::MODE_INDEXED_8BIT, false);
        const ConvertRun run = convert(worker, *image);
        ASSERT_TRUE(run.result);
        // The extended gray palette has one entry per channel sum 0..765, 766 in all, which is too
        // many for 8-bit indexes. The 8-bit request therefore comes back as 32-bit indexes holding
        // the sums 180 and 765.
        EXPECT_EQ(run.result->getMode(), HMImage::MODE_INDEXED_32BIT);
        EXPECT_EQ(indexes32(*run.result), (std::vector<unsigned> {180, 765}));
        EXPECT_EQ(run.announced.at(0).colors.size(), 766u);
    }
}

TEST(ImageConverterTest, ContinuousCarriesTheInterpolateFlag)
{
    const auto image = twoPixels();
    for (bool interpolate : {false, true}) {
        ImageConverter worker(&testDB());
        worker.setMode(HMImage::MODE_CONTINUOUS, interpolate);
        const ConvertRun run = convert(worker, *image);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->getMode(), HMImage::MODE_CONTINUOUS);
        EXPECT_EQ(run.result->getInterpolate(), interpolate);
        // Continuous values are the brightness scaled to 16 bits: 60 * 257 = 15420 and 255 * 257 =
        // 65535, the same with or without interpolation.
        EXPECT_NEAR(values(*run.result)[0], 15420.0, 0.01);
        EXPECT_NEAR(values(*run.result)[1], 65535.0, 0.01);
    }
}

TEST(ImageConverterTest, DatabasePaletteSizeChoosesTheIndexWidth)
{
    const auto image = twoPixels();
    // Every case requests 8-bit indexes; 257 entries force 32-bit indexes, and the empty name is
    // no error and leaves the 256-entry gray palette.
    const struct {
        const char* name;
        HMImage::ImageMode mode;
        std::size_t entries;
    } cases[] = {{"test/p256", HMImage::MODE_INDEXED_8BIT, 256},
        {"test/p257", HMImage::MODE_INDEXED_32BIT, 257}, {"", HMImage::MODE_INDEXED_8BIT, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageConverter worker(&testDB());
        worker.setPaletteFromDB(QString::fromUtf8(c.name));
        worker.setMode(HMImage::MODE_INDEXED_8BIT, false);
        EXPECT_TRUE(worker.getErrors().empty());
        const ConvertRun run = convert(worker, *image);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->getMode(), c.mode);
        Palette16 palette;
        run.result->getPalette(palette);
        EXPECT_EQ(palette.colors.size(), c.entries);
        // Only the named database palettes carry a name hint, so the empty-name row skips this
        // check.
        if (*c.name) {
            EXPECT_EQ(palette.getHint(Palette16::HINT_NAME), c.name);
        }
    }
}

TEST(ImageConverterTest, DatabaseNamesMatchExactly)
{
    PaletteDB builtIn;
    builtIn.load();
    // Guard: the lower-case name must exist in the built-in database, so the error below can come
    // only from the letter case.
    ASSERT_GE(builtIn.findByName("fractint/2"), 0);
    ImageConverter worker(&builtIn);
    worker.setPaletteFromDB(QStringLiteral("fractint/2"));
    EXPECT_TRUE(worker.getErrors().empty());
    // The failed lookup is recorded with the name as typed, and the worker falls back to the
    // 256-step gray ramp even though a good palette was set just before.
    worker.setPaletteFromDB(QStringLiteral("FRACTINT/2"));
    EXPECT_EQ(worker.getErrors(), (std::vector<ConversionError> {{0, "FRACTINT/2"}}));
    EXPECT_EQ(worker.palette(), Palette16::createGray256());
}

class ImageConverterFileTest : public hmtest::TempDirTest { };

TEST_F(ImageConverterFileTest, EveryUnreadableFileIsOneErrorAndGray)
{
    // Valid GIMP palette content written under names without the .gpl extension, so only the name
    // decides the refusal. The loop below adds a missing path and a directory named like a palette
    // file.
    const std::string gimp = "GIMP Palette\nName: warm\n#\n255 0 0\tred\n0 0 255\tblue\n";
    for (const char* name : {"noext", "a.foo", "p.html"})
        ASSERT_TRUE(hmtest::writeFile(path(name), gimp));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("d.gpl"))));
    for (const char* name : {"noext", "a.foo", "p.html", "missing.gpl", "d.gpl"}) {
        SCOPED_TRACE(name);
        ImageConverter worker(&testDB());
        worker.setPaletteFromFile(QString::fromStdString(path(name)));
        // Each failure is exactly one error with code 1 and the full path.
        EXPECT_EQ(worker.getErrors(), (std::vector<ConversionError> {{1, path(name)}}));
        EXPECT_EQ(worker.palette(), Palette16::createGray256());
    }
}

TEST_F(ImageConverterFileTest, ReadableFileCompletesItsHints)
{
    ASSERT_TRUE(hmtest::writeFile(
        path("warm.colors.gpl"), "GIMP Palette\n#\n255 0 0\tred\n0 0 255\tblue\n"));
    ImageConverter worker(&testDB());
    // An empty path records no error.
    worker.setPaletteFromFile(QString());
    EXPECT_TRUE(worker.getErrors().empty());
    worker.setPaletteFromFile(QString::fromStdString(path("warm.colors.gpl")));
    EXPECT_TRUE(worker.getErrors().empty());
    ASSERT_EQ(worker.palette().colors.size(), 2u);
    // Channels are read as 8-bit values shifted into 16 bits: 255 becomes 255 * 256 = 65280.
    EXPECT_EQ(worker.palette().colors[1].b, 65280u);
    // The extension hint keeps the whole file name, while the file hint keeps only the part before
    // the first dot, so "warm.colors.gpl" gives "warm".
    EXPECT_EQ(worker.palette().getHint(Palette16::HINT_FILE_EXT), "warm.colors.gpl");
    EXPECT_EQ(worker.palette().getHint(Palette16::HINT_FILE), "warm");
}

TEST_F(ImageConverterFileTest, TwoFailingSettersRecordTwoErrorsInOrder)
{
    ImageConverter worker(&testDB());
    worker.setPaletteFromDB(QStringLiteral("nope/none"));
    worker.setPaletteFromFile(QString::fromStdString(path("missing.gpl")));
    // Errors accumulate across setters in call order; a later setter does not clear the earlier
    // entry.
    EXPECT_EQ(worker.getErrors(),
        (std::vector<ConversionError> {{0, "nope/none"}, {1, path("missing.gpl")}}));
}

TEST(ImageConverterTest, ShortPaletteLeavesIndexesPastItsEnd)
{
    // A 16-entry palette: the brightness indexes stay, past the last entry;
    // converting that image again reads those pixels as opaque black.
    const auto image = twoPixels();
    ImageConverter first(&testDB());
    first.setPaletteFromDB(QStringLiteral("test/p16"));
    first.setMode(HMImage::MODE_INDEXED_8BIT, false);
    // test/p16 has only 16 entries, yet the indexes are still the brightness values 60 and 255.
    std::unique_ptr<HMImage> indexed(first.convert(*image));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexes8(*indexed), (std::vector<int> {60, 255}));

    ImageConverter second(&testDB());
    second.setMode(HMImage::MODE_INDEXED_8BIT, false);
    // second keeps its default gray palette, so black at brightness 0 maps to index 0 for both
    // pixels.
    std::unique_ptr<HMImage> again(second.convert(*indexed));
    ASSERT_TRUE(again);
    EXPECT_EQ(indexes8(*again), (std::vector<int> {0, 0}));
}
