// The palette clipboard: copy, paste and replace, within one view and
// between two, as text, as a single colour and as palette data.

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "PaletteViewTestUtil.h"

using namespace hmtest;
using namespace pvtest;
using Events = SignalLog::Events;

namespace {

// A to D differ only in red, so expected lists show order at a glance. X and Y match the strings
// "#ffaabbcc" and "#ff112233" used with putMime.
const Color16 A = rgb8(1, 0, 0), B = rgb8(2, 0, 0), C = rgb8(3, 0, 0), D = rgb8(4, 0, 0);
const Color16 X = rgb8(0xAA, 0xBB, 0xCC), Y = rgb8(0x11, 0x22, 0x33);

// Colours read back from the clipboard carry alpha 255 << 8.
Color16 pasted(const Color16& c) { return Color16(c.r, c.g, c.b, 65280u); }

// Returns null when the clipboard offers nothing, which PaletteWithoutClipboardDataFails checks
// for.
const QMimeData* clip() { return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard); }

// Puts palette data under the views' MIME type and adds text only for a non-null string. The
// clipboard takes ownership of the QMimeData.
void putMime(const QByteArray& data, const QString& text = QString())
{
    auto* m = new QMimeData;
    m->setData(PaletteView::getMimeType(), data);
    if (!text.isNull())
        m->setText(text);
    QGuiApplication::clipboard()->setMimeData(m, QClipboard::Clipboard);
}

// Offers only colour data, with neither text nor palette data.
void putColor(const QColor& c)
{
    auto* m = new QMimeData;
    m->setColorData(c);
    QGuiApplication::clipboard()->setMimeData(m, QClipboard::Clipboard);
}

// Wraps the raw pointer from mainWindowView so each test deletes its view.
std::unique_ptr<PaletteView> viewOf(const Palette16& p)
{
    return std::unique_ptr<PaletteView>(mainWindowView(p));
}

// The name and comment hints let tests tell whether an operation kept a palette's hints or dropped
// them.
Palette16 named(Palette16 p)
{
    p.setHint(Palette16::HINT_NAME, "name");
    p.setHint(Palette16::HINT_COMMENT, "comment");
    return p;
}

// Clearing the clipboard before and after each test keeps one test's data from reaching the next.
class PaletteClipboard : public ::testing::Test {
protected:
    void SetUp() override { clearClipboard(); }
    void TearDown() override { clearClipboard(); }
};

} // namespace

// ------------------------------------------------------------------ custom data

TEST_F(PaletteClipboard, MimeTypeIsSharedByAllViews)
{
    EXPECT_EQ(PaletteView::getMimeType(), "application/huemill;palette");
}

TEST_F(PaletteClipboard, SelectionAsMimeText)
{
    auto v = viewOf(threeEntries());
    // Each entry becomes '#' plus alpha "ff" plus RRGGBB, so (255, 128, 0) gives #ffff8000. With
    // nothing selected every entry is written.
    EXPECT_EQ(v->selectionAsMimeText(), QByteArray("#ffff8000#ff000000#ff123456"));
    v->setSelected({0, 2});
    EXPECT_EQ(v->selectionAsMimeText(), QByteArray("#ffff8000#ff123456"));
    // Indices -1, 3 and 99 lie outside the three entries and are skipped, leaving only entry 1.
    v->setSelected({-1, 1, 3, 99});
    EXPECT_EQ(v->selectionAsMimeText(), QByteArray("#ff000000"));
    // The entry's alpha is not carried: the program always writes "ff".
    v->setPalette(paletteOf({Color16(0x1200, 0x3400, 0x5600, 0)}));
    v->selectNone();
    EXPECT_EQ(v->selectionAsMimeText(), QByteArray("#ff123456"));
}

TEST_F(PaletteClipboard, ParsePastedColors)
{
    // The data is cut into nine-character pieces. "#80102030" keeps alpha 0x80 as 0x8000 and each
    // channel as value << 8. A piece that does not parse becomes opaque black, and the empty
    // string gives no colours.
    struct Case {
        const char* data;
        std::vector<Color16> want;
    } cases[] = {
        {"", {}},
        {"#ffff8000#ff000000#ff123456",
            {pasted(rgb8(255, 128, 0)), pasted(rgb8(0, 0, 0)), pasted(rgb8(18, 52, 86))}},
        // Ten characters: one colour and a one-character piece, opaque black.
        {"#ffff8000x", {pasted(rgb8(255, 128, 0)), pasted(rgb8(0, 0, 0))}},
        {"#80102030", {Color16(0x1000, 0x2000, 0x3000, 0x8000)}},
        {"#zzzzzzzz#ff010203", {pasted(rgb8(0, 0, 0)), pasted(rgb8(1, 2, 3))}},
        // A shorter last piece is still read as a colour name.
        {"#ff010203#fff", {pasted(rgb8(1, 2, 3)), pasted(rgb8(255, 255, 255))}},
    };
    for (const Case& c : cases) {
        const std::vector<Color16> got = PaletteView::parsePastedColors(QByteArray(c.data));
        ASSERT_EQ(got.size(), c.want.size()) << c.data;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i] == c.want[i]) << c.data << " entry " << i;
    }
}

// ------------------------------------------------------------------ copy

TEST_F(PaletteClipboard, CopyWithNothingSelectedCopiesEveryEntry)
{
    auto v = viewOf(threeEntries());
    QSignalSpy sel(v.get(), &PaletteView::selectionChanged);
    QSignalSpy pal(v.get(), &PaletteView::paletteChanged);
    // Three entries go out as text from the default templates, joined by ", ", plus palette data
    // equal to selectionAsMimeText. No colour data is set, and neither signal is emitted.
    EXPECT_TRUE(v->copy());
    ASSERT_NE(clip(), nullptr);
    EXPECT_EQ(clip()->text(), "#ff8000, #000000, #123456") << "the default templates";
    EXPECT_EQ(clip()->data(PaletteView::getMimeType()), QByteArray("#ffff8000#ff000000#ff123456"));
    EXPECT_FALSE(clip()->hasColor());
    EXPECT_EQ(sel.count() + pal.count(), 0);
}

TEST_F(PaletteClipboard, CopyUsesTheViewsTemplates)
{
    auto v = viewOf(named(threeEntries()));
    // The arguments are header, entry, divider and footer. %n in the footer expands to the name
    // hint, and %i keeps each entry's index in the palette.
    v->setTextFormat("[", "%i:%R%G%B", ",", "]%n");
    QString h, e, d, f;
    v->getTextFormat(h, e, d, f);
    EXPECT_EQ(QStringList({h, e, d, f}), QStringList({"[", "%i:%R%G%B", ",", "]%n"}));
    v->copy();
    EXPECT_EQ(clip()->text(), "[0:ff8000,1:000000,2:123456]name");
    v->setSelected({0, 2});
    v->copy();
    EXPECT_EQ(clip()->text(), "[0:ff8000,2:123456]name");
    EXPECT_EQ(clip()->data(PaletteView::getMimeType()), QByteArray("#ffff8000#ff123456"));
}

TEST_F(PaletteClipboard, CopyOfOneEntryIsASingleColor)
{
    auto v = viewOf(threeEntries());
    v->setTextFormat("[", "%i:%R%G%B", ",", "]");
    // One selected entry is copied as a colour. Its text follows the single-colour format: 0 gives
    // "#rrggbb", 1 bare hex, and 2 a decimal triple. No palette data is written.
    v->setSelected({0});
    const char* want[] = {"#ff8000", "ff8000", "(255, 128, 0)"};
    for (int format = 0; format < 3; ++format) {
        v->setSingleColorFormat(format);
        EXPECT_EQ(v->getSingleColorFormat(), format);
        v->copy();
        EXPECT_EQ(clip()->text(), want[format]);
        EXPECT_TRUE(clip()->hasColor());
        EXPECT_EQ(qvariant_cast<QColor>(clip()->colorData()), QColor(255, 128, 0, 255));
        EXPECT_FALSE(clip()->hasFormat(PaletteView::getMimeType())) << "no custom data";
    }
}

TEST_F(PaletteClipboard, CopySkipsSelectedIndicesBeyondThePalette)
{
    auto v = viewOf(threeEntries());
    // "kept" shows that copying a lone out-of-range index returns true yet leaves the clipboard
    // text as it was.
    QGuiApplication::clipboard()->setText("kept");
    // A single selected index beyond the palette copies nothing.
    for (int index : {3, 300, -1}) {
        v->setSelected({index});
        EXPECT_TRUE(v->copy());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << index;
        EXPECT_FALSE(clip()->hasFormat(PaletteView::getMimeType()));
    }
    // With several, only those inside are written.
    v->setSelected({-4, 1, 5, 300});
    v->copy();
    EXPECT_EQ(clip()->text(), "#000000");
    EXPECT_EQ(clip()->data(PaletteView::getMimeType()), QByteArray("#ff000000"));
}

TEST_F(PaletteClipboard, ClipboardTextStopsAtEntry262140)
{
    Palette16 big;
    // That is one entry past the 262140 limit. With entry template "x" and an empty header,
    // divider and footer, each written entry adds one character, so the text length counts the
    // entries written. The data takes nine characters for every entry.
    big.colors.assign(262141, rgb8(1, 2, 3));
    PaletteView v(big, 64, 1, 1, 0, 0, 0, 0, 0, 0, QColor(Qt::black));
    v.setTextFormat("", "x", "", "");
    v.copy();
    EXPECT_EQ(clip()->text().size(), 262140);
    EXPECT_EQ(clip()->data(PaletteView::getMimeType()).size(), 262141 * 9)
        << "the data has no limit";
}

// ------------------------------------------------------------------ paste

TEST_F(PaletteClipboard, PasteWithoutClipboardDataFails)
{
    auto v = viewOf(threeEntries());
    v->setSelected({1});
    SignalLog log(*v);
    // Skips when clearing has not emptied the platform's clipboard.
    if (clip() != nullptr)
        GTEST_SKIP() << "this platform's clipboard always offers data";
    EXPECT_FALSE(v->paste());
    EXPECT_FALSE(v->replace());
    // A failed paste or replace emits nothing and leaves the selection.
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(v->getSelection(), std::set<int> {1});
}

TEST_F(PaletteClipboard, PasteColorAppendsOrGoesAfterEachSelectedEntry)
{
    {
        // With nothing selected, the colour is appended at the end and the hints survive.
        // selectionChanged comes before paletteChanged.
        auto v = viewOf(named(paletteOf({A, B, C})));
        putColor(QColor(0xAA, 0xBB, 0xCC));
        SignalLog log(*v);
        ASSERT_TRUE(v->paste());
        expectColors(v->getPalette(), {A, B, C, pasted(X)});
        EXPECT_EQ(v->getPalette().getHint(Palette16::HINT_NAME), "name")
            << "appending keeps the hints";
        EXPECT_EQ(log.events, (Events {"sel", "pal"}));
    }
    {
        auto v = viewOf(named(paletteOf({A, B, C})));
        // A copy is inserted after each selected entry, at 0 and 2, giving A X B C X. The rebuilt
        // palette drops the hints and the selection is cleared.
        v->setSelected({0, 2});
        putColor(QColor(0xAA, 0xBB, 0xCC));
        SignalLog log(*v);
        ASSERT_TRUE(v->paste());
        expectColors(v->getPalette(), {A, pasted(X), B, C, pasted(X)});
        EXPECT_TRUE(v->getSelection().empty());
        EXPECT_TRUE(v->getPalette().hints.empty()) << "a rebuilt palette carries no hints";
        EXPECT_EQ(log.events, (Events {"sel", "pal"}));
    }
}

TEST_F(PaletteClipboard, PasteAtTheMaximumSizeChangesNothingButStillSignals)
{
    Palette16 full;
    // This test treats 1024 entries as the maximum size. The paste still returns true and emits
    // both signals while the palette stays equal to full.
    full.colors.assign(1024, A);
    auto v = viewOf(full);
    putColor(QColor(0xAA, 0xBB, 0xCC));
    SignalLog log(*v);
    EXPECT_TRUE(v->paste());
    EXPECT_EQ(v->getPalette(), full);
    EXPECT_EQ(log.events, (Events {"sel", "pal"}));

    // Below the maximum, a list is appended as far as it fits.
    v->setMaxPaletteSize(4);
    v->setPalette(paletteOf({A, B}));
    putMime("#ffaabbcc#ff112233#ff010203");
    ASSERT_TRUE(v->paste());
    expectColors(v->getPalette(), {A, B, pasted(X), pasted(Y)});

    // With entries selected the maximum cuts the rebuilt palette.
    v->setPalette(paletteOf({A, B, C}));
    v->setSelected({0});
    putColor(QColor(0xAA, 0xBB, 0xCC));
    // A X B C is built, then cut to the maximum of 3, giving A X B.
    v->setMaxPaletteSize(3);
    ASSERT_TRUE(v->paste());
    expectColors(v->getPalette(), {A, pasted(X), B});
}

TEST_F(PaletteClipboard, PasteListGoesAfterEachSelectedEntry)
{
    auto v = viewOf(named(paletteOf({A, B, C})));
    // The list goes after entries 0 and 2; index 10 lies beyond the palette and adds nothing.
    v->setSelected({0, 2, 10});
    putMime("#ffaabbcc#ff112233");
    ASSERT_TRUE(v->paste());
    expectColors(v->getPalette(), {A, pasted(X), pasted(Y), B, C, pasted(X), pasted(Y)});
    EXPECT_TRUE(v->getPalette().hints.empty());
    EXPECT_TRUE(v->getSelection().empty());
}

TEST_F(PaletteClipboard, PasteWithFixedSizeKeepsTheSize)
{
    const Color16 F = rgb8(7, 7, 7);
    struct Case {
        const char* name;
        std::set<int> selection;
        bool list;
        std::vector<Color16> want;
    } cases[] = {
        {"colour after entry 0", {0}, false, {A, pasted(X), B}},
        {"list after entry 1", {1}, true, {A, B, pasted(X)}},
        {"append to a full palette", {}, false, {A, B, C}},
    };
    for (const Case& c : cases) {
        auto v = viewOf(paletteOf({A, B, C}));
        // With a fixed size the result is cut back to 3 entries. A B X Y C becomes A B X, and
        // appending to a full palette drops the colour, so the fill colour F appears in no case.
        v->setFixedSize(true);
        v->setFillColor(F);
        v->setSelected(c.selection);
        if (c.list)
            putMime("#ffaabbcc#ff112233");
        else
            putColor(QColor(0xAA, 0xBB, 0xCC));
        ASSERT_TRUE(v->paste()) << c.name;
        ASSERT_EQ(v->getPalette().colors.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(v->getPalette().colors[i] == c.want[i]) << c.name << " entry " << i;
    }
}

TEST_F(PaletteClipboard, PasteOfEmptyDataFailsAndOfPlainTextChangesNothing)
{
    auto v = viewOf(named(paletteOf({A, B, C})));
    v->setSelected({1});
    SignalLog log(*v);
    // Empty palette data makes both operations fail even though text is present, with no signals
    // and the selection kept.
    putMime(QByteArray(), "text too");
    EXPECT_FALSE(v->paste());
    EXPECT_FALSE(v->replace());
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(v->getSelection(), std::set<int> {1});

    // Neither a colour nor palette data: nothing is pasted, yet the selection
    // is cleared and both signals come.
    QGuiApplication::clipboard()->setText("#ff0000");
    EXPECT_TRUE(v->paste());
    EXPECT_EQ(v->getPalette(), named(paletteOf({A, B, C})));
    EXPECT_TRUE(v->getSelection().empty());
    EXPECT_EQ(log.events, (Events {"sel", "pal"}));
}

TEST_F(PaletteClipboard, PasteResetsTheAnchor)
{
    auto v = viewOf(paletteOf({A, B, C, D}));
    // The click on cell 0 sets the anchor and paste clears it. A later click on cell 3 in the mode
    // set by setSelectionModes(true, false) therefore selects only 3, not the range 0..3.
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, cellCenter(0));
    putColor(QColor(0xAA, 0xBB, 0xCC));
    ASSERT_TRUE(v->paste());
    v->setSelectionModes(true, false);
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, cellCenter(3));
    EXPECT_EQ(v->getSelection(), std::set<int> {3})
        << "a range click without anchor is a plain click";
}

// ------------------------------------------------------------------ replace

TEST_F(PaletteClipboard, ReplaceWithAListRepeatsIt)
{
    auto v = viewOf(named(paletteOf({A, B, C, D})));
    // Two colours cycle over three selected entries, giving X, Y, X. Replace keeps the selection
    // and the hints and emits only paletteChanged.
    v->setSelected({1, 2, 3});
    putMime("#ffaabbcc#ff112233");
    SignalLog log(*v);
    ASSERT_TRUE(v->replace());
    expectColors(v->getPalette(), {A, pasted(X), pasted(Y), pasted(X)});
    EXPECT_EQ(v->getSelection(), (std::set<int> {1, 2, 3})) << "the selection stays";
    EXPECT_EQ(v->getPalette().getHint(Palette16::HINT_NAME), "name") << "and so do the hints";
    EXPECT_EQ(log.events, (Events {"pal"}));

    // Indices beyond the palette use up their place in the list.
    v->setPalette(paletteOf({A, B, C, D}));
    // Selected indices take list places in ascending order. -1 uses up X, 0 gets Y, 2 gets (1, 2,
    // 3), and 3 wraps round to X.
    v->setSelected({-1, 0, 2, 3});
    putMime("#ffaabbcc#ff112233#ff010203");
    ASSERT_TRUE(v->replace());
    expectColors(v->getPalette(), {pasted(Y), B, pasted(rgb8(1, 2, 3)), pasted(X)});
}

TEST_F(PaletteClipboard, ReplaceWithAColorSetsEverySelectedEntry)
{
    auto v = viewOf(paletteOf({A, B, C}));
    // Index 5 lies beyond the palette and is ignored, so the size stays 3.
    v->setSelected({0, 2, 5});
    putColor(QColor(0xAA, 0xBB, 0xCC));
    ASSERT_TRUE(v->replace());
    expectColors(v->getPalette(), {pasted(X), B, pasted(X)});
    EXPECT_EQ(v->getPalette().colors.size(), 3u);
}

TEST_F(PaletteClipboard, ReplaceNeedsASelection)
{
    auto v = viewOf(paletteOf({A, B, C}));
    putColor(QColor(0xAA, 0xBB, 0xCC));
    SignalLog log(*v);
    // With nothing selected, replace fails and emits nothing.
    EXPECT_FALSE(v->replace());
    EXPECT_TRUE(log.events.empty());
    // Plain text: nothing changes, but it signals and succeeds.
    v->setSelected({1});
    // The selection is kept, so only paletteChanged is logged.
    QGuiApplication::clipboard()->setText("text");
    EXPECT_TRUE(v->replace());
    EXPECT_EQ(v->getPalette(), paletteOf({A, B, C}));
    EXPECT_EQ(log.events, (Events {"pal"}));
}

// ------------------------------------------------------------------ two views

TEST_F(PaletteClipboard, CopyAndPasteBetweenTwoViews)
{
    auto source = viewOf(paletteOf({A, B, C, D}));
    auto target = viewOf(paletteOf({X}));

    // Several entries travel as palette data.
    source->setSelected({1, 3});
    source->copy();
    ASSERT_TRUE(target->paste());
    expectColors(target->getPalette(), {X, pasted(B), pasted(D)});

    // One entry travels as a colour: pasting it inserts one colour.
    source->setSelected({2});
    source->copy();
    target->setSelected({0});
    ASSERT_TRUE(target->paste());
    expectColors(target->getPalette(), {X, pasted(C), pasted(B), pasted(D)});

    // The whole palette, copied with nothing selected, replaces a selection.
    source->selectNone();
    source->copy();
    target->setSelected({0, 1, 2, 3});
    ASSERT_TRUE(target->replace());
    expectColors(target->getPalette(), {pasted(A), pasted(B), pasted(C), pasted(D)});
}

TEST_F(PaletteClipboard, CutAndPasteWithinOneView)
{
    auto v = viewOf(paletteOf({A, B, C, D}));
    // cut_remove removes entries 0 and 1 and leaves them on the clipboard. Pasting after the new
    // entry 1 (D) brings them back at the end, with clipboard alpha.
    v->setSelected({0, 1});
    ASSERT_TRUE(v->cut_remove());
    expectColors(v->getPalette(), {C, D});
    v->setSelected({1});
    ASSERT_TRUE(v->paste());
    expectColors(v->getPalette(), {C, D, pasted(A), pasted(B)});
}
