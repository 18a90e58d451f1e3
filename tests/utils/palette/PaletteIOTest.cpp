/*
 * Checks PaletteIO's dispatch layer. It covers mapping names and extensions to PaletteFormat, the
 * error for values outside the enum, and import rejecting unreadable formats before opening the
 * file. It also covers the file hints set on import and export failures: unknown formats, missing
 * folders and writes that fail after the file opens. Reader and writer errors keep their
 * format-specific caption, and only dispatch errors use the generic import or export caption.
 */
#include "FormatTestUtil.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class PaletteIOTest : public TempDirTest { };

TEST(PaletteFormatNames, NamesAndExtensionsMapToFormats)
{
    struct Case {
        const char* name;
        PaletteFormat format;
    };
    // Matching ignores letter case but nothing else. A leading dot, a trailing space, "htm" and
    // the long "javascript" all give PF_UNKNOWN.
    const Case cases[] = {
        {"GPL", PF_GIMP},
        {"Gimp", PF_GIMP},
        {"gpl", PF_GIMP},
        {"Photoshop", PF_ADOBE},
        {"adobe", PF_ADOBE},
        {"ACO", PF_ADOBE},
        {"fractint", PF_FRACTINT},
        {"MAP", PF_FRACTINT},
        {"PAL", PF_MICROSOFT},
        {"Microsoft", PF_MICROSOFT},
        {"GIF", PF_GIF},
        {"html", PF_HTML},
        {"Css", PF_CSS},
        {"JS", PF_JAVASCRIPT},
        {"HEX", PF_HEX},
        {"hextxt", PF_HEXTEXT},
        {"htm", PF_UNKNOWN},
        {"jpg", PF_UNKNOWN},
        {".gpl", PF_UNKNOWN},
        {"", PF_UNKNOWN},
        {"gpl ", PF_UNKNOWN},
        {"javascript", PF_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteIO::getFormatFromName(c.name), c.format) << c.name;
}

TEST(PaletteFormatNames, ExtensionsRoundTripAndUnknownValuesThrow)
{
    EXPECT_EQ(PaletteIO::getExtension(PF_HEX), "hex");
    EXPECT_EQ(PaletteIO::getExtension(PF_UNKNOWN), "");
    // The array is indexed by the enum value, for 1 to 10. The loop also maps each extension back
    // through getFormatFromName to the same format.
    const char* expected[]
        = {"", "gpl", "aco", "map", "pal", "gif", "html", "css", "js", "hextxt", "hex"};
    for (int f = 1; f <= 10; ++f) {
        EXPECT_EQ(PaletteIO::getExtension(PaletteFormat(f)), expected[f]);
        EXPECT_EQ(PaletteIO::getFormatFromName(PaletteIO::getExtension(PaletteFormat(f))), f);
    }
    // PF_UNKNOWN itself returns an empty extension, while values outside 1 to 10 throw.
    for (int bad : {11, -1, 1000})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::getExtension(PaletteFormat(bad)); },
            "Error on format retrieval", "The given format is not known."));
}

TEST_F(PaletteIOTest, ImportRejectsUnreadableFormatsBeforeTouchingTheFile)
{
    const std::string missing = path("nothing.css");
    struct Case {
        int format;
        const char* message;
    };
    // The file does not exist, so these messages show that the format is judged first. HTML, CSS
    // and JavaScript are write-only. PF_UNKNOWN and out-of-range values get differently worded
    // messages.
    const Case cases[] = {
        {PF_UNKNOWN, "The format to import from is not known or supported."},
        {PF_HTML, "Reading this format is not supported."},
        {PF_CSS, "Reading this format is not supported."},
        {PF_JAVASCRIPT, "Reading this format is not supported."},
        {11, "The format to import from is either not known or not supported."},
        {-1, "The format to import from is either not known or not supported."},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            throwsDescribed([&] { PaletteIO::importPalette(missing, PaletteFormat(c.format)); },
                "Error on palette import", c.message))
            << c.format;
}

TEST_F(PaletteIOTest, ImportSetsFileHintsAndReaderErrorsPassThrough)
{
    // The hints come from the file name: the extension hint keeps the whole name, and the file
    // hint cuts at the first dot. The hex text file carries no name of its own, and its name hint
    // equals that stem.
    writeFile(path("sunset.old.hextxt"), "ff0000\n");
    const Palette16 p = PaletteIO::importPalette(path("sunset.old.hextxt"), PF_HEXTEXT);
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE_EXT), "sunset.old.hextxt");
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE), "sunset");
    EXPECT_EQ(p.getHint(Palette16::HINT_NAME), "sunset");
    EXPECT_EQ(p.colors.size(), 1u);

    // A reader's own failure passes through with the reader's caption, not the import caption.
    EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path("missing.gpl"), PF_GIMP); },
        "Error on parsing GIMP palette", fileMessage("Could not open file", path("missing.gpl"))));
}

TEST_F(PaletteIOTest, ExportRejectsUnknownFormatsAndCreatesNoFile)
{
    OptionsCont options;
    // For an unknown format nothing may be created, not even an empty file.
    for (int f : {0, 11, -1}) {
        EXPECT_TRUE(throwsDescribed(
            [&] {
                PaletteIO::exportPalette(
                    palette8({{1, 2, 3}}), path("out"), PaletteFormat(f), options);
            },
            "Error on palette export", "The format to export into is not known or supported."));
        EXPECT_FALSE(fileExists(path("out")));
    }
}

TEST_F(PaletteIOTest, WritersThatIgnoreOptionsTakeAnEmptyContainer)
{
    OptionsCont empty;
    const Palette16 p = palette8({{255, 0, 0}});
    // The loop leaves out GIF, CSS and JavaScript, which the other tests give render and naming
    // options.
    for (PaletteFormat f :
        {PF_GIMP, PF_ADOBE, PF_FRACTINT, PF_MICROSOFT, PF_HTML, PF_HEXTEXT, PF_HEX}) {
        const std::string file = path("out." + PaletteIO::getExtension(f));
        PaletteIO::exportPalette(p, file, f, empty);
        EXPECT_FALSE(readFile(file).empty()) << f;
    }
}

TEST_F(PaletteIOTest, WriterCannotCreateFile)
{
    OptionsCont options;
    registerRenderOptions(options);
    options.setValue("cell-width", "1");
    options.setValue("cell-height", "1");
    options.setValue("css.name", "c");
    options.setValue("css.attribute", "color");
    options.setValue("js.name", "p");
    options.setValue("js.type", "hex");
    // The parent folders do not exist. GIF is the only format that reports an open failure; every
    // other writer reports that the destination could not be built.
    const std::string target = path("no/such/folder/out");
    for (int f = 1; f <= 10; ++f) {
        const std::string caption
            = f == PF_GIF ? "Error on writing GIF image" : "Error on palette export";
        const std::string message = f == PF_GIF
            ? fileMessage("Could not open file", target)
            : "The destination file\n'" + target + "'\ncould not be built.";
        EXPECT_TRUE(throwsDescribed(
            [&] {
                PaletteIO::exportPalette(palette8({{1, 2, 3}}), target, PaletteFormat(f), options);
            },
            caption, message))
            << f;
    }
}

// A full disk shows only when the written bytes are flushed; /dev/full
// fails every write. Every writer must report it instead of succeeding.
TEST_F(PaletteIOTest, WriteErrorsAfterCreationAreReported)
{
    // /dev/full fails every write, so only a writer that checks its flush or close can notice the
    // error.
    if (!fileExists("/dev/full"))
        GTEST_SKIP() << "/dev/full is not available";
    OptionsCont options;
    registerRenderOptions(options);
    options.setValue("cell-width", "4");
    options.setValue("cell-height", "4");
    options.setValue("css.name", "c");
    options.setValue("css.attribute", "color");
    options.setValue("js.name", "p");
    options.setValue("js.type", "hex");
    const Palette16 p = palette8({{1, 2, 3}, {4, 5, 6}});
    // Once the file opens, every format, GIF included, reports the same "could not be built"
    // message.
    for (int f = 1; f <= 10; ++f) {
        const std::string caption
            = f == PF_GIF ? "Error on writing GIF image" : "Error on palette export";
        EXPECT_TRUE(throwsDescribed(
            [&] { PaletteIO::exportPalette(p, "/dev/full", PaletteFormat(f), options); }, caption,
            "The destination file\n'/dev/full'\ncould not be built."))
            << f;
    }
}

} // namespace
