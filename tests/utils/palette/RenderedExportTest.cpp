/*
 * Checks the HTML table, CSS rule and JavaScript array exports byte for byte. The fixture builds a
 * two-colour palette named "Fire" with file hints and registers the render options without values.
 * Each test sets the option values it needs. The HTML export needs no options. The CSS and
 * JavaScript exports read their name templates and value type from the options, and they expand
 * %i, %n, %f and %%. Invalid or missing options must throw before an existing output file is
 * changed, and channels must reach the output as their high byte.
 */
#include "FormatTestUtil.h"

#include "utils/palette/CssPalette.h"
#include "utils/palette/HtmlPalette.h"
#include "utils/palette/JsPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class RenderedExportTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Red and blue as 8-bit triples: (65280,0,0) and (0,0,65280) in 16 bits.
        fire_ = palette8({{255, 0, 0}, {0, 0, 255}});
        fire_.setHint(Palette16::HINT_NAME, "Fire");
        fire_.setHint(Palette16::HINT_FILE_EXT, "fire.gpl");
        fire_.setHint(Palette16::HINT_FILE, "fire");
        registerRenderOptions(options_);
    }
    Palette16 fire_;
    OptionsCont options_;
};

TEST_F(RenderedExportTest, HtmlTableExactBytes)
{
    // The colspan is the colour count plus one: one 1-pixel cell per colour and a trailing filler
    // cell. The title is the name followed by the entry count, and the file row shows the
    // extension hint.
    PaletteIO::exportHtml(path("p.html"), fire_);
    EXPECT_EQ(readFile(path("p.html")),
        "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
        "colspan=\"3\">Fire (2 "
        "entries)</td></tr>\n<tr height=\"8\"><td width=\"1\" bgcolor=\"#ff0000\"></td><td "
        "width=\"1\" "
        "bgcolor=\"#0000ff\"></td><td></td></tr>\n<tr><td colspan=\"3\">file: "
        "fire.gpl</td></tr>\n</table>\n");
}

TEST_F(RenderedExportTest, HtmlEscapesNameFileAndComment)
{
    Palette16 p = palette8({{1, 2, 3}});
    // &, <, > and " are escaped in all three text spots. The comment row appears only because a
    // comment hint is set.
    p.setHint(Palette16::HINT_NAME, "R&D <\"hot\">");
    p.setHint(Palette16::HINT_FILE_EXT, "a&b<c>.gpl");
    p.setHint(Palette16::HINT_COMMENT, "x > y & \"z\"");
    PaletteIO::exportHtml(path("p.html"), p);
    EXPECT_EQ(readFile(path("p.html")),
        "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
        "colspan=\"2\">R&amp;D "
        "&lt;&quot;hot&quot;&gt; (1 entries)</td></tr>\n<tr height=\"8\"><td width=\"1\" "
        "bgcolor=\"#010203\"></td><td></td></tr>\n<tr><td colspan=\"2\">file: "
        "a&amp;b&lt;c&gt;.gpl</td></tr>\n<tr><td colspan=\"2\">x &gt; y &amp; "
        "&quot;z&quot;</td></tr>\n</table>\n");
}

TEST_F(RenderedExportTest, HtmlTitleFallsBackToFileNameThenEmpty)
{
    Palette16 p;
    // With no name, the title uses the extension hint. With neither hint, the title is empty and
    // there is no file row, and an empty palette gives colspan 1 with only the filler cell.
    p.setHint(Palette16::HINT_FILE_EXT, "x.gpl");
    PaletteIO::exportHtml(path("p.html"), p);
    EXPECT_EQ(readFile(path("p.html")),
        "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
        "colspan=\"1\">x.gpl (0 "
        "entries)</td></tr>\n<tr height=\"8\"><td></td></tr>\n<tr><td colspan=\"1\">file: "
        "x.gpl</td></tr>\n</table>\n");
    PaletteIO::exportHtml(path("p.html"), Palette16());
    EXPECT_EQ(readFile(path("p.html")),
        "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
        "colspan=\"1\"> (0 "
        "entries)</td></tr>\n<tr height=\"8\"><td></td></tr>\n</table>\n");
}

TEST_F(RenderedExportTest, CssRulesExactBytes)
{
    // %i expands to the colour's index, so the rules are .c0 and .c1.
    options_.setValue("css.name", ".c%i");
    options_.setValue("css.attribute", "color");
    PaletteIO::exportPalette(fire_, path("p.css"), PF_CSS, options_);
    EXPECT_EQ(readFile(path("p.css")), ".c0 { color: #ff0000; }\n.c1 { color: #0000ff; }\n");

    // The options are unlocked before the same options are set a second time.
    options_.unlockAll();
    // %% writes a literal percent, %n the name hint ("Fire") and %f the file hint ("fire").
    options_.setValue("css.name", ".c%i%%-%n-%f");
    options_.setValue("css.attribute", "color");
    PaletteIO::exportPalette(fire_, path("p.css"), PF_CSS, options_);
    EXPECT_EQ(readFile(path("p.css")),
        ".c0%-Fire-fire { color: #ff0000; }\n.c1%-Fire-fire { color: #0000ff; }\n");
}

TEST_F(RenderedExportTest, JavaScriptExactBytes)
{
    // The variable name comes out as "Fire_pal": %i contributes nothing here. "triplet" writes
    // each colour as [r,g,b] in 8-bit values.
    options_.setValue("js.name", "%n_pal%i");
    options_.setValue("js.type", "triplet");
    PaletteIO::exportPalette(fire_, path("p.js"), PF_JAVASCRIPT, options_);
    EXPECT_EQ(readFile(path("p.js")), "var Fire_pal=[[255,0,0],[0,0,255]];\n");
    options_.unlockAll();
    // "hex" writes each colour as a quoted "#rrggbb" string instead.
    options_.setValue("js.type", "hex");
    PaletteIO::exportPalette(fire_, path("p.js"), PF_JAVASCRIPT, options_);
    EXPECT_EQ(readFile(path("p.js")), "var Fire_pal=[\"#ff0000\",\"#0000ff\"];\n");
}

TEST_F(RenderedExportTest, JavaScriptOfEmptyPaletteNeedsNoType)
{
    // js.type is never set, and the empty palette still exports without it.
    options_.setValue("js.name", "%f");
    Palette16 empty;
    empty.setHint(Palette16::HINT_FILE, "e");
    PaletteIO::exportPalette(empty, path("p.js"), PF_JAVASCRIPT, options_);
    EXPECT_EQ(readFile(path("p.js")), "var e=[];\n");
}

TEST_F(RenderedExportTest, BadOptionsLeaveAnExistingFileUntouched)
{
    const std::string before = "precious\n";
    writeFile(path("keep.js"), before);
    writeFile(path("keep.css"), before);

    options_.setValue("js.name", "%n_pal");
    // Type names are case-sensitive: "HEX" is rejected, whereas "hex" is accepted.
    options_.setValue("js.type", "HEX");
    EXPECT_TRUE(throwsDescribed(
        [&] { PaletteIO::exportPalette(fire_, path("keep.js"), PF_JAVASCRIPT, options_); },
        "Error on palette export",
        "'HEX' is not an allowed attribute for the 'js.type' option (exception should have "
        "been checked before)."));
    EXPECT_EQ(readFile(path("keep.js")), before);

    // Options without a value and options never registered.
    OptionsCont unset;
    registerRenderOptions(unset);
    OptionsCont none;
    struct Case {
        const OptionsCont& options;
        PaletteFormat format;
        const char* file;
        const char* text;
    };
    // Registered options without values and unregistered options fail with different messages.
    // Neither kind may touch the file.
    const Case cases[] = {
        {unset, PF_CSS, "keep.css", "The option is not set!"},
        {none, PF_CSS, "keep.css", "This is not a string option!"},
        {unset, PF_JAVASCRIPT, "keep.js", "The option is not set!"},
        {none, PF_JAVASCRIPT, "keep.js", "This is not a string option!"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(throwsMessage(
            [&] { PaletteIO::exportPalette(fire_, path(c.file), c.format, c.options); }, c.text));
        EXPECT_EQ(readFile(path(c.file)), before) << c.file;
    }
    // js.type without a value, js.name set.
    OptionsCont noType;
    registerRenderOptions(noType);
    noType.setValue("js.name", "p");
    EXPECT_THROW(PaletteIO::exportPalette(fire_, path("keep.js"), PF_JAVASCRIPT, noType),
        std::runtime_error);
    EXPECT_EQ(readFile(path("keep.js")), before);
}

TEST_F(RenderedExportTest, ChannelsAreMaskedToTheirByte)
{
    Palette16 p;
    // Each channel's second byte is written: 0xFFFFFFFF gives 0xFF, 0x1ABCD gives 0xAB (171), and
    // 0x10000 gives 0x00.
    p.addColor(0xFFFFFFFFu, 0x1ABCDu, 0x10000u, 0);
    options_.setValue("js.name", "p");
    options_.setValue("js.type", "triplet");
    PaletteIO::exportPalette(p, path("p.js"), PF_JAVASCRIPT, options_);
    EXPECT_EQ(readFile(path("p.js")), "var p=[[255,171,0]];\n");
    PaletteIO::exportHtml(path("p.html"), p);
    EXPECT_NE(readFile(path("p.html")).find("bgcolor=\"#ffab00\""), std::string::npos);
}

} // namespace
