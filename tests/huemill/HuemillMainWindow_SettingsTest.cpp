// The stored settings across restarts, stored values out of range, the title,
// and the enabling rules as a table over document states.
#include <QApplication>
#include <QColor>
#include <QClipboard>
#include <QMimeData>
#include <QToolBar>

#include <cstring>

#include "MainWindowFixture.h"
#include "utils/image/HMImage.h"

namespace {

// Returns the texts of the checked actions in list order; an empty list means none is checked.
QStringList checkedTexts(const std::vector<QAction*>& list)
{
    QStringList out;
    for (QAction* a : list)
        if (a->isChecked())
            out << a->text();
    return out;
}

// Finds a tool bar by its window title and returns nullptr when none matches.
QToolBar* toolBar(QWidget& w, const QString& title)
{
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}

// Builds an image of the given mode, every pixel holding one fixed value and each mode sharing the
// 256-entry grey palette; any other mode, MODE_NONE included, gives nullptr.
HMImage* makeImage(HMImage::ImageMode mode, int width = 8, int height = 6)
{
    const Palette<unsigned int> gray = Palette<unsigned int>::createGray256();
    const size_t n = size_t(width) * size_t(height);
    switch (mode) {
    case HMImage::MODE_RGB: {
        auto* px = new unsigned int[n];
        std::fill(px, px + n, 0xff336699u);
        return new HMImage(width, height, mode, px, gray);
    }
    case HMImage::MODE_INDEXED_8BIT: {
        // 8-bit rows are padded to a multiple of 4 bytes, as in the other test file's helper.
        const size_t stride = size_t((width + 3) & ~3);
        auto* px = new unsigned char[stride * size_t(height)];
        std::memset(px, 3, stride * size_t(height));
        return new HMImage(width, height, mode, px, gray);
    }
    case HMImage::MODE_INDEXED_32BIT: {
        auto* px = new unsigned int[n];
        std::fill(px, px + n, 5u);
        return new HMImage(width, height, mode, px, gray);
    }
    case HMImage::MODE_CONTINUOUS: {
        auto* px = new float[n];
        std::fill(px, px + n, 1000.0f);
        return new HMImage(width, height, mode, px, gray);
    }
    default:
        return nullptr;
    }
}

} // namespace

using SettingsTest = MainWindowFixture;

TEST_F(SettingsTest, AHiddenBarStaysHiddenAfterARestart)
{
    HuemillMainWindow& w = open();
    w.show();
    // Triggering the checked "Edit bar" action hides that bar; reopen() then builds a new window
    // that reads the stored visibility.
    action(QStringLiteral("Edit bar"))->trigger();
    HuemillMainWindow& again = reopen();
    again.show();
    EXPECT_TRUE(toolBar(again, QStringLiteral("Edit"))->isHidden());
    EXPECT_FALSE(action(QStringLiteral("Edit bar"))->isChecked());
    // The DB bar was left alone and stays visible and checked, so only the hidden bar is affected.
    EXPECT_FALSE(toolBar(again, QStringLiteral("DB"))->isHidden());
    EXPECT_TRUE(action(QStringLiteral("DB bar"))->isChecked());
}

TEST_F(SettingsTest, StoredValuesComeBack)
{
    {
        // The values are written before open(), so the window reads them while it is being built.
        QSettings s;
        s.setValue(QStringLiteral("col_clipboard"), 2);
        s.setValue(QStringLiteral("maximum_palette_size"), 4096);
        s.setValue(QStringLiteral("rgb_onload_action"), 8);
        s.setValue(QStringLiteral("fixpalettesize"), true);
        s.setValue(QStringLiteral("interpolateentries"), true);
        s.setValue(QStringLiteral("pal_clipboard_entry"), QStringLiteral("%r,%g,%b"));
        s.setValue(QStringLiteral("size"), QSize(640, 480));
    }
    HuemillMainWindow& w = open();
    // A stored col_clipboard of 2 checks the "RGB ints" action and sets the view's single-colour
    // format to 2.
    EXPECT_EQ(checkedTexts(w.getCopyFormatActions()), QStringList {"RGB ints (0, 0, 0)"});
    EXPECT_EQ(w.getPaletteView()->getSingleColorFormat(), 2);
    EXPECT_EQ(checkedTexts(w.getMaximumSizeActions()), QStringList {"4096"});
    EXPECT_EQ(w.getMaximumPaletteSize(), 4096);
    EXPECT_EQ(w.getPaletteView()->getMaxPaletteSize(), 4096);
    // A stored 8 checks the "Convert to 8bit indexed image" action.
    EXPECT_EQ(checkedTexts(w.getRgbOnLoadActions()), QStringList {"Convert to 8bit indexed image"});
    EXPECT_EQ(w.getRgbOnLoadAction(), 8);
    EXPECT_TRUE(w.isFixPaletteSize());
    EXPECT_TRUE(w.getPaletteView()->isFixedSize());
    EXPECT_TRUE(action(QStringLiteral("Fix palette size"))->isChecked());
    EXPECT_TRUE(action(QStringLiteral("Interpolate colors"))->isChecked());
    QString header, entry, divider, footer;
    w.getPaletteView()->getTextFormat(header, entry, divider, footer);
    EXPECT_EQ(entry, QStringLiteral("%r,%g,%b"));
    EXPECT_EQ(divider, QStringLiteral(", ")); // absent keys keep the view's templates
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_FALSE(w.getUndoSystem().canUndo()); // start-up records nothing

    // A stored maximum that matches no entry is used and checks nothing.
    window_.reset();
    // The value is stored after the first window is gone, so it is the one the new window reads.
    QSettings().setValue(QStringLiteral("maximum_palette_size"), 1000);
    HuemillMainWindow& odd = open();
    EXPECT_EQ(odd.getMaximumPaletteSize(), 1000);
    EXPECT_TRUE(checkedTexts(odd.getMaximumSizeActions()).isEmpty());
}

TEST_F(SettingsTest, StoredValuesOutOfRangeAreIgnored)
{
    {
        QSettings s;
        // Values above range: load action 99, a huge palette size and copy format 7; each falls
        // back to its default below.
        s.setValue(QStringLiteral("rgb_onload_action"), 99);
        s.setValue(QStringLiteral("palettesize"), 2000000000);
        s.setValue(QStringLiteral("maximum_palette_size"), -5);
        s.setValue(QStringLiteral("col_clipboard"), 7);
    }
    HuemillMainWindow& w = open();
    // Defaults: copy format 0 (hex), load action 0 ("Ask..."), maximum 1024 and the 256-entry
    // palette.
    EXPECT_EQ(w.getPaletteView()->getSingleColorFormat(), 0);
    EXPECT_EQ(checkedTexts(w.getCopyFormatActions()), QStringList {"RGB hex (#000000)"});
    EXPECT_EQ(w.getRgbOnLoadAction(), 0);
    EXPECT_EQ(checkedTexts(w.getRgbOnLoadActions()), QStringList {"Ask..."});
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_EQ(checkedTexts(w.getMaximumSizeActions()), QStringList {"1024"});
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);

    window_.reset();
    {
        QSettings s;
        // Below-range values, including zero for the maximum, fall back to the same defaults.
        s.setValue(QStringLiteral("rgb_onload_action"), -1);
        s.setValue(QStringLiteral("palettesize"), -3);
        s.setValue(QStringLiteral("maximum_palette_size"), 0);
        s.setValue(QStringLiteral("col_clipboard"), -1);
    }
    HuemillMainWindow& again = open();
    EXPECT_EQ(again.getPaletteView()->getSingleColorFormat(), 0);
    EXPECT_EQ(checkedTexts(again.getCopyFormatActions()), QStringList {"RGB hex (#000000)"});
    EXPECT_EQ(again.getRgbOnLoadAction(), 0);
    EXPECT_EQ(again.getMaximumPaletteSize(), 1024);
    EXPECT_EQ(again.getPaletteView()->getPalette().colors.size(), 256u);
}

TEST_F(SettingsTest, ClosingWritesTheSettings)
{
    HuemillMainWindow& w = open();
    // Index 4 is 4096 and index 2 of the load actions stores 2; close() then writes them together
    // with the current size and bar visibility.
    w.getMaximumSizeActions()[4]->trigger(); // 4096
    w.getRgbOnLoadActions()[2]->trigger();
    w.close();
    QSettings s;
    EXPECT_EQ(s.value(QStringLiteral("maximum_palette_size")).toInt(), 4096);
    EXPECT_EQ(s.value(QStringLiteral("rgb_onload_action")).toInt(), 2);
    // No palette size was changed, so the default 256 is written.
    EXPECT_EQ(s.value(QStringLiteral("palettesize")).toInt(), 256);
    EXPECT_EQ(s.value(QStringLiteral("size")).toSize(), QSize(500, 400));
    EXPECT_FALSE(s.value(QStringLiteral("maximized")).toBool());
    EXPECT_TRUE(s.value(QStringLiteral("showbar_help")).toBool());
    EXPECT_EQ(s.value(QStringLiteral("pal_clipboard_entry")).toString(), QStringLiteral("#%R%G%B"));
}

TEST_F(SettingsTest, AMaximizedWindowComesBackMaximizedWithItsNormalSizeKept)
{
    // The first window is resized to 640×480, and reopen() starts the second window from that
    // stored size.
    open().resize(640, 480);
    HuemillMainWindow& w = reopen();
    w.show();
    w.showMaximized();
    ASSERT_TRUE(w.isMaximized());
    // A maximized window stores maximized = true but keeps its normal 640×480 as the size.
    HuemillMainWindow& again = reopen();
    EXPECT_TRUE(QSettings().value(QStringLiteral("maximized")).toBool());
    EXPECT_EQ(QSettings().value(QStringLiteral("size")).toSize(), QSize(640, 480));
    // The new window carries the maximized state before it is shown.
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.show();
    EXPECT_TRUE(again.isMaximized());
}

TEST_F(SettingsTest, TitleNamesThePaletteAndImageFiles)
{
    HuemillMainWindow& w = open();
    // With no palette or image file the title is "palette / image - app" with both names empty.
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" /  - Huemill"));
    putImage(makeImage(HMImage::MODE_INDEXED_8BIT), QStringLiteral("/tmp/pics/photo.png"), false);
    // The palette is marked modified, so its name gets a star while the image name has none.
    w.setPalette(Palette<unsigned int>::createGray256(), 1, QStringLiteral("/tmp/pal/gray.gpl"),
        true, false, true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("gray.gpl* / photo.png - Huemill"));
}

TEST_F(SettingsTest, EnablingRulesFollowTheDocument)
{
    HuemillMainWindow& w = open();
    enum Clipboard { Text, Entries, Color };
    struct State {
        const char* name;
        HMImage::ImageMode mode; // MODE_NONE: no image
        std::set<int> selected;
        Clipboard clipboard; // plain text, the view's entries or a colour
    };
    // Each state combines an image mode, a selection and clipboard content, and the table below
    // covers all five at once.
    const State states[] = {
        {"none", HMImage::MODE_NONE, {}, Entries},
        {"rgb", HMImage::MODE_RGB, {}, Color},
        {"8bit", HMImage::MODE_INDEXED_8BIT, {1}, Text},
        {"32bit", HMImage::MODE_INDEXED_32BIT, {1, 2, 3}, Color},
        {"continuous", HMImage::MODE_CONTINUOUS, {1, 2, 3}, Text},
    };
    // Expected state per action and document state, in the order above.
    struct Rule {
        const char* action;
        const char* enabled; // one character per state: 1 enabled, 0 disabled
    };
    // Each string has one character per state, in order none, rgb, 8bit, 32bit, continuous; "To
    // continuous" at "00110" is enabled only for the 8-bit and 32-bit images.
    const Rule rules[] = {
        {"Save image &as...", "01111"},
        {"Convert...", "01111"},
        {"To continuous grayscale", "01110"},
        {"To 8bit indexed using the last palette", "01000"},
        {"To 32bit indexed as ints", "01000"},
        {"To 8bit indexed", "01011"},
        {"To continuous", "00110"},
        {"Interpolate colors", "00001"},
        {"Export animation...", "00111"},
        {"&Copy", "10111"},
        {"Browse DB...", "10111"},
        {"Sharpen...", "10111"},
        {"Cu&t", "00111"},
        {"Interpolate selected", "00011"},
        {"By interpolating selected...", "00111"},
        {"&Paste", "10010"},
        {"&Replace", "00010"},
        {"Append mirrored", "10111"},
        {"Sort colors...", "10110"},
        {"&Normal size", "01111"},
        {"Zoom in (25 %)", "01111"},
        {"New project", "11111"},
        {"Component manipulation...", "11111"},
        {"Plasma", "11111"},
        {"Palette clipboard format...", "11111"},
    };
    for (size_t i = 0; i < std::size(states); ++i) {
        const State& st = states[i];
        // MODE_NONE gives nullptr, which clears the image.
        HMImage* image = st.mode == HMImage::MODE_NONE ? nullptr : makeImage(st.mode);
        putImage(image, QString(), false);
        w.setSettings(st.selected, false, 1024, true);
        // QClipboard::setMimeData takes ownership of the data, so it is created anew for each
        // state.
        auto* mime = new QMimeData;
        if (st.clipboard == Entries)
            mime->setData(PaletteView::getMimeType(), QByteArray("#ff102030"));
        else if (st.clipboard == Color)
            mime->setColorData(QColor(16, 32, 48));
        else
            mime->setText(QStringLiteral("plain"));
        QApplication::clipboard()->setMimeData(mime);
        // Actions are updated explicitly after the clipboard change so the checks see the current
        // clipboard.
        w.updateActions();
        for (const Rule& r : rules)
            EXPECT_EQ(action(QString::fromLatin1(r.action))->isEnabled(), r.enabled[i] == '1')
                << r.action << " in state " << st.name;
        // The first default-size action is disabled only when the image is RGB.
        EXPECT_EQ(w.getDefaultSizeActions().front()->isEnabled(), st.mode != HMImage::MODE_RGB)
            << st.name;
    }
}

TEST_F(SettingsTest, FixedSizeDisablesAppendMirroredOnly)
{
    HuemillMainWindow& w = open();
    // Turning the fixed size on disables "Append mirrored" but not "Resize the palette...", and it
    // is stored as one undo step.
    action(QStringLiteral("Fix palette size"))->trigger();
    EXPECT_TRUE(w.isFixPaletteSize());
    EXPECT_FALSE(action(QStringLiteral("Append mirrored"))->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("Resize the palette..."))->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("Undo"))->isEnabled()); // a settings step
    EXPECT_TRUE(action(QStringLiteral("Clear history"))->isEnabled());
    action(QStringLiteral("Undo"))->trigger();
    EXPECT_FALSE(w.isFixPaletteSize());
    EXPECT_FALSE(action(QStringLiteral("Fix palette size"))->isChecked());
    EXPECT_TRUE(action(QStringLiteral("Redo"))->isEnabled());
    EXPECT_FALSE(action(QStringLiteral("Undo"))->isEnabled());
    // Clearing history drops the redo step, after which redo and clear history are both disabled.
    action(QStringLiteral("Clear history"))->trigger();
    EXPECT_FALSE(action(QStringLiteral("Redo"))->isEnabled());
    EXPECT_FALSE(action(QStringLiteral("Clear history"))->isEnabled());
}

TEST_F(SettingsTest, ZoomLimitsDisableTheZoomActions)
{
    HuemillMainWindow& w = open();
    putImage(makeImage(HMImage::MODE_INDEXED_8BIT, 40, 30), QString(), false);
    QAction* in = action(QStringLiteral("Zoom in (25 %)"));
    QAction* out = action(QStringLiteral("Zoom out (25 %)"));
    // Steps of 25 % reach either limit in a dozen; a limit that no step
    // reaches fails here instead of looping for ever.
    constexpr int maxSteps = 100;
    int steps = 0;
    // Zooms in until the action disables itself or maxSteps is reached; the limit reached is a
    // scale of 10.0.
    for (; in->isEnabled() && steps < maxSteps; ++steps)
        in->trigger();
    ASSERT_LT(steps, maxSteps) << "\"Zoom in\" stayed enabled at scale " << w.getScale();
    EXPECT_EQ(w.getScale(), 10.0);
    EXPECT_TRUE(out->isEnabled());
    // Zooming out the same way stops at 0.1, after which zoom in is enabled again.
    for (steps = 0; out->isEnabled() && steps < maxSteps; ++steps)
        out->trigger();
    ASSERT_LT(steps, maxSteps) << "\"Zoom out\" stayed enabled at scale " << w.getScale();
    EXPECT_EQ(w.getScale(), 0.1);
    EXPECT_TRUE(in->isEnabled());
}
