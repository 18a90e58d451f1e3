/*
 * Exercises ImageQuantisizer through one helper that builds a fresh worker on the test palette
 * database, lets a setup callback choose the palette source, then sets dithering, output format
 * and maximum palette size before quantising. The helper records every palette the worker
 * announces and the errors it collects, and it skips quantising when setup has already left
 * errors. The tests compare results with ImageConverter, with the fixed-size quantiser and with
 * conversionErrorReport texts. They also check which mode each palette source yields: 8-bit
 * indexed, 32-bit indexed or continuous.
 */
#include "huemill/img_manip/ImageQuantisizer.h"

#include "ImageFixtures.h"
#include "huemill/img_manip/ImageConverter.h"
#include "support/ImagePalette.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/quantization/Quantization.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using hmtest::imagePalette;
using imgtest::indexes32;
using imgtest::indexes8;
using imgtest::rgbRow;
using imgtest::testDB;
using imgtest::twoPixels;
using imgtest::values;

namespace {

// What one run leaves behind: the image (null when refused), the palettes announced through
// paletteChanged in order, and the worker's error list after the run.
struct QuantizeRun {
    std::unique_ptr<HMImage> result;
    std::vector<Palette16> announced;
    std::vector<ConversionError> errors;
};

// One worker: `setup` chooses its palette; then dithering and format.
QuantizeRun quantize(const HMImage& image, const std::function<void(ImageQuantisizer&)>& setup,
    int dither = 0, int format = HMImage::MODE_INDEXED_8BIT, int maxSize = 0)
{
    // A new worker for each run, so no palette choice or error carries over between cases.
    ImageQuantisizer worker(&testDB());
    setup(worker);
    worker.setDitherMethod(dither);
    worker.setFormat(format);
    worker.setMaxPaletteSize(maxSize);
    QuantizeRun run;
    // Connected after setup, so only announcements made while quantising are recorded.
    QObject::connect(&worker, &ImageQuantisizer::paletteChanged,
        [&](const Palette16& p) { run.announced.push_back(p); });
    // Errors from setup, such as a missing database entry, stop the run here and leave result
    // null; otherwise imagePalette(image) goes in as the source palette.
    if (worker.getErrors().empty())
        run.result.reset(worker.quantisize(image, imagePalette(image)));
    run.errors = worker.getErrors();
    return run;
}

} // namespace

TEST(ImageQuantisizerTest, GrayWithoutDitheringIsTheBrightnessConversion)
{
    const auto image = twoPixels();
    const QuantizeRun gray8
        = quantize(*image, [](ImageQuantisizer& w) { w.setPaletteGrayscale(); });
    ASSERT_TRUE(gray8.result);
    ImageConverter converter(&testDB());
    std::unique_ptr<HMImage> converted(converter.convert(*image));
    EXPECT_EQ(gray8.result->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(indexes8(*gray8.result), indexes8(*converted));
    // Grayscale without dithering gives the same indexes as the default ImageConverter; here the
    // two pixels land on 60 and 255.
    EXPECT_EQ(indexes8(*gray8.result), (std::vector<int> {60, 255}));

    // Continuous output keeps the 256-grey palette and stores values instead of indexes.
    const QuantizeRun cont = quantize(
        *image, [](ImageQuantisizer& w) { w.setPaletteGrayscale(); }, 0, HMImage::MODE_CONTINUOUS);
    ASSERT_TRUE(cont.result);
    EXPECT_EQ(cont.result->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_FALSE(cont.result->getInterpolate());
    // Exactly one announcement, the full grey ramp, and the result carries that same palette.
    ASSERT_EQ(cont.announced.size(), 1u);
    EXPECT_EQ(cont.announced[0], Palette16::createGray256());
    EXPECT_EQ(imagePalette(*cont.result), Palette16::createGray256());
    // 15420 equals 60 * 257, which is 60 * 65535 / 255, the first pixel's grey index on the 16-bit
    // scale.
    EXPECT_NEAR(values(*cont.result)[0], 15420.0, 0.01);

    const QuantizeRun ext
        = quantize(*image, [](ImageQuantisizer& w) { w.setPaletteExtendedGrayscale(); });
    ASSERT_TRUE(ext.result);
    EXPECT_EQ(ext.result->getMode(), HMImage::MODE_INDEXED_32BIT);
    // Extended grey uses 32-bit indexes; here each is three times the 8-bit one, 60 to 180 and 255
    // to 765.
    EXPECT_EQ(indexes32(*ext.result), (std::vector<unsigned> {180, 765}));
}

TEST(ImageQuantisizerTest, DitheredGrayGoesThroughTheLookup)
{
    const auto image = twoPixels();
    const QuantizeRun gray = quantize(
        *image, [](ImageQuantisizer& w) { w.setPaletteGrayscale(); }, 1);
    ASSERT_TRUE(gray.result);
    EXPECT_EQ(gray.result->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(imagePalette(*gray.result).colors.size(), 256u);
    // Type 3 with extended grey keeps the 32-bit mode.
    const QuantizeRun ext = quantize(
        *image, [](ImageQuantisizer& w) { w.setPaletteExtendedGrayscale(); }, 3);
    ASSERT_TRUE(ext.result);
    EXPECT_EQ(ext.result->getMode(), HMImage::MODE_INDEXED_32BIT);

    // (0,0,2): brightness 0, but the nearest grey is (1,1,1). Types outside
    // 0 to 12 map by nearest colour and take no brightness shortcut.
    const auto blueish = rgbRow({0x000002});
    const struct {
        int type;
        int index;
    } cases[] = {{0, 0}, {-1, 1}, {13, 1}};
    // Each case pairs a dither type with the index expected for the single blueish pixel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QuantizeRun run = quantize(
            *blueish, [](ImageQuantisizer& w) { w.setPaletteGrayscale(); }, c.type);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(indexes8(*run.result), (std::vector<int> {c.index}));
    }
}

TEST(ImageQuantisizerTest, ImagePaletteReproducesTheImage)
{
    // Three distinct colours, one of them repeated: the image palette stays small enough for 8-bit
    // indexes, and every pixel's colour comes back unchanged.
    const auto image = rgbRow({0x102030, 0xFFFFFF, 0x102030, 0x00FF00});
    const QuantizeRun run = quantize(*image, [](ImageQuantisizer& w) { w.setPaletteFromImage(); });
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->getMode(), HMImage::MODE_INDEXED_8BIT);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(run.result->getQImage()->pixel(x, 0), image->getQImage()->pixel(x, 0));

    // A 20 x 20 noise image yields 400 distinct colours, more than 8-bit indexes reach, so the
    // mode switches to 32 bits; with maxSize 0 no limit refuses it.
    const auto many = imgtest::noiseImage(20, 20);
    const QuantizeRun big = quantize(*many, [](ImageQuantisizer& w) { w.setPaletteFromImage(); });
    ASSERT_TRUE(big.result);
    EXPECT_EQ(big.result->getMode(), HMImage::MODE_INDEXED_32BIT);
    EXPECT_EQ(imagePalette(*big.result).colors.size(), 400u);
}

TEST(ImageQuantisizerTest, ImagePaletteBeyondTheMaximumIsRefusedBeforeAnnouncing)
{
    const auto many = imgtest::noiseImage(20, 20);
    // Limit 399 against 400 colours: error code 3 carries the count as text, there is no result
    // and nothing is announced.
    const QuantizeRun over = quantize(
        *many, [](ImageQuantisizer& w) { w.setPaletteFromImage(); }, 0, 2, 399);
    EXPECT_FALSE(over.result);
    EXPECT_TRUE(over.announced.empty());
    EXPECT_EQ(over.errors, (std::vector<ConversionError> {{3, "400"}}));
    // The report fills in both the count from the error and the maximum passed to it.
    EXPECT_EQ(conversionErrorReport(over.errors, 399),
        "The following errors occured:\nThe palette has 400 entries, more than the maximum "
        "palette size of 399.");

    // The limit is inclusive: exactly 400 entries at maximum 400 succeed.
    const QuantizeRun at = quantize(
        *many, [](ImageQuantisizer& w) { w.setPaletteFromImage(); }, 0, 2, 400);
    EXPECT_TRUE(at.result);
    // Only the image source is limited: a quantised palette is not.
    const QuantizeRun quantized = quantize(
        *many, [](ImageQuantisizer& w) { w.setPaletteQuantized(0, 16); }, 0, 2, 8);
    EXPECT_TRUE(quantized.result);
}

TEST(ImageQuantisizerTest, BlackAndWhite)
{
    // Greys of 100 and 200 out of 255 split to black (index 0) and white (index 1).
    const auto image = rgbRow({0x646464, 0xC8C8C8});
    const auto bw = [](ImageQuantisizer& w) { w.setPaletteBlackWhite(); };
    const QuantizeRun indexed = quantize(*image, bw);
    ASSERT_TRUE(indexed.result);
    EXPECT_EQ(indexed.result->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(indexes8(*indexed.result), (std::vector<int> {0, 1}));
    ASSERT_EQ(indexed.announced.size(), 1u);
    ASSERT_EQ(indexed.announced[0].colors.size(), 2u);
    // The announced white channel is 65280, 255 times 256, while alpha is the full 65535.
    EXPECT_EQ(indexed.announced[0].colors[1].r, 65280u);
    EXPECT_EQ(indexed.announced[0].colors[1].a, 65535u);
    EXPECT_EQ(imagePalette(*indexed.result).colors.size(), 2u);

    // Continuous output of the same pair gives raw values with interpolation off.
    const QuantizeRun cont = quantize(*image, bw, 0, HMImage::MODE_CONTINUOUS);
    ASSERT_TRUE(cont.result);
    EXPECT_FALSE(cont.result->getInterpolate());
    EXPECT_EQ(values(*cont.result), (std::vector<float> {0.0f, 32767.5f}));
}

TEST(ImageQuantisizerTest, QuantizedPaletteIsTheQuantizersAnswer)
{
    const auto image = imgtest::noiseImage(32, 32);
    // Sixteen colours with dither type 11; the announced palette must equal what
    // Quantization_AlgorithmFixedSize(16, 0) returns for the same image.
    const QuantizeRun run = quantize(
        *image, [](ImageQuantisizer& w) { w.setPaletteQuantized(0, 16); }, 11);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->getMode(), HMImage::MODE_INDEXED_8BIT);
    const Palette16 expected = Quantization_AlgorithmFixedSize(16, 0).quantize(*image);
    ASSERT_EQ(run.announced.size(), 1u);
    EXPECT_EQ(run.announced[0], expected);
    EXPECT_EQ(imagePalette(*run.result).colors, expected.colors);
}

TEST(ImageQuantisizerTest, DatabaseAndFileFollowTheConverterRules)
{
    const auto image = twoPixels();
    // A palette found in the test database gives a 32-bit indexed result here.
    const QuantizeRun hit
        = quantize(*image, [](ImageQuantisizer& w) { w.setPaletteFromDB("test/p257"); });
    ASSERT_TRUE(hit.result);
    EXPECT_EQ(hit.result->getMode(), HMImage::MODE_INDEXED_32BIT);
    // Both sources fail and both errors are kept in order, code 0 with the database name and code
    // 1 with the file name; the later setter does not erase the earlier error.
    const QuantizeRun miss = quantize(*image, [](ImageQuantisizer& w) {
        w.setPaletteFromDB("nope/none");
        w.setPaletteFromFile("noext");
    });
    EXPECT_FALSE(miss.result);
    EXPECT_EQ(miss.errors, (std::vector<ConversionError> {{0, "nope/none"}, {1, "noext"}}));
}

class ImageQuantisizerFileTest : public hmtest::TempDirTest { };

TEST_F(ImageQuantisizerFileTest, EmptyPaletteIsAnErrorNotAResult)
{
    // A GIMP palette file with a header and no colour lines: it loads without error 1 but yields
    // no entries.
    ASSERT_TRUE(hmtest::writeFile(path("none.gpl"), "GIMP Palette\nName: none\n#\n"));
    const auto image = twoPixels();
    const std::string file = path("none.gpl");
    // Two ways to reach an empty palette: set one directly, or load the empty file.
    const std::function<void(ImageQuantisizer&)> setups[] = {
        [](ImageQuantisizer& w) { w.setPaletteCurrent(Palette16()); },
        [&](ImageQuantisizer& w) { w.setPaletteFromFile(QString::fromStdString(file)); },
    };
    for (const auto& setup : setups) {
        // Dither types 0, 1 and 12 all refuse the empty palette with code 2, before any
        // announcement.
        for (int dither : {0, 1, 12}) {
            const QuantizeRun run = quantize(*image, setup, dither);
            EXPECT_FALSE(run.result);
            EXPECT_TRUE(run.announced.empty());
            EXPECT_EQ(run.errors, (std::vector<ConversionError> {{2, ""}}));
        }
    }
    // Code 2 takes no argument in its message.
    EXPECT_EQ(conversionErrorReport({{2, ""}}, 256),
        "The following errors occured:\nThe palette has no entries.");
}

TEST(ImageQuantisizerTest, IndexedSourceIsMappedThroughItsColors)
{
    // A 16-entry palette leaves indexes 60 and 255 past its end; they read as
    // opaque black in every later step.
    const auto image = twoPixels();
    // Converting to test/p16 first gives an indexed source whose indexes reach past its palette.
    ImageConverter converter(&testDB());
    converter.setPaletteFromDB("test/p16");
    std::unique_ptr<HMImage> indexed(converter.convert(*image));
    ASSERT_TRUE(indexed);
    const QuantizeRun quantized = quantize(
        *indexed, [](ImageQuantisizer& w) { w.setPaletteQuantized(0, 2); }, 1);
    ASSERT_TRUE(quantized.result);
    const QuantizeRun fromImage
        = quantize(*indexed, [](ImageQuantisizer& w) { w.setPaletteFromImage(); });
    ASSERT_TRUE(fromImage.result);
    // The image palette of an indexed source is its 16 colours, not one entry per pixel.
    EXPECT_EQ(imagePalette(*fromImage.result).colors.size(), 16u);
    const QuantizeRun gray = quantize(
        *indexed, [](ImageQuantisizer& w) { w.setPaletteGrayscale(); }, 2);
    ASSERT_TRUE(gray.result);
    // Grey with dither type 2 puts both pixels at index 0.
    EXPECT_EQ(indexes8(*gray.result), (std::vector<int> {0, 0}));
}

TEST(ConversionErrorTest, ReportHasOneLinePerError)
{
    // Code 0 quotes the database name.
    EXPECT_EQ(conversionErrorReport({{0, "nope/none"}}, 256),
        "The following errors occured:\nCould not find palette 'nope/none' in the database.");
    // Messages follow the header one per line, in error order, with no trailing newline; the
    // non-ASCII path is compared through fromUtf8, so it must survive into the message unchanged.
    EXPECT_EQ(conversionErrorReport({{1, "/tmp/f\xc3\xbcr.gpl"}, {4, ""}}, 256),
        QString::fromUtf8("The following errors occured:\nCould not load palette from "
                          "'/tmp/f\xc3\xbcr.gpl'.\nNot enough memory to convert the image."));
}
