// The palette grid: rendering, selection by clicks, size limits, edit slots
// and colour editing through the colour dialog.

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "PaletteViewTestUtil.h"
#include "support/ColorDialogDriver.h"
#include "support/ScriptedPrompts.h"

using namespace hmtest;
using namespace pvtest;
using Events = SignalLog::Events;

namespace {

// Opaque yellow as a QRgb (alpha, red, green and blue bytes): the colour the tests expect on every
// pixel of a selected cell's frame.
const QRgb YELLOW = 0xFFFFFF00u;
// The tests expect this colour on the margins and gaps of every view that mainWindowView builds.
const QRgb BG = 0xFF28323Cu; // QColor(40, 50, 60)

// Builds an opaque QRgb (alpha 255) from byte values; the casts are there only because qRgb takes
// int.
QRgb opaque(unsigned r, unsigned g, unsigned b) { return qRgb(int(r), int(g), int(b)); }

// The default of 16 columns matches the main-window grid; cellCenter needs the column count to
// turn an index into a row and column, so a view with another count must pass it.
void click(PaletteView& v, int index, int columns = 16)
{
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, cellCenter(index, columns));
}

// A bare left press at any point (QTest takes (0, 0) for "the centre").
void pressAt(PaletteView& v, QPoint at)
{
    // Sent straight to the widget with no release after it; the hit-test cases read the selection
    // right after this, so the press alone already changes it.
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&v, &press);
}

// What a user's double click delivers: press, release, double click, release.
void userDoubleClick(PaletteView& v, QPoint at)
{
    // The leading press and release select the cell before the double-click event arrives; the
    // double-click tests depend on this, because the dialog starts from the entry selected by that
    // first press.
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, at);
}

// Inclusive on both ends, e.g. range(3, 7) is {3, 4, 5, 6, 7}; it returns an empty set when from
// is greater than to.
std::set<int> range(int from, int to)
{
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// SetUp clears the clipboard so that each test which reads clipboard text sees only what that
// test, or the slot it calls, put there.
class PaletteViewTest : public ::testing::Test {
protected:
    void SetUp() override { clearClipboard(); }
};

} // namespace

// ------------------------------------------------------------------ rendering

TEST_F(PaletteViewTest, MainWindowLayoutGeometryAndPixels)
{
    Palette16 p = Palette16::createGray256();
    // Entry 17 is changed to orange so that cell 17 stands out from its grey neighbours and its
    // bounds can be checked exactly.
    p.colors[17] = rgb8(255, 128, 0);
    std::unique_ptr<PaletteView> v(mainWindowView(p));
    const QImage* img = v->getImage();
    ASSERT_NE(img, nullptr);
    // The rendered buffer is RGBA8888, but QImage::pixel still returns an ARGB QRgb, so
    // comparisons with qRgb values work unchanged.
    EXPECT_EQ(img->format(), QImage::Format_RGBA8888);
    // 1 + 16 * 12 + 15 * 2 + 1 both ways.
    EXPECT_EQ(img->width(), 224);
    EXPECT_EQ(img->height(), 224);
    EXPECT_EQ(v->width(), 224);
    EXPECT_EQ(v->height(), 224);
    // Equal minimum and maximum sizes mean the widget cannot be stretched past the 224-pixel grid
    // by a layout.
    EXPECT_EQ(v->minimumSize(), v->maximumSize()) << "the size is fixed to the grid";
    EXPECT_EQ(v->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(v->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // Margins and gaps show the background.
    EXPECT_EQ(img->pixel(0, 0), BG);
    // Cell column c starts at x = 1 + c * (12 + 2); column 0 covers 1..12 and column 1 starts at
    // 15, so x = 13 and x = 14 are the two gap pixels. Row 13 is the matching vertical gap.
    EXPECT_EQ(img->pixel(13, 5), BG);
    EXPECT_EQ(img->pixel(14, 5), BG);
    EXPECT_EQ(img->pixel(5, 13), BG);
    EXPECT_EQ(img->pixel(223, 223), BG);
    // Cell 0 covers (1,1)..(12,12); cell 17 (row 1, column 1) covers (15,15)..(26,26).
    EXPECT_EQ(img->pixel(1, 1), opaque(0, 0, 0));
    EXPECT_EQ(img->pixel(12, 12), opaque(0, 0, 0));
    EXPECT_EQ(img->pixel(15, 15), opaque(255, 128, 0));
    EXPECT_EQ(img->pixel(26, 26), opaque(255, 128, 0));
    EXPECT_EQ(img->pixel(27, 26), BG);
    // The last cell, grey 255.
    EXPECT_EQ(img->pixel(222, 222), opaque(255, 255, 255));
    EXPECT_EQ(img->pixel(211, 211), opaque(255, 255, 255));
}

TEST_F(PaletteViewTest, EntryAlphaIsNotShownAndBackgroundAlphaIsKept)
{
    // The red channel 65280 is 0xFF00, which shows as 255. Alpha 0 would make the cell invisible
    // if entry alpha were used; the expected opaque red shows that it is ignored.
    Palette16 p = paletteOf({Color16(65280, 0, 0, 0)});
    // Arguments: 2 columns, 4x4 cells, vertical and horizontal gaps of 1, margins of 1 (top,
    // right, bottom, left), and a half-transparent background colour whose alpha must reach the
    // image.
    PaletteView v(p, 2, 4, 4, 1, 1, 1, 1, 1, 1, QColor(10, 20, 30, 128));
    const QImage* img = v.getImage();
    EXPECT_EQ(img->pixel(1, 1), opaque(255, 0, 0));
    EXPECT_EQ(img->pixel(0, 0), qRgba(10, 20, 30, 128));
    // The second column has no entry: background.
    EXPECT_EQ(img->pixel(7, 2), qRgba(10, 20, 30, 128));
}

TEST_F(PaletteViewTest, InvalidBackgroundTakesTheWidgetsBackgroundRole)
{
    PaletteView v(Palette16(), 4, 3, 3, 1, 1, 2, 2, 2, 2, QColor());
    // The background role's colour is read before any rendering. An invalid QColor background must
    // come out as exactly this colour, alpha included, which is why rgba() is compared.
    const QColor role = v.QWidget::palette().color(v.backgroundRole());
    v.setPaletteSize(1);
    const QImage* img = v.getImage();
    EXPECT_EQ(img->pixel(0, 0), role.rgba());
}

TEST_F(PaletteViewTest, SelectionFrameLiesOnTheCellsOutermostPixels)
{
    std::unique_ptr<PaletteView> v(mainWindowView(Palette16::createGray256()));
    v->setSelected({17});
    const QImage* img = v->getImage();
    // Cell 17: (15,15)..(26,26), grey 17.
    for (int k = 15; k <= 26; ++k) {
        EXPECT_EQ(img->pixel(k, 15), YELLOW);
        EXPECT_EQ(img->pixel(k, 26), YELLOW);
        EXPECT_EQ(img->pixel(15, k), YELLOW);
        EXPECT_EQ(img->pixel(26, k), YELLOW);
    }
    EXPECT_EQ(img->pixel(16, 16), opaque(17, 17, 17));
    EXPECT_EQ(img->pixel(25, 25), opaque(17, 17, 17));
    EXPECT_EQ(img->pixel(14, 14), BG);
    EXPECT_EQ(img->pixel(27, 27), BG);
    // Unselected neighbours have no frame.
    EXPECT_EQ(img->pixel(1, 1), opaque(0, 0, 0));
}

TEST_F(PaletteViewTest, EmptyPaletteIsAFullRowWideAndMarginsMinusGapHigh)
{
    // With no entries there are no rows, so the height is top + bottom margin minus one vertical
    // gap: 1 + 1 - 2 = 0. The width still fits a full 16-column row.
    std::unique_ptr<PaletteView> v(mainWindowView(Palette16()));
    // 1 + 1 - 2 = 0 rows of pixels.
    EXPECT_EQ(v->width(), 224);
    EXPECT_EQ(v->height(), 0);

    // Here the order of margins is top 5, right 6, bottom 7, left 8 and the vertical gap is 3, so
    // the height is 5 + 7 - 3 = 9. The width is left 8 + four 10-pixel cells + three 2-pixel gaps
    // + right 6 = 60.
    PaletteView w(Palette16(), 4, 10, 10, 3, 2, 5, 6, 7, 8, QColor(Qt::black));
    EXPECT_EQ(w.width(), 8 + 4 * 10 + 3 * 2 + 6);
    EXPECT_EQ(w.height(), 5 + 7 - 3);
    EXPECT_EQ(w.getImage()->width(), w.width());
    EXPECT_EQ(w.getImage()->height(), 9);
}

TEST_F(PaletteViewTest, LastRowShowsBackgroundAndClicksThereSelectWithoutFrame)
{
    std::unique_ptr<PaletteView> v(mainWindowView(Palette16::createGray256()));
    // 250 entries still need 16 rows of 16, since 250 / 16 rounds up to 16. Cells 250..255 of the
    // last row have no entry and are drawn as background.
    v->setPalette([] {
        Palette16 p = Palette16::createGray256();
        p.colors.resize(250);
        return p;
    }());
    EXPECT_EQ(v->height(), 1 + 16 * 12 + 15 * 2 + 1) << "16 rows";
    const QImage* img = v->getImage();
    EXPECT_EQ(img->pixel(cellCenter(249)), opaque(249, 249, 249));
    for (int i = 250; i < 256; ++i)
        EXPECT_EQ(img->pixel(cellCenter(i)), BG) << i;

    // Clicks in the empty tail still select: the selection holds index 252 even though the palette
    // ends at 249. Only the frame is left out for such an index.
    click(*v, 252);
    EXPECT_EQ(v->getSelection(), std::set<int> {252});
    img = v->getImage();
    const QPoint c = cellCenter(252);
    EXPECT_EQ(img->pixel(c.x() - 5, c.y() - 5), BG) << "no frame for an index beyond the palette";
}

TEST_F(PaletteViewTest, DisplayPixelsMaskEachChannel)
{
    // Channels beyond 65535 come from unclamped colour-model conversions;
    // each must show its own low byte and leave its neighbours alone.
    Palette16 p = paletteOf({Color16(0, 0x1FF00, 0, 65535), Color16(0, 0, 0x1FF00, 65535),
        Color16(0x1FF00, 0, 0, 65535)});
    // Three columns of 2x2 cells with no gaps or margins, so the cells start at x = 0, 2 and 4.
    // Each over-range channel 0x1FF00 has the high byte 0x1FF, which must show as 0xFF = 255
    // without its extra bit spilling into the next channel.
    PaletteView v(p, 3, 2, 2, 0, 0, 0, 0, 0, 0, QColor(Qt::white));
    const QImage* img = v.getImage();
    EXPECT_EQ(img->pixel(0, 0), opaque(0, 255, 0));
    EXPECT_EQ(img->pixel(2, 0), opaque(0, 0, 255));
    EXPECT_EQ(img->pixel(4, 0), opaque(255, 0, 0));
}

TEST_F(PaletteViewTest, HiddenPaletteShows256BackgroundCells)
{
    Palette16 p = distinctEntries(5);
    std::unique_ptr<PaletteView> v(mainWindowView(p));
    const QColor role = v->QWidget::palette().color(v->backgroundRole());
    // Hiding the palette draws a full 256-cell grid in the role colour, whatever the palette size
    // (5 here), while the gaps and margins keep the view's own background.
    v->setPaletteVisible(false);
    EXPECT_EQ(v->height(), 224) << "16 rows of placeholder cells";
    const QImage* img = v->getImage();
    EXPECT_EQ(img->pixel(cellCenter(0)), qRgb(role.red(), role.green(), role.blue()));
    EXPECT_EQ(img->pixel(cellCenter(255)), qRgb(role.red(), role.green(), role.blue()));
    EXPECT_EQ(img->pixel(0, 0), BG) << "the gaps keep the view's background";
    EXPECT_EQ(v->getPalette(), p) << "the palette itself is untouched";

    // Showing the palette again goes back to its 5 entries in one row: 1 + 12 + 1 = 14 pixels
    // high.
    v->setPaletteVisible(true);
    EXPECT_EQ(v->height(), 1 + 12 + 1);
    EXPECT_EQ(v->getImage()->pixel(cellCenter(1)), opaque(1, 7, 200));
}

TEST_F(PaletteViewTest, LayoutSettersStoreAndRenderOnRequest)
{
    Palette16 p = distinctEntries(10);
    // 10 entries in 5 columns of 4x4 cells with 1-pixel gaps and no margins: the width is 5 * 4 +
    // 4 = 24 and the height is 2 rows, 2 * 4 + 1 = 9.
    PaletteView v(p, 5, 4, 4, 1, 1, 0, 0, 0, 0, QColor(Qt::black));
    EXPECT_EQ(v.width(), 5 * 4 + 4);
    EXPECT_EQ(v.height(), 2 * 4 + 1);

    v.setColumns(2, false);
    EXPECT_EQ(v.width(), 24) << "no render without the flag";
    // With the render flag the view re-lays out: 2 columns give 2 * 4 + 1 = 9 wide, and 10 / 2 = 5
    // rows give 5 * 4 + 4 = 24 high.
    v.setColumns(2, true);
    EXPECT_EQ(v.width(), 2 * 4 + 1);
    EXPECT_EQ(v.height(), 5 * 4 + 4);

    // The traces below show that setCellSize takes (width, height), setSpacing takes (vertical,
    // horizontal) and setMargins takes (top, right, bottom, left). Entry 3 sits at column 1, row
    // 1: x = 4 + 6 + 3 = 13 and y = 1 + 3 + 2 = 6.
    v.setCellSize(6, 3, true);
    v.setSpacing(2, 3, true);
    v.setMargins(1, 2, 3, 4, true);
    EXPECT_EQ(v.width(), 4 + 2 * 6 + 3 + 2);
    EXPECT_EQ(v.height(), 1 + 5 * 3 + 4 * 2 + 3);
    // Entry 3: column 1, row 1.
    EXPECT_EQ(v.getImage()->pixel(4 + 9, 1 + 5), opaque(3, 21, 200));

    v.setBackground(QColor(1, 2, 3));
    EXPECT_EQ(v.getImage()->pixel(0, 0), opaque(1, 2, 3));
}

TEST_F(PaletteViewTest, SettersKeepColumnsAndCellPlusGapAtLeastOne)
{
    // Zero columns or a zero cell-plus-gap would divide by zero in the
    // rendering and the hit test.
    PaletteView v(distinctEntries(3), 0, 0, 0, 0, 0, 0, 0, 0, 0, QColor(Qt::black));
    EXPECT_EQ(v.width(), 1) << "one column of one-pixel cells";
    EXPECT_EQ(v.height(), 3);
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(0, 2));
    EXPECT_EQ(v.getSelection(), std::set<int> {2});

    v.setColumns(-4, true);
    EXPECT_EQ(v.width(), 1);
    v.setCellSize(3, 3, false);
    v.setSpacing(-5, -5, false); // gaps are raised to -2
    v.setColumns(3, true);
    // Cell 3 plus gap -2 gives a step of 1, so three columns span 3 * 3 + 2 * (-2) = 5 pixels, and
    // x = 2 falls in column 2.
    EXPECT_EQ(v.width(), 3 * 3 + 2 * -2);
    v.setCellSize(-7, 0, true); // cells are raised to 3 and 3
    EXPECT_EQ(v.width(), 3 * 3 + 2 * -2);
    v.selectNone();
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(2, 0));
    EXPECT_EQ(v.getSelection(), std::set<int> {2});
}

// ------------------------------------------------------------------ clicks

TEST_F(PaletteViewTest, PlainClicks)
{
    std::unique_ptr<PaletteView> v(mainWindowView(Palette16::createGray256()));
    SignalLog log(*v);
    QSignalSpy selSpy(v.get(), &PaletteView::selectionChanged);
    QSignalSpy palSpy(v.get(), &PaletteView::paletteChanged);

    // A plain click replaces the whole selection with the clicked cell and renders at once, so the
    // frame is already in the image.
    click(*v, 5);
    EXPECT_EQ(v->getSelection(), std::set<int> {5});
    EXPECT_EQ(v->getImage()->pixel(cellCenter(5) - QPoint(6, 6)), YELLOW)
        << "rendered after the click";
    click(*v, 9);
    EXPECT_EQ(v->getSelection(), std::set<int> {9});
    click(*v, 9); // a plain click on a selected cell leaves nothing selected
    EXPECT_TRUE(v->getSelection().empty());
    // Each of the three clicks emits exactly one selectionChanged, and a click never emits
    // paletteChanged.
    EXPECT_EQ(log.events, (Events {"sel", "sel", "sel"}));
    EXPECT_EQ(selSpy.count(), 3);
    EXPECT_EQ(palSpy.count(), 0);

    // The right button does not select.
    QTest::mouseClick(v.get(), Qt::RightButton, Qt::NoModifier, cellCenter(3));
    EXPECT_TRUE(v->getSelection().empty());
    EXPECT_EQ(selSpy.count(), 3);
}

TEST_F(PaletteViewTest, EveryPixelOfACellHitsThatCellAndMarginsCountAsFirst)
{
    std::unique_ptr<PaletteView> v(mainWindowView(Palette16::createGray256()));
    // Each case lines up with row = (y - 1) / 14 and column = (x - 1) / 14 on the 16-column grid.
    // A gap pixel belongs to the cell before it and a margin pixel to the first row or column; for
    // example (0, 100) gives column 0, row 99 / 14 = 7, index 7 * 16 = 112.
    struct Case {
        QPoint at;
        int index;
    } cases[] = {
        {{1, 1}, 0},
        {{12, 12}, 0},
        {{0, 0}, 0},
        {{13, 13}, 0},
        {{15, 1}, 1},
        {{26, 12}, 1},
        {{1, 15}, 16},
        {{222, 222}, 255},
        {{211, 211}, 255},
        {{0, 100}, 112},
    };
    for (const Case& c : cases) {
        // The selection is cleared before each press, so a press on an already selected cell would
        // not deselect it and spoil the expected single index.
        v->selectNone();
        pressAt(*v, c.at);
        EXPECT_EQ(v->getSelection(), std::set<int> {c.index}) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(PaletteViewTest, EightColumnsSecondRowStartsAtIndexEight)
{
    PaletteView v(Palette16::createGray256(), 8, 12, 12, 2, 2, 1, 1, 1, 1, QColor(Qt::black));
    // With 8 columns the second row starts at index 8. cellCenter is given the same column count
    // so that it aims at row 1, column 0.
    click(v, 8, 8);
    EXPECT_EQ(v.getSelection(), std::set<int> {8});
}

TEST_F(PaletteViewTest, RangeAndToggleClicks)
{
    // One click: the range and toggle flags go to setSelectionModes before the click, and want is
    // the full selection expected after it.
    struct Step {
        bool range, toggle;
        int cell;
        std::set<int> want;
    };
    // The start set is applied with setSelected, which does not set an anchor; this is why the
    // first range click in a case behaves like a plain or toggle click.
    struct Case {
        const char* name;
        std::set<int> start;
        std::vector<Step> steps;
    } cases[] = {
        {"range before any click acts as a plain click", {2, 4}, {{true, false, 7, {7}}}},
        {"range with control before any click toggles", {2, 4},
            {{true, true, 4, {2}}, {true, true, 6, {2, 4, 5, 6}}}},
        {"range to an unselected cell selects the span", {},
            {{false, false, 3, {3}}, {true, false, 7, range(3, 7)}}},
        {"range backwards", {}, {{false, false, 7, {7}}, {true, false, 3, range(3, 7)}}},
        {"range to a selected cell deselects the span", {},
            {{false, false, 3, {3}}, {false, true, 7, {3, 7}}, {false, true, 1, {1, 3, 7}},
                {false, true, 3, {1, 7}}, {true, false, 7, {1}}}},
        {"the anchor moves to the range's end", {},
            {{false, false, 3, {3}}, {true, false, 7, range(3, 7)}, {true, false, 9, range(3, 9)}}},
        {"toggle adds and removes", {},
            {{false, true, 3, {3}}, {false, true, 5, {3, 5}}, {false, true, 3, {5}}}},
        {"range wins over toggle once there is an anchor", {},
            {{false, true, 2, {2}}, {true, true, 4, range(2, 4)}}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps the anchor left by the previous case's clicks from
        // leaking into the next one.
        std::unique_ptr<PaletteView> v(mainWindowView(Palette16::createGray256()));
        v->setSelected(c.start);
        int n = 0;
        // Trace of "range to a selected cell deselects the span": after the clicks on 3, 7, 1 and
        // 3 the selection is {1, 7} and the anchor is 3. The range click on the selected cell 7
        // removes 3..7, leaving {1}.
        for (const Step& s : c.steps) {
            v->setSelectionModes(s.range, s.toggle);
            click(*v, s.cell);
            EXPECT_EQ(v->getSelection(), s.want) << c.name << ", step " << n;
            ++n;
        }
    }
}

TEST_F(PaletteViewTest, SelectionSlotsResetTheAnchorAndEmitSelectionChanged)
{
    std::unique_ptr<PaletteView> v(mainWindowView(distinctEntries(6)));
    SignalLog log(*v);
    // Index 40 lies beyond the 6 entries. selectInvert works only over indices 0..5, so 40 is
    // dropped and {1} is inverted to {0, 2, 3, 4, 5}.
    v->setSelected({1, 40});
    v->selectInvert(); // indices beyond the palette are dropped
    EXPECT_EQ(v->getSelection(), (std::set<int> {0, 2, 3, 4, 5}));
    v->selectAll();
    EXPECT_EQ(v->getSelection(), range(0, 5));
    v->selectNone();
    EXPECT_TRUE(v->getSelection().empty());
    // Only the three slots emit; the earlier setSelected call adds no event.
    EXPECT_EQ(log.events, (Events {"sel", "sel", "sel"}));

    // After each slot a range click has no anchor and acts as a plain click.
    for (void (PaletteView::*slot)() :
        {&PaletteView::selectAll, &PaletteView::selectNone, &PaletteView::selectInvert}) {
        // The plain click on 1 sets the anchor to 1. If a slot kept that anchor, the range click
        // on 3 would act on 1..3 and not just on cell 3.
        v->setSelectionModes(false, false);
        click(*v, 1);
        (v.get()->*slot)();
        v->setSelectionModes(true, false);
        const bool wasSelected = v->getSelection().count(3) != 0;
        click(*v, 3);
        // After selectAll or selectInvert, cell 3 is selected, so the click deselects it and
        // leaves the set empty. After selectNone it is not selected, so the click selects just it.
        EXPECT_EQ(v->getSelection(), wasSelected ? std::set<int> {} : std::set<int> {3});
    }
}

TEST_F(PaletteViewTest, SetPaletteAndSetSelectedEmitNothingAndKeepEachOther)
{
    std::unique_ptr<PaletteView> v(mainWindowView(distinctEntries(10)));
    QSignalSpy selSpy(v.get(), &PaletteView::selectionChanged);
    QSignalSpy palSpy(v.get(), &PaletteView::paletteChanged);
    v->setSelected({2, 30});
    EXPECT_EQ(v->getSelection(), (std::set<int> {2, 30}));
    EXPECT_EQ(v->getImage()->pixel(cellCenter(2) - QPoint(6, 6)), YELLOW);
    Palette16 named = distinctEntries(3);
    named.setHint(Palette16::HINT_NAME, "n");
    // The new palette has 3 entries, yet the selection keeps index 30 and also 2. Selections are
    // not trimmed to the palette, and the palette's hints are kept in full.
    v->setPalette(named);
    EXPECT_EQ(v->getPalette(), named);
    EXPECT_EQ(v->getSelection(), (std::set<int> {2, 30})) << "the selection stays";
    v->setSelected(v->getSelection()); // never assigned to itself
    EXPECT_EQ(v->getSelection(), (std::set<int> {2, 30}));
    EXPECT_EQ(v->getSelectedSorted(), (std::vector<int> {2, 30}));
    // Changing the size, the maximum size or the columns emits neither signal, even though the
    // palette is changed by the first two.
    v->setPaletteSize(4);
    v->setMaxPaletteSize(3);
    v->setColumns(4, true);
    EXPECT_EQ(selSpy.count(), 0);
    EXPECT_EQ(palSpy.count(), 0);
}

// ------------------------------------------------------------------ sizes

TEST_F(PaletteViewTest, MaximumPaletteSizeCutsALongerPalette)
{
    const Color16 fill = rgb8(9, 9, 9);
    std::unique_ptr<PaletteView> v(mainWindowView(distinctEntries(6)));
    v->setFillColor(fill);
    QSignalSpy selSpy(v.get(), &PaletteView::selectionChanged);
    QSignalSpy palSpy(v.get(), &PaletteView::paletteChanged);

    // Raising the maximum above the current size changes nothing; lowering it below cuts the tail
    // without padding with the fill colour.
    EXPECT_EQ(v->getMaxPaletteSize(), 1024) << "default";
    v->setMaxPaletteSize(2000);
    EXPECT_EQ(v->getPalette(), distinctEntries(6));
    v->setMaxPaletteSize(4);
    EXPECT_EQ(v->getMaxPaletteSize(), 4);
    Palette16 first4 = distinctEntries(6);
    first4.colors.resize(4);
    EXPECT_EQ(v->getPalette(), first4);
    EXPECT_EQ(v->height(), 14) << "rendered after the cut";
    // A negative maximum leaves no entries at all. Like the other size changes it emits no signal.
    v->setMaxPaletteSize(-1);
    EXPECT_TRUE(v->getPalette().colors.empty());
    EXPECT_EQ(selSpy.count(), 0);
    EXPECT_EQ(palSpy.count(), 0);
}

TEST_F(PaletteViewTest, SetPaletteSizePadsWithTheFillColorAndCuts)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    expectColor(v->getFillColor(), Color16(0, 0, 0, 65535), "default fill colour: opaque black");
    const Color16 fill = rgb8(1, 2, 3);
    v->setFillColor(fill);
    // Growing from 3 to 5 entries appends two copies of the fill colour. Cutting to 1 keeps only
    // the first entry.
    v->setPaletteSize(5);
    expectColors(v->getPalette(), {rgb8(255, 128, 0), rgb8(0, 0, 0), rgb8(18, 52, 86), fill, fill});
    EXPECT_EQ(v->getImage()->pixel(cellCenter(4)), opaque(1, 2, 3));
    v->setPaletteSize(1);
    expectColors(v->getPalette(), {rgb8(255, 128, 0)});
    // The maximum palette size does not limit it.
    v->setMaxPaletteSize(2);
    v->setPaletteSize(3);
    EXPECT_EQ(v->getPalette().colors.size(), 3u);
}

// ------------------------------------------------------------------ edit slots

TEST_F(PaletteViewTest, CutRemoveMovesTheRestForward)
{
    const Color16 A = rgb8(1, 0, 0), B = rgb8(2, 0, 0), C = rgb8(3, 0, 0), D = rgb8(4, 0, 0),
                  F = rgb8(7, 7, 7);
    // Both size modes are run: without a fixed size the two selected entries are removed and the
    // palette shrinks to {A, D}; with a fixed size the tail is padded with the fill colour back to
    // 4 entries.
    for (bool fixed : {false, true}) {
        std::unique_ptr<PaletteView> v(mainWindowView(paletteOf({A, B, C, D})));
        v->setFixedSize(fixed);
        EXPECT_EQ(v->isFixedSize(), fixed);
        v->setFillColor(F);
        // Index 9 is beyond the 4 entries. It is skipped: only B and C are removed and copied.
        v->setSelected({1, 2, 9});
        SignalLog log(*v);
        ASSERT_TRUE(v->cut_remove());
        if (fixed)
            expectColors(v->getPalette(), {A, D, F, F});
        else
            expectColors(v->getPalette(), {A, D});
        EXPECT_TRUE(v->getSelection().empty());
        // Removal emits one selectionChanged for the cleared selection, then one paletteChanged.
        EXPECT_EQ(log.events, (Events {"sel", "pal"}));
        // The removed entries went to the clipboard first.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#020000, #030000"));
    }
}

TEST_F(PaletteViewTest, CutRemoveWithoutCopyLeavesTheClipboard)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    QGuiApplication::clipboard()->setText("kept");
    v->setSelected({0});
    // With false, the entries are still removed, but the clipboard keeps its earlier text.
    ASSERT_TRUE(v->cut_remove(false));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(v->getPalette().colors.size(), 2u);
}

TEST_F(PaletteViewTest, EditSlotsDoNothingWithoutSelection)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    QGuiApplication::clipboard()->setText("kept");
    SignalLog log(*v);
    // Each edit slot returns false when nothing is selected, and leaves the palette, the signals
    // and the clipboard alone.
    EXPECT_FALSE(v->cut_remove());
    EXPECT_FALSE(v->cut_remove(false));
    EXPECT_FALSE(v->cut_toBackground());
    EXPECT_FALSE(v->deleteA());
    EXPECT_FALSE(v->edit());
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(v->getPalette(), threeEntries());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(PaletteViewTest, CutToBackgroundFillsTheSelectedEntries)
{
    const Color16 F = rgb8(7, 7, 7);
    Palette16 p = threeEntries();
    p.setHint(Palette16::HINT_NAME, "keep me");
    std::unique_ptr<PaletteView> v(mainWindowView(p));
    v->setFillColor(F);
    // Entries 0 and 2 are replaced by the fill colour in place; index 50 lies outside the palette
    // and is skipped. The palette size and its name hint stay as they were.
    v->setSelected({0, 2, 50});
    SignalLog log(*v);
    ASSERT_TRUE(v->cut_toBackground());
    expectColors(v->getPalette(), {F, rgb8(0, 0, 0), F});
    EXPECT_EQ(v->getPalette().getHint(Palette16::HINT_NAME), "keep me");
    EXPECT_TRUE(v->getSelection().empty());
    EXPECT_EQ(log.events, (Events {"sel", "pal"}));
    // The replaced colours are copied in index order as lower-case hex, joined with ", ".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#ff8000, #123456"));
    EXPECT_EQ(v->getImage()->pixel(cellCenter(0)), opaque(7, 7, 7));
}

TEST_F(PaletteViewTest, DeleteEmitsBothSignalsTwiceAndCopiesNothing)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    QGuiApplication::clipboard()->setText("kept");
    v->setSelected({1});
    SignalLog log(*v);
    // deleteA removes like cut_remove without copying, but the log shows two selectionChanged and
    // paletteChanged pairs.
    ASSERT_TRUE(v->deleteA());
    expectColors(v->getPalette(), {rgb8(255, 128, 0), rgb8(18, 52, 86)});
    EXPECT_EQ(log.events, (Events {"sel", "pal", "sel", "pal"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// ------------------------------------------------------------------ colour dialog

TEST_F(PaletteViewTest, EditAcceptedSetsEverySelectedEntry)
{
    Palette16 p = threeEntries();
    std::unique_ptr<PaletteView> v(mainWindowView(p));
    // The selection holds indices 0, 2 and 77; only the existing entries 0 and 2 receive the
    // colour.
    v->setSelected({0, 2, 77});
    SignalLog log(*v);
    QColor shown;
    whenColorDialogOpens([&](QColorDialog* d) {
        shown = d->currentColor();
        d->setCurrentColor(QColor(10, 20, 30)); // live preview
        d->accept();
    });
    ASSERT_TRUE(v->edit());
    EXPECT_EQ(shown, QColor(255, 128, 0)) << "starts from the lowest selected entry";
    // An 8-bit dialog colour is widened by a shift of 8, for example 10 << 8 = 2560. Alpha is set
    // to 65535.
    expectColors(v->getPalette(),
        {Color16(10 << 8, 20 << 8, 30 << 8, 65535), rgb8(0, 0, 0),
            Color16(10 << 8, 20 << 8, 30 << 8, 65535)});
    EXPECT_EQ(log.events, (Events {"pal", "pal"})) << "one preview, then the edit itself";
    // The edit keeps the selection, including index 77, which has no entry.
    EXPECT_EQ(v->getSelection(), (std::set<int> {0, 2, 77}));
}

TEST_F(PaletteViewTest, EditAsksThePrompts)
{
    // The colour comes from the program's prompts: a scripted answer with
    // one preview sets every selected entry, the invalid colour restores
    // them.
    const Color16 picked(10 << 8, 20 << 8, 30 << 8, 65535);
    struct Case {
        const char* name;
        QColor answer;
        bool accepted;
    };
    for (const Case& c :
        {Case {"accepted", QColor(10, 20, 30), true}, Case {"cancelled", QColor(), false}}) {
        SCOPED_TRACE(c.name);
        // qtDialogs counts any real QColorDialog. Zero shows that the colour came only from the
        // scripted prompt.
        hmtest::UnexpectedColorDialogs qtDialogs;
        hmtest::ScriptedPrompts prompts;
        // The scripted answer carries one preview colour, (40, 50, 60). That preview is the first
        // paletteChanged; the second is the accepted edit or the restore.
        prompts.answer(hmtest::ScriptedPrompts::color(c.answer, {QColor(40, 50, 60)}));
        const Palette16 p = threeEntries();
        std::unique_ptr<PaletteView> v(mainWindowView(p));
        v->setSelected({0, 2});
        SignalLog log(*v);
        ASSERT_TRUE(v->edit());
        EXPECT_EQ(qtDialogs.count, 0);
        const auto asked = prompts.of(hmtest::PromptKind::Color);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].initialColor, QColor(255, 128, 0));
        EXPECT_EQ(asked[0].parent, v.get());
        EXPECT_TRUE(asked[0].livePreview);
        if (c.accepted)
            expectColors(v->getPalette(), {picked, rgb8(0, 0, 0), picked});
        else
            EXPECT_EQ(v->getPalette(), p);
        EXPECT_EQ(log.events, (Events {"pal", "pal"})) << "one preview, then the edit itself";
    }
}

TEST_F(PaletteViewTest, EditCancelledRestoresEveryPreviewedEntry)
{
    Palette16 p = threeEntries();
    // A non-opaque alpha on entry 1 shows that the restore brings back the full Color16, not just
    // the RGB channels the dialog previewed.
    p.colors[1].a = 1234; // alpha is restored too
    std::unique_ptr<PaletteView> v(mainWindowView(p));
    v->setSelected({1, 2});
    SignalLog log(*v);
    whenColorDialogOpens([&](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->setCurrentColor(QColor(40, 50, 60));
        d->reject();
    });
    ASSERT_TRUE(v->edit());
    EXPECT_EQ(v->getPalette(), p);
    EXPECT_EQ(v->getImage()->pixel(cellCenter(2) + QPoint(1, 1)), opaque(18, 52, 86));
    // Two previews and one restore give three paletteChanged signals. The pixel check shows that
    // the image is rendered again after the restore.
    EXPECT_EQ(log.events, (Events {"pal", "pal", "pal"}));
}

TEST_F(PaletteViewTest, EditStartsFromTheLowestSelectedEntryThatExists)
{
    // Selected indices outside the palette are passed over when choosing
    // the colour to show; with none inside, the dialog shows the fill colour.
    struct Case {
        std::set<int> selection;
        QColor shown;
    } cases[] = {
        {{-3, 2}, QColor(18, 52, 86)},
        {{20, 30}, QColor(7, 8, 9)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
        v->setFillColor(rgb8(7, 8, 9));
        v->setSelected(c.selection);
        QColor shown;
        whenColorDialogOpens([&](QColorDialog* d) {
            shown = d->currentColor();
            d->setCurrentColor(QColor(1, 1, 1));
            d->accept();
        });
        ASSERT_TRUE(v->edit());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(v->getPalette().colors.size(), 3u);
    }
}

TEST_F(PaletteViewTest, DoubleClickEditAcceptedThenRunsTheClickAgain)
{
    // The double click is handed on to QWidget, whose default runs the press
    // logic once more: a plain double click on the cell it just selected
    // leaves nothing selected.
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    SignalLog log(*v);
    QColor shown;
    whenColorDialogOpens([&](QColorDialog* d) {
        shown = d->currentColor();
        d->setCurrentColor(QColor(10, 20, 30)); // preview on the selected cell 2
        d->accept();
    });
    // The press inside userDoubleClick selects cell 2 first, so the dialog opens on entry 2's
    // colour and the preview goes to that entry.
    userDoubleClick(*v, cellCenter(2));
    EXPECT_EQ(shown, QColor(18, 52, 86));
    expectColors(v->getPalette(),
        {rgb8(255, 128, 0), rgb8(0, 0, 0), Color16(10 << 8, 20 << 8, 30 << 8, 65535)});
    EXPECT_TRUE(v->getSelection().empty());
    // press selects 2; the preview; the edit; the press logic again.
    EXPECT_EQ(log.events, (Events {"sel", "pal", "sel", "pal", "sel"}));
}

TEST_F(PaletteViewTest, DoubleClickEventAloneEditsAndTogglesTheCell)
{
    // The bare double-click event: the edit, then the press logic selects the
    // (unselected) cell.
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    // Entry 0 is selected, so the preview goes to entry 0. Accepting writes entry 1, the
    // double-clicked one, and the final plain press logic replaces the selection with {1}.
    v->setSelected({0});
    SignalLog log(*v);
    whenColorDialogOpens([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30)); // previews on entry 0, the selected one
        d->accept(); // sets entry 1, the double-clicked one
    });
    QMouseEvent dbl(
        QEvent::MouseButtonDblClick, cellCenter(1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &dbl);
    const Color16 picked(10 << 8, 20 << 8, 30 << 8, 65535);
    expectColors(v->getPalette(), {picked, picked, rgb8(18, 52, 86)});
    EXPECT_EQ(v->getSelection(), std::set<int> {1});
    EXPECT_EQ(log.events, (Events {"pal", "sel", "pal", "sel"}));
}

TEST_F(PaletteViewTest, DoubleClickEditCancelledRestoresPreviews)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    v->setSelected({0, 1, 2});
    SignalLog log(*v);
    whenColorDialogOpens([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->reject();
    });
    // The view starts with {0, 1, 2} selected. With toggle on, the press logic that follows the
    // cancelled dialog removes cell 1 and leaves {0, 2}; the palette is restored to its first
    // state.
    v->setSelectionModes(false, true); // toggle: the second press logic removes 1
    QMouseEvent dbl(
        QEvent::MouseButtonDblClick, cellCenter(1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &dbl);
    EXPECT_EQ(v->getPalette(), threeEntries());
    EXPECT_EQ(v->getSelection(), (std::set<int> {0, 2}));
    EXPECT_EQ(log.events, (Events {"pal", "sel", "pal", "sel"}));
}

TEST_F(PaletteViewTest, DoubleClickBeyondTheLastEntryIsIgnored)
{
    std::unique_ptr<PaletteView> v(mainWindowView(threeEntries()));
    SignalLog log(*v);
    // Cell 5 lies past the 3 entries: no dialog opens, no signal is emitted, and the selection is
    // left untouched.
    QMouseEvent dbl(
        QEvent::MouseButtonDblClick, cellCenter(5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &dbl); // no dialog opens, so this returns at once
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(v->getSelection().empty());
    // No dialog may still be open after the event.
    EXPECT_EQ(openColorDialog(), nullptr);
}
