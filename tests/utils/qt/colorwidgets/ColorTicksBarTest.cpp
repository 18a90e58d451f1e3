// The colour-tick bar: palettes made from ticks, picking, the mouse (insert,
// select, drag, remove, colour edit by double click), the markers and the
// slots.

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ColorDialogDriver.h"
#include "support/ScriptedPrompts.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/colorwidgets/ColorTicksBar.h"

using hmtest::whenColorDialogOpens;

namespace {

using Tick = ColorTicksBar::Tick;
using Ticks = std::vector<Tick>;

const unsigned BLACK = 0xFF000000u;
const unsigned WHITE = 0xFFFFFFFFu;
const QRgb GRAY = 0xFF808080u;

Tick tick(int position, unsigned color, int model = 0, int interpolation = 0)
{
    return Tick {position, color, model, interpolation};
}

// The interpolation dialog's bar: scale 2, height 17, 256 positions, hit
// radius 7, no margins; so cy = 8 and a position p sits at x = 2p.
std::unique_ptr<ColorTicksBar> dialogBar(const Ticks& ticks)
{
    std::unique_ptr<ColorTicksBar> bar(new ColorTicksBar(2, 17, 256, 7, 0, 0));
    bar->setTicks(ticks);
    return bar;
}

// Both signals in the order they come: "ticks" or "sel <index>".
struct Log {
    std::vector<std::string> events;
    explicit Log(ColorTicksBar& bar)
    {
        QObject::connect(&bar, &ColorTicksBar::ticksChanged, &bar,
            [this](const Ticks&) { events.push_back("ticks"); });
        QObject::connect(&bar, &ColorTicksBar::tickSelected, &bar,
            [this](int i) { events.push_back("sel " + std::to_string(i)); });
    }
};
using Events = std::vector<std::string>;

void press(QWidget& w, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(&w, button, Qt::NoModifier, at);
}
void release(QWidget& w, Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(&w, button, Qt::NoModifier, at);
}
void moveTo(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton)
{
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}
void doubleClickEvent(QWidget& w, QPoint at)
{
    QMouseEvent dbl(
        QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &dbl);
}
// What a user's double click delivers: press, release, double click, release.
void userDoubleClickBar(QWidget& w, QPoint at)
{
    press(w, Qt::LeftButton, at);
    release(w, Qt::LeftButton, at);
    doubleClickEvent(w, at);
    release(w, Qt::LeftButton, at);
}

std::vector<int> positionsOf(const Ticks& ticks)
{
    std::vector<int> p;
    for (const Tick& t : ticks)
        p.push_back(t.position);
    return p;
}

void expectColor(
    const Color16& c, unsigned r, unsigned g, unsigned b, unsigned a, const std::string& what)
{
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
    EXPECT_EQ(c.a, a) << what;
}

} // namespace

// ------------------------------------------------------------ making palettes

TEST(ColorTicksBarTest, BlackWhiteBlackMakes256Entries)
{
    const Palette<unsigned int> p
        = ColorTicksBar::makePalette({tick(0, BLACK), tick(128, WHITE), tick(255, BLACK)}, 256);
    ASSERT_EQ(p.colors.size(), 256u);
    expectColor(p.colors[0], 0, 0, 0, 65535, "entry 0");
    for (int i = 1; i < 128; ++i) {
        EXPECT_GT(p.colors[size_t(i)].r, p.colors[size_t(i - 1)].r) << "rising at " << i;
        EXPECT_EQ(p.colors[size_t(i)].g, p.colors[size_t(i)].r);
        EXPECT_EQ(p.colors[size_t(i)].b, p.colors[size_t(i)].r);
    }
    EXPECT_NEAR(double(p.colors[64].r), 32640.0, 1.0);
    EXPECT_LT(p.colors[127].r, 65280u) << "just below white";
    EXPECT_GT(p.colors[127].r, 64700u);
    expectColor(p.colors[128], 65280, 65280, 65280, 65535, "entry 128 is white");
    EXPECT_LT(p.colors[254].r, 600u);
    expectColor(p.colors[255], 0, 0, 0, 65535, "entry 255 is black");
    EXPECT_TRUE(p.hints.empty());
}

TEST(ColorTicksBarTest, InterpolationFunctionsOfTheStretch)
{
    struct Case {
        int interpolation;
        double t[4];
    };
    const Case cases[] = {
        {0, {0.0, 0.25, 0.5, 0.75}},
        {1, {0.0, 0.14644660940672624, 0.5, 0.85355339059327373}},
        {2, {0.0, 0.0, 0.0, 0.0}}, // holds the colour
        {-1, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interpolation);
        // Four entries between a black tick at 0 and a white one at 4.
        const auto p
            = ColorTicksBar::makePalette({tick(0, BLACK, 0, c.interpolation), tick(4, WHITE)}, 256);
        ASSERT_EQ(p.colors.size(), 5u);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(double(p.colors[size_t(k)].r), c.t[k] * 65280.0, 1.0) << k;
        expectColor(p.colors[4], 65280, 65280, 65280, 65535, "the last tick's colour");
    }
}

TEST(ColorTicksBarTest, EntryCountsFromTickPositionsAndSize)
{
    EXPECT_EQ(ColorTicksBar::makePalette({}, 256).colors.size(), 1u);
    expectColor(ColorTicksBar::makePalette({}, 256).colors[0], 0, 0, 0, 0, "no ticks");
    for (int n = 1; n <= 256; ++n)
        ASSERT_EQ(ColorTicksBar::makePalette({tick(0, BLACK), tick(255, WHITE)}, n).colors.size(),
            size_t(n))
            << n;
    // e = position * n / 256, truncated.
    EXPECT_EQ(ColorTicksBar::makePalette({tick(0, BLACK), tick(128, WHITE)}, 3).colors.size(), 2u);
    EXPECT_EQ(
        ColorTicksBar::makePalette({tick(0, BLACK), tick(256, WHITE)}, 1024).colors.size(), 1025u);
    EXPECT_EQ(ColorTicksBar::makePalette({tick(0, BLACK), tick(255, WHITE)}, 0).colors.size(), 1u);
}

TEST(ColorTicksBarTest, StretchBeforeTheFirstTickRisesFromBlackAndAlphaIsIgnored)
{
    // The tick's alpha byte is 0; its colour enters opaque. The first tick's
    // step function governs the stretch to its right.
    const auto p
        = ColorTicksBar::makePalette({tick(4, 0x00FF0000u, 0, 2), tick(8, 0x000000FFu)}, 256);
    ASSERT_EQ(p.colors.size(), 9u);
    expectColor(p.colors[0], 0, 0, 0, 65535, "from black");
    expectColor(p.colors[2], 32640, 0, 0, 65535, "halfway");
    for (int i = 4; i < 8; ++i)
        expectColor(p.colors[size_t(i)], 65280, 0, 0, 65535, "held by the step function");
    expectColor(p.colors[8], 0, 0, 65280, 65535, "last");
}

TEST(ColorTicksBarTest, StretchUsesTheModelOfItsLeftTick)
{
    // Red to blue: halfway is purple in RGB; in HSV the hue passes green.
    const auto rgb = ColorTicksBar::makePalette({tick(0, 0xFFFF0000u), tick(2, 0xFF0000FFu)}, 256);
    const auto hsv
        = ColorTicksBar::makePalette({tick(0, 0xFFFF0000u, CM_HSV), tick(2, 0xFF0000FFu)}, 256);
    ASSERT_EQ(rgb.colors.size(), 3u);
    ASSERT_EQ(hsv.colors.size(), 3u);
    expectColor(rgb.colors[1], 32640, 0, 32640, 65535, "RGB");
    EXPECT_GT(hsv.colors[1].g, hsv.colors[1].r) << "HSV";
    EXPECT_GT(hsv.colors[1].g, hsv.colors[1].b) << "HSV";
    // The model of the right tick does not matter for this stretch.
    EXPECT_EQ(
        ColorTicksBar::makePalette({tick(0, 0xFFFF0000u), tick(2, 0xFF0000FFu, CM_HSV)}, 256), rgb);
}

TEST(ColorTicksBarTest, PositionsOutsideTheScaleAreHeldTo0To65536)
{
    // Positions come from settings texts: a huge one must not ask for
    // billions of entries (nor convert an out-of-range double to int), a
    // negative one counts as 0.
    struct Case {
        int first, last, n;
        size_t entries;
    };
    const Case cases[] = {
        {0, INT_MAX, 4, 65536 * 4 / 256 + 1}, {0, 2000000000, 1, 257}, {0, 65536, 256, 65537},
        {0, 65537, 256, 65537}, {INT_MIN, 255, 256, 256}, {-5, -1, 256, 1},
        {INT_MAX, INT_MIN, 256, 65537}, // the second tick adds no stretch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        const auto p = ColorTicksBar::makePalette({tick(c.first, BLACK), tick(c.last, WHITE)}, c.n);
        EXPECT_EQ(p.colors.size(), c.entries);
        expectColor(p.colors.back(), 65280, 65280, 65280, 65535, "last");
    }
}

TEST(ColorTicksBarTest, GetPaletteUsesTheOutputSize)
{
    auto bar = dialogBar({tick(0, BLACK), tick(255, WHITE)});
    EXPECT_EQ(bar->getPalette().colors.size(), 256u);
    bar->setOutputSize(16);
    EXPECT_EQ(bar->getPalette(), ColorTicksBar::makePalette(bar->getTicks(), 16));
    EXPECT_EQ(bar->getPalette().colors.size(), 16u);
}

// ------------------------------------------------------------------ ticks

TEST(ColorTicksBarTest, SetTicksDrawsAndReportsTheNewList)
{
    ColorTicksBar bar(2, 17, 256, 7, 0, 0);
    EXPECT_EQ(bar.getImage().size(), QSize(512, 17));
    EXPECT_EQ(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QSignalSpy changed(&bar, &ColorTicksBar::ticksChanged);
    ASSERT_TRUE(changed.isValid());
    const Ticks ticks {tick(0, BLACK), tick(100, 0xFF123456u, CM_LAB, 1), tick(255, WHITE)};
    bar.setTicks(ticks);
    EXPECT_EQ(bar.getTicks(), ticks);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<Ticks>(), ticks);
    EXPECT_EQ(bar.getImage().pixel(200, 8), 0xFF123456u);

    bar.setTicks(bar.getTicks()); // its own list
    EXPECT_EQ(bar.getTicks(), ticks);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ColorTicksBarTest, PickTickNearestFirstTiesToTheLowerIndex)
{
    struct Case {
        const char* what;
        std::vector<int> positions;
        int x, y;
        int want;
    };
    const Case cases[] = {
        {"on the tick", {0, 100, 255}, 200, 8, 1},
        {"within the radius, off the row", {0, 100, 255}, 204, 11, 1}, // 2 + 3
        {"beyond the radius", {0, 100, 255}, 204, 14, -1}, // 2 + 6
        {"top row misses all", {0, 100, 255}, 200, 0, -1}, // 8
        {"equal distances", {0, 100, 104, 255}, 204, 8, 1},
        {"nearest", {0, 100, 103, 255}, 204, 8, 2},
        {"x / scale truncates", {0, 100, 255}, 215, 8, 1}, // p 107: 7
        {"extreme positions", {INT_MIN, INT_MAX}, 200, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ticks ticks;
        for (int p : c.positions)
            ticks.push_back(tick(p, BLACK));
        auto bar = dialogBar(ticks);
        EXPECT_EQ(bar->pickTick(c.x, c.y, false), c.want);
        EXPECT_EQ(bar->getSelected(), c.want);
        EXPECT_EQ(bar->getSelection(), c.want < 0 ? std::set<int> {} : std::set<int> {c.want});
        EXPECT_EQ(bar->getTicks(), ticks);
    }
}

TEST(ColorTicksBarTest, LeftClickOnEmptySpotInsertsATickBetweenItsNeighbors)
{
    auto bar = dialogBar({tick(0, BLACK), tick(100, BLACK), tick(200, BLACK), tick(255, WHITE)});
    Log log(*bar);
    QSignalSpy changed(bar.get(), &ColorTicksBar::ticksChanged);
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(301, 8)); // p 150
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 100, 150, 200, 255}));
    const Tick& inserted = bar->getTicks()[2];
    EXPECT_EQ(inserted.color >> 24, 0xFFu) << "opaque";
    EXPECT_EQ(inserted.colorModel, 0);
    EXPECT_EQ(inserted.interpolation, 0);
    EXPECT_EQ(bar->getSelected(), 2);
    EXPECT_EQ(log.events, (Events {"ticks", "sel 2"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<Ticks>(), bar->getTicks());

    // At an equal position it goes after the tick already there when that
    // one is out of reach (here: the click is off the marker rows).
    log.events.clear();
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 16));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 100, 100, 150, 200, 255}));
    EXPECT_EQ(log.events, (Events {"ticks", "sel 2"}));
}

TEST(ColorTicksBarTest, LeftClickOnATickOnlySelectsIt)
{
    const Ticks ticks {tick(0, BLACK), tick(100, 0xFF00FF00u), tick(255, WHITE)};
    auto bar = dialogBar(ticks);
    Log log(*bar);
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(203, 10));
    EXPECT_EQ(bar->getTicks(), ticks);
    EXPECT_EQ(log.events, (Events {"sel 1"}));
    // The selected marker gets black outer pixels.
    EXPECT_EQ(bar->getImage().pixel(200 - 6, 7), BLACK);
    EXPECT_EQ(bar->getImage().pixel(200 - 5, 7), 0xFF00FF00u);
}

TEST(ColorTicksBarTest, RandomTickColorsStayWithinTheirChannels)
{
    // The colour formula was written for RAND_MAX 32767; with glibc's
    // 2147483647 the channels spilled into each other.
    auto bar = dialogBar({tick(0, BLACK), tick(255, WHITE)});
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        unsigned want = 0xFF000000u;
        for (int shift : {16, 8, 0})
            want |= unsigned(int((std::rand() & 0x7FFF) / 32767.0 * 255)) << shift;
        std::srand(seed);
        bar->setTicks({tick(0, BLACK), tick(255, WHITE)});
        ASSERT_EQ(bar->pickTick(100, 8, true), 1);
        EXPECT_EQ(bar->getTicks()[1].color, want);
    }
    // Over many draws every channel value shows up across the range.
    unsigned seen = 0;
    std::srand(99);
    for (int i = 0; i < 300; ++i) {
        bar->setTicks({tick(0, BLACK), tick(255, WHITE)});
        bar->pickTick(100, 8, true);
        seen |= 1u << ((bar->getTicks()[1].color >> 16 & 0xFF) / 32);
    }
    EXPECT_EQ(seen, 0xFFu) << "red values in all eight eighths of 0..255";
}

TEST(ColorTicksBarTest, RightClickRemovesInnerTicksOnly)
{
    const Ticks ticks {tick(0, BLACK), tick(50, BLACK), tick(100, BLACK), tick(255, WHITE)};
    auto bar = dialogBar(ticks);
    Log log(*bar);
    QTest::mouseClick(bar.get(), Qt::RightButton, Qt::NoModifier, QPoint(0, 8));
    EXPECT_EQ(bar->getTicks(), ticks) << "the first tick stays";
    QTest::mouseClick(bar.get(), Qt::RightButton, Qt::NoModifier, QPoint(510, 8));
    EXPECT_EQ(bar->getTicks(), ticks) << "the last tick stays";
    QTest::mouseClick(bar.get(), Qt::RightButton, Qt::NoModifier, QPoint(300, 8));
    EXPECT_EQ(bar->getTicks(), ticks) << "a miss removes nothing";
    EXPECT_EQ(bar->getSelected(), -1);
    EXPECT_EQ(log.events, (Events {"sel -1", "sel -1", "sel -1"}));

    log.events.clear();
    QTest::mouseClick(bar.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 8));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 100, 255}));
    EXPECT_EQ(log.events, (Events {"ticks", "sel -1"}));
    EXPECT_EQ(bar->getSelected(), 1) << "the index stays and now names the following tick";
}

TEST(ColorTicksBarTest, DraggingMovesInnerTicksBetweenTheirNeighbors)
{
    auto bar = dialogBar({tick(0, BLACK), tick(100, BLACK), tick(150, BLACK), tick(255, WHITE)});
    Log log(*bar);
    press(*bar, Qt::LeftButton, QPoint(200, 8));
    moveTo(*bar, QPoint(241, 8));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 120, 150, 255}));
    moveTo(*bar, QPoint(400, 8));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 150, 150, 255}))
        << "stops at the neighbour";
    moveTo(*bar, QPoint(400, 8));
    moveTo(*bar, QPoint(-50, 3));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 0, 150, 255}));
    release(*bar, Qt::LeftButton, QPoint(0, 3));
    moveTo(*bar, QPoint(200, 8), Qt::NoButton);
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 0, 150, 255})) << "released";
    // Every move while dragging reports, changed or not.
    EXPECT_EQ(log.events,
        (Events {"sel 1", "sel 1", "ticks", "sel 1", "ticks", "sel 1", "ticks", "sel 1", "ticks"}));

    // The first and the last tick do not move.
    for (int x : {0, 510}) {
        log.events.clear();
        press(*bar, Qt::LeftButton, QPoint(x, 8));
        moveTo(*bar, QPoint(300, 8));
        release(*bar, Qt::LeftButton, QPoint(300, 8));
        EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 0, 150, 255})) << x;
        EXPECT_EQ(log.events.size(), 1u) << x;
    }
}

// --------------------------------------------------------------- colour edit

TEST(ColorTicksBarTest, DoubleClickEditAcceptedWithLivePreview)
{
    auto bar = dialogBar({tick(0, BLACK), tick(100, 0xFF123456u), tick(255, WHITE)});
    Log log(*bar);
    QColor shown;
    QWidget* parent = nullptr;
    unsigned previewed = 0;
    whenColorDialogOpens([&](QColorDialog* d) {
        shown = d->currentColor();
        parent = d->parentWidget();
        d->setCurrentColor(QColor(10, 20, 30));
        previewed = bar->getTicks()[1].color;
        d->setCurrentColor(QColor(200, 100, 50));
        d->accept();
    });
    userDoubleClickBar(*bar, QPoint(200, 8));
    EXPECT_EQ(shown, QColor(0x12, 0x34, 0x56, 255));
    EXPECT_EQ(parent, bar.get());
    EXPECT_EQ(previewed, 0xFF0A141Eu);
    EXPECT_EQ(bar->getTicks()[1].color, 0xFFC86432u);
    EXPECT_EQ(bar->getTicks().size(), 3u);
    EXPECT_EQ(bar->getImage().pixel(200, 7), 0xFFC86432u);
    // press; double click: pick, two previews, the result; the press logic
    // once more.
    EXPECT_EQ(log.events, (Events {"sel 1", "sel 1", "ticks", "ticks", "ticks", "sel 1"}));
}

TEST(ColorTicksBarTest, DoubleClickEditAsksThePrompts)
{
    // The colour comes from the program's prompts: a scripted answer with
    // one preview recolours the tick, the invalid colour puts it back.
    struct Case {
        const char* name;
        QColor answer;
        unsigned kept;
    };
    for (const Case& c : {Case {"accepted", QColor(200, 100, 50), 0xFFC86432u},
             Case {"cancelled", QColor(), 0xFF123456u}}) {
        SCOPED_TRACE(c.name);
        hmtest::UnexpectedColorDialogs qtDialogs;
        hmtest::ScriptedPrompts prompts;
        prompts.answer(hmtest::ScriptedPrompts::color(c.answer, {QColor(10, 20, 30)}));
        auto bar = dialogBar({tick(0, BLACK), tick(100, 0xFF123456u), tick(255, WHITE)});
        Log log(*bar);
        userDoubleClickBar(*bar, QPoint(200, 8));
        EXPECT_EQ(qtDialogs.count, 0);
        const auto asked = prompts.of(hmtest::PromptKind::Color);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].initialColor, QColor(0x12, 0x34, 0x56, 255));
        EXPECT_EQ(asked[0].parent, bar.get());
        EXPECT_TRUE(asked[0].livePreview);
        ASSERT_EQ(bar->getTicks().size(), 3u);
        EXPECT_EQ(bar->getTicks()[1].color, c.kept);
        EXPECT_EQ(bar->getImage().pixel(200, 7), c.kept);
        EXPECT_EQ(log.events, (Events {"sel 1", "sel 1", "ticks", "ticks", "sel 1"}));
    }
}

TEST(ColorTicksBarTest, DoubleClickEditCancelledPutsTheCopyBack)
{
    const Ticks ticks {tick(0, BLACK), tick(100, 0xFF123456u), tick(255, WHITE)};
    auto bar = dialogBar(ticks);
    Log log(*bar);
    whenColorDialogOpens([&](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->reject();
    });
    userDoubleClickBar(*bar, QPoint(200, 8));
    EXPECT_EQ(bar->getTicks(), ticks);
    EXPECT_EQ(bar->getImage().pixel(200, 7), 0xFF123456u);
    EXPECT_EQ(log.events, (Events {"sel 1", "sel 1", "ticks", "ticks", "sel 1"}));
}

TEST(ColorTicksBarTest, DoubleClickOnAnEmptySpotKeepsTheTickOfItsFirstPress)
{
    // The user's first press inserts the tick; the double click edits it.
    // Cancel restores the ticks as the double click found them, so the tick
    // stays with its random colour.
    auto bar = dialogBar({tick(0, BLACK), tick(255, WHITE)});
    Log log(*bar);
    press(*bar, Qt::LeftButton, QPoint(200, 8));
    const Ticks afterPress = bar->getTicks();
    ASSERT_EQ(afterPress.size(), 3u);
    release(*bar, Qt::LeftButton, QPoint(200, 8));
    whenColorDialogOpens([&](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->reject();
    });
    doubleClickEvent(*bar, QPoint(200, 8));
    release(*bar, Qt::LeftButton, QPoint(200, 8));
    EXPECT_EQ(bar->getTicks(), afterPress);
    EXPECT_EQ(log.events, (Events {"ticks", "sel 1", "sel 1", "ticks", "ticks", "sel 1"}));
}

TEST(ColorTicksBarTest, DoubleClickOffTheMarkerRowsInsertsOnEveryPress)
{
    // Row 0 is more than the hit radius from the centre row, so no press
    // there hits a tick: the first press, the double click and the press
    // logic that the double click runs again each insert one.
    auto bar = dialogBar({tick(0, BLACK), tick(255, WHITE)});
    whenColorDialogOpens([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    userDoubleClickBar(*bar, QPoint(200, 0));
    const Ticks& t = bar->getTicks();
    EXPECT_EQ(positionsOf(t), (std::vector<int> {0, 100, 100, 100, 255}));
    EXPECT_EQ(t[2].color, 0xFF0A141Eu) << "the double click's own tick";
    EXPECT_EQ(bar->getSelected(), 3);
}

TEST(ColorTicksBarTest, DoubleClickEventAloneOnEmptySpotCancelled)
{
    // The bare double-click event: its tick goes with Cancel, then the press
    // logic inserts a fresh one at the same place.
    auto bar = dialogBar({tick(0, BLACK), tick(255, WHITE)});
    Log log(*bar);
    whenColorDialogOpens([](QColorDialog* d) { d->reject(); });
    doubleClickEvent(*bar, QPoint(200, 8));
    EXPECT_EQ(positionsOf(bar->getTicks()), (std::vector<int> {0, 100, 255}));
    EXPECT_EQ(log.events, (Events {"sel 1", "ticks", "ticks", "sel 1"}));
}

TEST(ColorTicksBarTest, ColorSlotRecolorsOnlyASelectedTick)
{
    auto bar = dialogBar({tick(0, BLACK), tick(100, BLACK), tick(255, WHITE)});
    QSignalSpy changed(bar.get(), &ColorTicksBar::ticksChanged);
    bar->currentColorChanged(QColor(1, 2, 3));
    EXPECT_EQ(bar->getTicks()[1].color, BLACK) << "nothing selected";
    bar->pickTick(200, 8, false);
    bar->currentColorChanged(QColor(1, 2, 3, 7));
    EXPECT_EQ(bar->getTicks()[1].color, 0xFF010203u);
    // A selection left over from a longer list names no tick now.
    bar->pickTick(510, 8, false);
    bar->setTicks({tick(0, BLACK)});
    bar->currentColorChanged(QColor(1, 2, 3));
    EXPECT_EQ(bar->getTicks(), (Ticks {tick(0, BLACK)}));
    EXPECT_EQ(changed.count(), 4);
}

TEST(ColorTicksBarTest, SelectionSlotsClearTheSelectionWithoutRedrawing)
{
    auto bar = dialogBar({tick(0, BLACK), tick(100, 0xFF00FF00u), tick(255, WHITE)});
    QSignalSpy changed(bar.get(), &ColorTicksBar::ticksChanged);
    QSignalSpy selected(bar.get(), &ColorTicksBar::tickSelected);
    for (auto slot :
        {&ColorTicksBar::selectAll, &ColorTicksBar::selectNone, &ColorTicksBar::selectInvert}) {
        bar->pickTick(200, 8, false);
        bar->setBackground(GRAY); // draws the selected marker
        ((*bar).*slot)();
        EXPECT_EQ(bar->getSelected(), -1);
        EXPECT_TRUE(bar->getSelection().empty());
        EXPECT_EQ(bar->getImage().pixel(194, 7), BLACK) << "the image is not drawn again";
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selected.count(), 0);
}

// ------------------------------------------------------------------ markers

TEST(ColorTicksBarTest, MarkerIsADiamondOverRows1To13)
{
    const unsigned c = 0xFF123456u;
    auto bar = dialogBar({tick(20, c)});
    const QImage& img = bar->getImage();
    const int x0 = 40;
    for (int y = 0; y < 17; ++y) {
        // Row 7 is 13 pixels wide; each row further out loses one per side.
        const int half = (y >= 1 && y <= 13) ? 6 - std::abs(y - 7) : -1;
        for (int x = x0 - 8; x <= x0 + 8; ++x) {
            const bool in = std::abs(x - x0) <= half;
            if (in)
                EXPECT_EQ(img.pixel(x, y), c) << x << "," << y;
            else
                EXPECT_NE(img.pixel(x, y), c) << x << "," << y;
        }
    }
    bar->pickTick(x0, 8, false);
    bar->setTicksVisible(true);
    EXPECT_EQ(img.pixel(x0, 1), BLACK) << "tip";
    EXPECT_EQ(img.pixel(x0 - 6, 7), BLACK);
    EXPECT_EQ(img.pixel(x0 + 6, 7), BLACK);
    EXPECT_EQ(img.pixel(x0 - 5, 7), c);
    EXPECT_EQ(img.pixel(x0 + 3, 10), BLACK);
    EXPECT_EQ(img.pixel(x0 + 2, 10), c);
    bar->setTicksVisible(false);
    EXPECT_EQ(img.pixel(x0, 7), c) << "ticks are drawn either way";
}

TEST(ColorTicksBarTest, BarGrowsToHoldATickBeyondItsPositions)
{
    // The selection of a 1024-entry palette: entry 1023 gets columns 2046
    // and 2047, so it is picked there even beside the tick of entry 1022.
    auto bar = dialogBar(
        {tick(0, BLACK), tick(300, 0xFFFF0000u), tick(1022, WHITE), tick(1023, 0xFF0000FFu)});
    EXPECT_EQ(bar->shownPositions(), 1024);
    EXPECT_EQ(bar->getImage().width(), 2048);
    EXPECT_EQ(bar->sizeHint(), QSize(2048, 17));
    EXPECT_EQ(bar->getImage().pixel(600, 7), 0xFFFF0000u);
    EXPECT_EQ(bar->pickTick(600, 8, false), 1);
    EXPECT_EQ(bar->pickTick(2047, 8, false), 3);
    EXPECT_EQ(bar->pickTick(2045, 8, false), 2);
    // Ticks within the positions give the bar its own size back; a tick
    // at the last position is drawn at the edge, as before.
    bar->setTicks({tick(0, BLACK), tick(256, WHITE)});
    EXPECT_EQ(bar->shownPositions(), 256);
    EXPECT_EQ(bar->getImage().width(), 512);
    EXPECT_EQ(bar->sizeHint(), QSize(512, 17));
}

TEST(ColorTicksBarTest, MarkersAreOpaqueWhateverTheAlphaByte)
{
    // The ticks of a palette's selection are 0xRRGGBB, without alpha.
    auto bar = dialogBar({tick(20, 0x00123456u), tick(60, 0x80FFFFFFu)});
    EXPECT_EQ(bar->getImage().pixel(40, 7), 0xFF123456u);
    EXPECT_EQ(bar->getImage().pixel(120, 7), WHITE);
    EXPECT_EQ(bar->getTicks()[0].color, 0x00123456u) << "the tick keeps its value";
}

TEST(ColorTicksBarTest, CheckerboardOfBackgroundAndWhite)
{
    auto bar = dialogBar({});
    const QImage& img = bar->getImage();
    EXPECT_EQ(img.pixel(0, 0), GRAY);
    EXPECT_EQ(img.pixel(3, 3), GRAY);
    EXPECT_EQ(img.pixel(4, 0), WHITE);
    EXPECT_EQ(img.pixel(0, 4), WHITE);
    EXPECT_EQ(img.pixel(4, 4), GRAY);
    EXPECT_EQ(img.pixel(511, 16), WHITE); // 127 + 4
    bar->setBackground(0xFF102030u);
    EXPECT_EQ(img.pixel(5, 5), 0xFF102030u);
    EXPECT_EQ(img.pixel(8, 5), WHITE);
}

TEST(ColorTicksBarTest, MarkersOutsideTheImageAreLeftOutOrClipped)
{
    // Positions from settings texts: far outside the scale (where scale *
    // position leaves 32 bits) nothing is drawn; near the edges the marker is
    // clipped.
    ColorTicksBar plain(2, 17, 256, 7, 0, 0);
    auto bar = dialogBar({tick(INT_MIN, BLACK), tick(-3, 0xFF00FF00u), tick(258, 0xFF0000FFu),
        tick(1 << 30, BLACK), tick(INT_MAX, BLACK)});
    const QImage& img = bar->getImage();
    EXPECT_EQ(img.pixel(0, 7), 0xFF00FF00u) << "x0 -6: one pixel of row 7 remains";
    EXPECT_EQ(img.pixel(1, 7), plain.getImage().pixel(1, 7));
    // x0 516: rows 6 to 8 reach column 511, row 7 also column 510.
    for (QPoint at : {QPoint(510, 7), QPoint(511, 6), QPoint(511, 7), QPoint(511, 8)})
        EXPECT_EQ(img.pixel(at), 0xFF0000FFu) << at.x() << "," << at.y();
    EXPECT_EQ(img.pixel(509, 7), plain.getImage().pixel(509, 7));
    int differing = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 512; ++x)
            differing += img.pixel(x, y) != plain.getImage().pixel(x, y);
    EXPECT_EQ(differing, 5);
}
