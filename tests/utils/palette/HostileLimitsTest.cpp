// Hostile files that cost the readers and writers memory or time, or that
// made them lose data silently: endless lines, GIFs declaring huge images,
// destinations that are no files, names that break out of CSS and JavaScript.

#include "FormatTestUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utils/common/LineReader.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class HostileLimitsTest : public TempDirTest {
protected:
    // A file of the given size: the text, then zero bytes that take no disk
    // space where the file system keeps holes.
    std::string sparse(const std::string& name, const std::string& start, off_t size)
    {
        const std::string file = path(name);
        writeFile(file, start);
        EXPECT_EQ(::truncate(file.c_str(), size), 0);
        return file;
    }
};

const off_t GIGABYTE = off_t(1) << 30;

// A GIF whose screen and first image are width x height, with a colour table
// of two entries, `stray` bytes in front of the image and `data` bytes of LZW
// data (clear codes and zero pixels of a 2-bit code size) in sub-blocks.
std::string gif(unsigned int width, unsigned int height, std::size_t data, std::size_t stray = 0)
{
    std::string g = "GIF89a" + le16(width) + le16(height) + bytes({0x80, 0, 0})
        + bytes({0x10, 0x20, 0x30, 0x40, 0x50, 0x60}) + std::string(stray, '\0') + "," + le16(0)
        + le16(0) + le16(width) + le16(height) + bytes({0, 2});
    for (std::size_t left = data; left > 0;) {
        const std::size_t n = left < 255 ? left : 255;
        g += static_cast<char>(n);
        g += std::string(n, '\x44'); // clear (4), then pixel 0 ... in 3-bit codes
        left -= n;
    }
    return g + bytes({0, 0x3B});
}

TEST_F(HostileLimitsTest, EndlessLinesFailWithCouldNotReadFile)
{
    const std::string longLine(LineReader::MaxLineLength + 1, '1');
    const struct {
        PaletteFormat format;
        const char* caption;
        std::string start;
    } cases[] = {
        {PF_GIMP, "Error on parsing GIMP palette", "GIMP Palette\n" + longLine},
        {PF_GIMP, "Error on parsing GIMP palette", "GIMP Palette" + longLine},
        {PF_FRACTINT, "Error on parsing Fractint palette", "1 2 3\n" + longLine},
        {PF_FRACTINT, "Error on parsing Fractint palette", ""},
        {PF_HEXTEXT, "Error on parsing HexText palette", "ff0000\n"},
        {PF_HEX, "Error on parsing HexText palette", "ff0000"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = sparse("long" + std::to_string(n++), c.start, GIGABYTE);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, c.format); }, c.caption,
            fileMessage("Could not read file", file)))
            << c.start.substr(0, 20);
    }
}

TEST_F(HostileLimitsTest, GimpHeaderIsJudgedFromItsFirstTwelveBytes)
{
    const struct {
        std::string start;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {"GIMP\nPalette\n", "GIMP"},
        {"JASC-PAL\r\n0100\r\n", "JASC-PAL"},
        {"GIMP palette with more text", "GIMP palette"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A gigabyte of zero bytes after the start: the answer must not wait
        // for the end of the first line.
        const std::string file = sparse("head" + std::to_string(n++), c.start, GIGABYTE);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
            "Error on parsing GIMP palette",
            "Found mismatching header '" + c.quoted + "' in\n'" + file + "'."))
            << c.start;
    }
    writeFile(path("ok.gpl"), "GIMP Palette and more\nName: N\n1 2 3\n");
    EXPECT_EQ(describe(PaletteIO::importPalette(path("ok.gpl"), PF_GIMP)), "(256,512,768,65535)");
}

TEST_F(HostileLimitsTest, GifsDeclaringMoreThanTheImageLimitAreRefusedBeforeDecoding)
{
    const std::string caption = "Error on parsing GIF image";
    const struct {
        const char* what;
        std::string content;
    } refused[] = {
        // Backed by its bytes (each LZW code may give 4096 pixels), but
        // 342 million pixels: libgd would take a third of a gigabyte.
        {"32 KB declaring 18000 x 19000", gif(18000, 19000, 32 * 1024)},
        {"200 KB declaring 65535 x 65535", gif(65535, 65535, 200 * 1024)},
        {"just above 2^27 pixels", gif(16385, 8192, 48 * 1024)},
        // No rectangle has 2^27 + 1 pixels.
        {"2^27 + 2 pixels", gif(3226, 41605, 48 * 1024)},
        {"10 MB of zero bytes", std::string(10 << 20, '\0')},
        {"a GIF header, then zero bytes", gif(2, 2, 2).substr(0, 19) + std::string(10 << 20, '\0')},
        {"many stray bytes in front of the image", gif(4, 4, 8, 5000)},
    };
    for (const auto& c : refused) {
        writeFile(path("hostile.gif"), c.content);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path("hostile.gif"), PF_GIF); },
            caption, fileMessage("Could not read file", path("hostile.gif"))))
            << c.what;
    }

    // Exactly at the limit and backed by its bytes: libgd is asked, and
    // gives the colour table.
    writeFile(path("edge.gif"), gif(16384, 8192, 48 * 1024));
    EXPECT_EQ(describe(PaletteIO::importPalette(path("edge.gif"), PF_GIF)).substr(0, 48),
        "(4096,8192,12288,65535)(16384,20480,24576,65535)");

    // Written GIFs, also behind stray bytes up to the bound, still give
    // their colour table.
    OptionsCont options;
    registerRenderOptions(options);
    options.setValue("cell-width", "3");
    options.setValue("cell-height", "3");
    const Palette16 colors = palette8({{255, 0, 0}, {0, 128, 255}, {1, 2, 3}});
    PaletteIO::exportPalette(colors, path("written.gif"), PF_GIF, options);
    const std::string written = readFile(path("written.gif"));
    const std::size_t tableEnd = 13 + (3u << ((static_cast<unsigned char>(written[10]) & 7) + 1));
    const std::string expected = describe(PaletteIO::importPalette(path("written.gif"), PF_GIF));
    EXPECT_EQ(expected.substr(0, describe(colors).size()), describe(colors));
    for (std::size_t stray : {1, 100, 4096}) {
        std::string good = written;
        good.insert(tableEnd, std::string(stray, '\0'));
        writeFile(path("good.gif"), good);
        EXPECT_EQ(describe(PaletteIO::importPalette(path("good.gif"), PF_GIF)), expected) << stray;
    }
}

TEST_F(HostileLimitsTest, DestinationsThatAreNoFilesAreRefusedWithoutBlocking)
{
    OptionsCont options;
    registerRenderOptions(options);
    options.setValue("cell-width", "2");
    options.setValue("cell-height", "2");
    options.setValue("css.name", ".c%i");
    options.setValue("css.attribute", "color");
    options.setValue("js.name", "p");
    options.setValue("js.type", "hex");
    const Palette16 p = palette8({{255, 0, 0}, {0, 0, 255}});

    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A writer that waited for a reader would be ended by the alarm.
    alarm(20);
    for (int format = PF_GIMP; format <= PF_HEX; ++format) {
        const auto f = static_cast<PaletteFormat>(format);
        const bool isGif = f == PF_GIF;
        const std::string caption
            = isGif ? "Error on writing GIF image" : "Error on palette export";
        const std::string message = "The destination file\n'" + fifo + "'\ncould not be built.";
        EXPECT_TRUE(throwsDescribed(
            [&] { PaletteIO::exportPalette(p, fifo, f, options); }, caption, message))
            << format << " without a reader";
        // With a reader the FIFO would open; it is still no file.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_TRUE(throwsDescribed(
            [&] { PaletteIO::exportPalette(p, fifo, f, options); }, caption, message))
            << format << " with a reader";
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0) << format << ": nothing reaches the FIFO";
        ::close(reader);

        // Character devices are written as before: /dev/null takes it all.
        EXPECT_NO_THROW(PaletteIO::exportPalette(p, "/dev/null", f, options)) << format;
    }
    alarm(0);
    struct stat info;
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(HostileLimitsTest, NamesCannotBreakOutOfCssOrJavaScript)
{
    const struct {
        const char* name;
        const char* stem;
        const char* css; // with "css.name" = "#box > .%n-%f-%i"
        const char* js; // with "js.name" = "%n.%f"
    } cases[] = {
        {"</style><script>alert(1)</script>", "x", "#box > .__style__script_alert_1___script_-x-0",
            "__style__script_alert_1___script__x"},
        {"a\"];alert(1);//", "b c", "#box > .a___alert_1____-b_c-0", "a___alert_1_____b_c"},
        {"Gr\xC3\xBCn", "Evening{}", "#box > .Gr__n-Evening__-0", "Gr__n_Evening__"},
        // Names of safe characters are written exactly as before.
        {"Fire-1_x", "fire", "#box > .Fire-1_x-fire-0", "Fire_1_x_fire"},
        {"Fire", "sunset_2", "#box > .Fire-sunset_2-0", "Fire_sunset_2"},
        {"$pal", "x", "#box > ._pal-x-0", "$pal_x"},
    };
    for (const auto& c : cases) {
        OptionsCont options;
        registerRenderOptions(options);
        options.setValue("css.name", "#box > .%n-%f-%i");
        options.setValue("css.attribute", "color");
        options.setValue("js.name", "%n.%f");
        options.setValue("js.type", "hex");
        Palette16 p = palette8({{255, 0, 0}});
        p.setHint(Palette16::HINT_NAME, c.name);
        p.setHint(Palette16::HINT_FILE, c.stem);
        PaletteIO::exportPalette(p, path("out.css"), PF_CSS, options);
        EXPECT_EQ(readFile(path("out.css")), std::string(c.css) + " { color: #ff0000; }\n")
            << c.name;
        PaletteIO::exportPalette(p, path("out.js"), PF_JAVASCRIPT, options);
        EXPECT_EQ(readFile(path("out.js")), "var " + std::string(c.js) + "=[\"#ff0000\"];\n")
            << c.name;
    }
}

} // namespace
