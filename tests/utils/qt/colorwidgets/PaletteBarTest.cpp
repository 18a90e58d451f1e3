// The palette strip: geometry of both constructors and of setPalette, the
// stripes' pixels, hiding, the mouse and the slots.

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "utils/qt/colorwidgets/PaletteBar.h"

namespace {

// Entry i gets (i % 256) << 8 in every channel and full alpha. Entry 3 is therefore 0x0300 per
// channel, which the strip draws as 0xFF030303, and indices from 256 on wrap back to black.
Palette16 grayRamp(int n)
{
    Palette16 p;
    for (int i = 0; i < n; ++i)
        p.addColor(unsigned(i % 256) << 8, unsigned(i % 256) << 8, unsigned(i % 256) << 8, 65535);
    return p;
}

// Unpainted pixels are compared against the widget's own background-role colour, read as ARGB,
// rather than against a fixed value.
QRgb backgroundOf(const PaletteBar& bar)
{
    return bar.palette().color(bar.backgroundRole()).rgba();
}

// Builds one bare double-click event at a widget-local point and delivers it directly, with no
// press or release around it; button and buttons both carry the given button.
void sendDoubleClick(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, button, button, Qt::NoModifier);
    QApplication::sendEvent(&w, &dbl);
}

} // namespace

TEST(PaletteBarTest, GeometryOfBothConstructorsAndSetPalette)
{
    struct Case {
        const char* what;
        int entries; // -1: the constructor without a palette
        int count, stripe, height, left, right;
        int imageWidth, widgetWidth;
    };
    // Image width is left + entries * stripe + right, for example 3 + 100*2 + 5 = 208, or 3 + 0 +
    // 5 = 8 when the palette is empty. Widget width uses count instead: 3 + 256*2 + 5 = 520.
    // Without a palette both widths are 1 + 10*3 + 2 = 33.
    const Case cases[] = {
        {"conversion dialogs: 256 entries", 256, 256, 2, 16, 0, 0, 512, 512},
        // setPalette shrinks the image; the constructor then sets the widget
        // back to the width of its count.
        {"100 entries, count 256, margins", 100, 256, 2, 16, 3, 5, 208, 520},
        {"empty palette", 0, 256, 2, 16, 3, 5, 8, 520},
        {"interpolation dialog: no palette", -1, 256, 2, 8, 0, 0, 512, 512},
        {"no palette, margins", -1, 10, 3, 4, 1, 2, 33, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two constructors order their arguments differently: without a palette it is stripe,
        // height, count, left, right; with one it is height, count, stripe, left, right.
        std::unique_ptr<PaletteBar> bar(c.entries < 0
                ? new PaletteBar(c.stripe, c.height, c.count, c.left, c.right)
                : new PaletteBar(grayRamp(c.entries), unsigned(c.height), unsigned(c.count),
                    unsigned(c.stripe), unsigned(c.left), unsigned(c.right)));
        EXPECT_EQ(bar->getImage().width(), c.imageWidth);
        EXPECT_EQ(bar->getImage().height(), c.height);
        EXPECT_EQ(bar->getImage().format(), QImage::Format_RGBA8888);
        EXPECT_EQ(bar->minimumSize(), QSize(c.widgetWidth, c.height));
        EXPECT_EQ(bar->maximumSize(), QSize(c.widgetWidth, c.height));
        EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(bar->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(bar->parentWidget(), nullptr);
        // The -1 marker is clamped to 0, so a bar built without a palette must hold an empty one.
        EXPECT_EQ(bar->getPalette().colors.size(), size_t(std::max(c.entries, 0)));
    }
}

TEST(PaletteBarTest, SetPaletteResizesTheStripToTheEntries)
{
    PaletteBar bar(2, 16, 256, 3, 5);
    QSignalSpy changed(&bar, &PaletteBar::paletteChanged);
    Palette16 p = grayRamp(100);
    p.setHint(Palette16::HINT_NAME, "ramp");
    bar.setPalette(p);
    EXPECT_EQ(bar.getPalette(), p) << "colours and hints are copied";
    // 3 + 100*2 + 5 = 208. Here the widget follows the image width, not the count of 256 given to
    // the constructor.
    EXPECT_EQ(bar.getImage().size(), QSize(208, 16));
    EXPECT_EQ(bar.minimumSize(), QSize(208, 16));
    EXPECT_EQ(bar.maximumSize(), QSize(208, 16));
    EXPECT_EQ(bar.pixmap(Qt::ReturnByValue).size(), QSize(208, 16));

    bar.setPalette(Palette16());
    EXPECT_EQ(bar.minimumSize(), QSize(8, 16)) << "an empty palette leaves the margins";
    // Neither setPalette call emits paletteChanged.
    EXPECT_EQ(changed.count(), 0);
}

TEST(PaletteBarTest, StripesStartAtTheLeftEdgeInOpaqueEntryColors)
{
    Palette16 p;
    p.addColor(0xFFFF, 0x8000, 0x00FF, 0); // alpha 0 is not shown
    p.addColor(0x1234, 0x5678, 0x9ABC, 65535);
    p.addColor(0, 0, 0x0100, 65535);
    // Height 4, count 3, stripe 3, margins 2 and 4 give an image 15 wide. The three stripes fill x
    // 0..8 and all six margin pixels sit at the right end. Channels keep their high byte and alpha
    // is forced to FF, so the first entry reads 0xFFFF8000.
    PaletteBar bar(p, 4, 3, 3, 2, 4);
    const QImage& img = bar.getImage();
    ASSERT_EQ(img.size(), QSize(2 + 9 + 4, 4));
    const QRgb bg = backgroundOf(bar);
    const QRgb want[] = {0xFFFF8000u, 0xFF12569Au, 0xFF000001u};
    // x / 3 picks the stripe's entry; for example x = 4 falls in entry 1.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(img.pixel(x, y), want[x / 3]) << x << "," << y;
    for (int x = 9; x < img.width(); ++x)
        EXPECT_EQ(img.pixel(x, 2), bg) << "the margins only widen the image: " << x;
}

TEST(PaletteBarTest, HiddenPaletteShowsTheBackgroundUntilShownAgain)
{
    // Stripe 2 and count 4 make the image 8 wide, so entry 3 covers x 6..7.
    PaletteBar bar(grayRamp(4), 2, 4, 2, 0, 0);
    const QRgb bg = backgroundOf(bar);
    bar.setPaletteVisible(false);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bar.getImage().pixel(x, 1), bg) << x;
    EXPECT_EQ(bar.getPalette(), grayRamp(4));
    bar.setPaletteVisible(true);
    // x = 6 is entry 3, whose 0x0300 channels read back as 0xFF030303.
    EXPECT_EQ(bar.getImage().pixel(6, 1), 0xFF030303u);
}

TEST(PaletteBarTest, EmptyStripShowsTheBackground)
{
    // No palette, with stripe 2, count 4 and margins 1 and 1, gives 10 pixels per row; every one
    // is checked on row 3.
    PaletteBar bar(2, 8, 4, 1, 1);
    for (int x = 0; x < bar.getImage().width(); ++x)
        EXPECT_EQ(bar.getImage().pixel(x, 3), backgroundOf(bar)) << x;
}

TEST(PaletteBarTest, MouseOnlyDoubleClicksReportAChange)
{
    // Stripe 2 and count 8 give a strip 16 wide; the point (5, 5) lies in entry 2's stripe.
    PaletteBar bar(grayRamp(8), 16, 8, 2, 0, 0);
    QSignalSpy changed(&bar, &PaletteBar::paletteChanged);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseClick(&bar, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(changed.count(), 0);

    // What a user's double click delivers; the double click is also handed to
    // the press logic, which emits nothing.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The bare double-click event alone raises the count from zero to one; the surrounding press
    // and releases add nothing.
    sendDoubleClick(bar, QPoint(5, 5));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(changed.count(), 1);

    // A right-button double click leaves the count at one.
    sendDoubleClick(bar, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bar.getPalette(), grayRamp(8)) << "the strip offers no editing by mouse";
    EXPECT_TRUE(bar.getSelection().empty()) << "nor selection";
}

TEST(PaletteBarTest, ColorSlotChangesNoEntryWithoutAnEditedIndex)
{
    // Nothing sets the edited index: the slot must not write outside the
    // palette (it used to start unset) and recolours nothing.
    for (int entries : {0, 1, 5}) {
        SCOPED_TRACE(entries);
        PaletteBar bar(grayRamp(entries), 4, 5, 2, 0, 0);
        QSignalSpy changed(&bar, &PaletteBar::paletteChanged);
        // The slot is called directly. For an empty, one-entry and five-entry palette alike, it
        // emits paletteChanged exactly once while every entry keeps its grey.
        bar.currentColorChanged(QColor(10, 20, 30));
        EXPECT_EQ(bar.getPalette(), grayRamp(entries));
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(PaletteBarTest, SelectionSlotsWorkWithinThePaletteSilently)
{
    PaletteBar bar(grayRamp(4), 4, 8, 2, 0, 0);
    QSignalSpy changed(&bar, &PaletteBar::paletteChanged);
    bar.selectAll();
    // Selection indices are bounded by the four entries.
    EXPECT_EQ(bar.getSelection(), (std::set<int> {0, 1, 2, 3}));
    bar.selectNone();
    EXPECT_TRUE(bar.getSelection().empty());
    // Inverting an empty selection selects all four entries, and inverting again clears it.
    bar.selectInvert();
    EXPECT_EQ(bar.getSelection(), (std::set<int> {0, 1, 2, 3}));
    bar.selectInvert();
    EXPECT_TRUE(bar.getSelection().empty());
    EXPECT_EQ(changed.count(), 0);
    // x = 2 lies in entry 1's stripe, whose 0x0100 channels read as 0xFF010101.
    EXPECT_EQ(bar.getImage().pixel(2, 0), 0xFF010101u) << "the selection is not drawn";
}
