// The colour interpolation dialog: controls, tick editors, settings, presets
// and the palettes it emits, driven directly on the offscreen platform.
#include "huemill/pal_gen/ColorInterpolationDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/colorwidgets/PaletteBar.h"
#include "utils/qt/colorwidgets/SelectColorButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// Ticks compare as position, colour, colour space and function, the order the editors fill them.
typedef ColorTicksBar::Tick Tick;

// Reads a preset from the Qt resources. A failed open is reported, but the test carries on with an
// empty text. The first line is the version header, which section('\n', 1) strips.
QString interpolationPresetText(int number)
{
    QFile file(QStringLiteral(":res/presets/preset_interpolation%1.txt").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return QString::fromUtf8(file.readAll());
}

class ColorInterpolationDialogTest : public ::testing::Test {
protected:
    // Clears the stored interpolation settings before and after each test, so each dialog starts
    // from preset 1 and what one test stores never reaches the next.
    void SetUp() override { forgetLastSettings({"interpolation"}); }
    void TearDown() override { forgetLastSettings({"interpolation"}); }

    // Prepends the version header that applySettingsText expects. The ASSERT only returns from
    // this helper, so the calling test keeps running after a refused text.
    static void apply(ColorInterpolationDialog& dialog, const QString& lines)
    {
        ASSERT_TRUE(dialog.applySettingsText("interpolation 2.0.0\n" + lines))
            << lines.toStdString();
    }
    // Copies the dialog's current palette out through getPalette without emitting anything.
    static Palette<unsigned int> palette(const ColorInterpolationDialog& dialog)
    {
        Palette<unsigned int> p;
        dialog.getPalette(p);
        return p;
    }
};

TEST_F(ColorInterpolationDialogTest, ControlsAndFreshDialog)
{
    // The third argument, 1024, becomes the size slider's maximum.
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    EXPECT_EQ(dialog.windowTitle(), "Generate palette by interpolation");
    QStringList presets {""};
    for (int i = 1; i <= 10; ++i)
        presets << QString("Predefined #%1").arg(i);
    // An empty first entry for unsaved settings, then ten presets.
    EXPECT_EQ(barEntries(&dialog), presets);
    // Nothing stored: preset 1 is applied.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_EQ(dialog.ticksBar->getTicks().size(), 5u);
    // The settings text has one key:value per line, each tick closed by tickend and the size last;
    // a fresh dialog matches preset 1 plus size 256.
    EXPECT_EQ(dialog.getSettings(), interpolationPresetText(1).section('\n', 1) + "size:256\n");

    QStringList groups;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        groups << box->title();
    EXPECT_EQ(groups, (QStringList {"Entry", "Interpolation (right)"}));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            labels << label->text();
    for (const char* text : {"Index:", "Color:", "Function:", "Color space:", "Palette size:"})
        EXPECT_TRUE(labels.contains(text)) << text;

    EXPECT_EQ(dialog.indexBox->minimum(), 0);
    EXPECT_EQ(dialog.indexBox->maximum(), 256);
    ASSERT_EQ(dialog.functionCombo->count(), 2);
    EXPECT_EQ(dialog.functionCombo->itemText(0), "linear");
    EXPECT_EQ(dialog.functionCombo->itemText(1), "sigmoid");
    QStringList models;
    for (int i = 0; i < dialog.colorSpaceCombo->count(); ++i)
        models << dialog.colorSpaceCombo->itemText(i);
    EXPECT_EQ(models,
        (QStringList {"RGB", "XYZ", "HSL", "Lab", "LCH", "Luv", "Yxy", "CMY", "CMYK", "HSV", "HSB",
            "HunterLab"}));
    // The editors wait for a tick to be selected.
    for (QWidget* editor : std::initializer_list<QWidget*> {
             dialog.indexBox, dialog.colorButton, dialog.functionCombo, dialog.colorSpaceCombo})
        EXPECT_FALSE(editor->isEnabled());

    // The size slider spans 1 to the maximum given at construction, with a tick mark every 64.
    auto* sizeSlider = dialog.sizeControl->findChild<QSlider*>();
    EXPECT_EQ(sizeSlider->minimum(), 1);
    EXPECT_EQ(sizeSlider->maximum(), 1024);
    EXPECT_EQ(sizeSlider->tickInterval(), 64);
    EXPECT_EQ(dialog.sizeControl->value(), 256);

    // The bars draw two pixels per entry, so 256 greys give a width of 512.
    EXPECT_EQ(dialog.grayBar->getPalette(), Palette<unsigned int>::createGray256());
    EXPECT_EQ(dialog.grayBar->height(), 8);
    EXPECT_EQ(dialog.grayBar->width(), 512);
    EXPECT_EQ(dialog.previewBar->height(), 16);
    EXPECT_EQ(dialog.previewBar->getPalette().colors.size(), 256u);
    EXPECT_EQ(dialog.ticksBar->sizeHint(), QSize(512, 17));
    // With a fixed-size layout the dialog follows its contents' size hint instead of being resized
    // by hand.
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

TEST_F(ColorInterpolationDialogTest, PresetOneAtSeveralSizes)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // recompute(false) emits once when not loading.
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    const Palette<unsigned int>& p = recorder.last();
    ASSERT_EQ(p.colors.size(), 256u);
    EXPECT_TRUE(p.hints.empty());
    // Entry 32 lies halfway between black at 0 and tick 1's 0xAA red at 64, so red is 85 * 256 =
    // 21760; channels are 8-bit values times 256.
    const std::pair<int, Color16> expected[]
        = {{0, Color16(0, 0, 0, 65535)}, {32, Color16(21760, 0, 0, 65535)},
            {64, Color16(43520, 0, 0, 65535)}, {128, Color16(43520, 0, 65280, 65535)},
            {192, Color16(65280, 65280, 0, 65535)}, {255, Color16(65280, 65280, 65280, 65535)}};
    for (const auto& [index, color] : expected)
        EXPECT_EQ(p.colors[size_t(index)], color) << index;
    for (const Color16& c : p.colors)
        EXPECT_EQ(c.a, 65535u);

    // The size control rebuilds and emits at once.
    for (const auto& [size, entries] : {std::pair {512, 511u}, {100, 100u}, {256, 256u}}) {
        recorder.clear();
        dialog.sizeControl->setValue(size);
        ASSERT_GE(recorder.count(), 1u) << size;
        EXPECT_EQ(recorder.last().colors.size(), entries) << size;
        // The emitted palette and getPalette agree after each change.
        EXPECT_EQ(palette(dialog), recorder.last());
        // The preview strip stays on a 256-entry scale.
        EXPECT_EQ(dialog.previewBar->getPalette().colors.size(), 256u);
    }
}

TEST_F(ColorInterpolationDialogTest, PalettesFromSettingsTexts)
{
    // Without ticks the palette is one transparent black entry. A tick at 0 with size 1024 gives 0
    // * 1024 / 256 + 1 = 1 entry. Ticks at 128 and 255 at size 256 give 256 entries, with entry 64
    // halfway to white at 127.5 * 256 = 32640. Ticks at 0 and 256 at size 4 give 256 * 4 / 256 + 1
    // = 5 entries, and the sigmoid's entries 1 and 3 sum to 65279, symmetric about the middle.
    struct Row {
        const char* lines;
        size_t size;
        std::vector<std::pair<int, Color16>> entries;
    } rows[] = {
        {"size:256", 1, {{0, Color16(0, 0, 0, 0)}}},
        {"index:0\ncolor:4279383126\ncolorSpace:0\nfunction:0\ntickend\nsize:1", 1,
            {{0, Color16(4608, 13312, 22016, 65535)}}},
        {"index:0\ncolor:4279383126\ncolorSpace:0\nfunction:0\ntickend\nsize:1024", 1,
            {{0, Color16(4608, 13312, 22016, 65535)}}},
        // A first tick after 0 fades from black, opaque.
        {"index:128\ncolor:4294967295\ntickend\nindex:255\ntickend\nsize:256", 256,
            {{0, Color16(0, 0, 0, 65535)}, {64, Color16(32640, 32640, 32640, 65535)},
                {127, Color16(64770, 64770, 64770, 65535)},
                {128, Color16(65280, 65280, 65280, 65535)},
                {255, Color16(65280, 65280, 65280, 65535)}}},
        // Sigmoid from black to white over four entries.
        {"index:0\ncolor:4278190080\nfunction:1\ntickend\nindex:256\ncolor:4294967295\n"
         "function:0\ntickend\nsize:4",
            5,
            {{0, Color16(0, 0, 0, 65535)}, {1, Color16(9560, 9560, 9560, 65535)},
                {2, Color16(32639, 32639, 32639, 65535)}, {3, Color16(55719, 55719, 55719, 65535)},
                {4, Color16(65280, 65280, 65280, 65535)}}},
        // A function other than 0 and 1 holds the colour over its stretch.
        {"index:0\ncolor:4294901760\nfunction:7\ntickend\nindex:4\ncolor:4278190080\n"
         "function:0\ntickend\nsize:256",
            5, {{0, Color16(65280, 0, 0, 65535)}, {3, Color16(65280, 0, 0, 65535)}}},
    };
    // A fresh dialog for each row, so no tick or size carries over between rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
        PaletteRecorder recorder(&dialog);
        apply(dialog, row.lines);
        ASSERT_GE(recorder.count(), 1u);
        const Palette<unsigned int>& p = recorder.last();
        ASSERT_EQ(p.colors.size(), row.size);
        for (const auto& [index, color] : row.entries)
            EXPECT_EQ(p.colors[size_t(index)], color) << index;
        EXPECT_EQ(palette(dialog), p);
    }
}

TEST_F(ColorInterpolationDialogTest, TickValuesCarryOverAndTextsRoundTrip)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    apply(dialog, "index:0\ncolor:4278190335\ncolorSpace:9\ntickend\nindex:255\ntickend");
    // The second tick repeats every value its lines leave out.
    EXPECT_EQ(dialog.ticksBar->getTicks(),
        (std::vector<Tick> {{0, 0xFF0000FFu, 9, 0}, {255, 0xFF0000FFu, 9, 0}}));
    // getSettings writes every key for every tick, including the default function:0, and ends with
    // the size.
    EXPECT_EQ(dialog.getSettings(),
        "index:0\ncolor:4278190335\ncolorSpace:9\nfunction:0\ntickend\n"
        "index:255\ncolor:4278190335\ncolorSpace:9\nfunction:0\ntickend\nsize:256\n");

    // Three ticks and size 300, to check that writing the text and reading it back give the same
    // ticks, size, text and palette.
    apply(dialog,
        "index:0\ncolor:16711680\ncolorSpace:2\nfunction:1\ntickend\nindex:77\ncolor:4278255360\n"
        "colorSpace:0\nfunction:0\ntickend\nindex:255\ntickend\nsize:300");
    const QString written = dialog.getSettings();
    ColorInterpolationDialog other(nullptr, nullptr, 1024);
    apply(other, written);
    EXPECT_EQ(other.ticksBar->getTicks(), dialog.ticksBar->getTicks());
    EXPECT_EQ(other.sizeControl->value(), 300);
    EXPECT_EQ(other.getSettings(), written);
    EXPECT_EQ(palette(other), palette(dialog));

    // A text without ticks empties the list; the size is kept when missing.
    apply(other, "");
    EXPECT_TRUE(other.ticksBar->getTicks().empty());
    EXPECT_EQ(other.getSettings(), "size:300\n");
}

TEST_F(ColorInterpolationDialogTest, RefusedTextChangesNothing)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    const std::vector<Tick> before = dialog.ticksBar->getTicks();
    PaletteRecorder recorder(&dialog);
    // Each text has one unusable value: a non-numeric size, an empty index, a negative colour or a
    // fractional colour space. The first holds a valid tick before the bad size, yet none of it is
    // applied.
    for (const char* lines : {"index:0\ntickend\nsize:x", "index:\ntickend", "color:-1\ntickend",
             "index:3\ncolorSpace:1.5\ntickend"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("interpolation 2.0.0\n") + lines));
        EXPECT_EQ(dialog.ticksBar->getTicks(), before);
        EXPECT_EQ(dialog.sizeControl->value(), 256);
        // No palette is emitted for a refused text.
        EXPECT_EQ(recorder.count(), 0u);
    }
}

TEST_F(ColorInterpolationDialogTest, SetTicksTakesPositionsUnscaled)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // Positions are taken as given: the last at 15 with size 256 gives 15 * 256 / 256 + 1 = 16
    // entries.
    dialog.setTicks({{0, 0x000000}, {3, 0xFF0000}, {15, 0xFFFFFF}});
    EXPECT_EQ(dialog.ticksBar->getTicks(),
        (std::vector<Tick> {{0, 0x000000u, 0, 0}, {3, 0xFF0000u, 0, 0}, {15, 0xFFFFFFu, 0, 0}}));
    ASSERT_GE(recorder.count(), 1u);
    const Palette<unsigned int>& p = recorder.last();
    ASSERT_EQ(p.colors.size(), 16u);
    EXPECT_EQ(p.colors[0], Color16(0, 0, 0, 65535));
    EXPECT_EQ(p.colors[3], Color16(65280, 0, 0, 65535));
    EXPECT_EQ(p.colors[15], Color16(65280, 65280, 65280, 65535));
    // The new ticks are unsaved settings.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
}

TEST_F(ColorInterpolationDialogTest, ResultNeverExceedsTheMaximumPaletteSize)
{
    // Three ways to push the end past the maximum of 1024.
    struct Row {
        const char* what;
        std::function<void(ColorInterpolationDialog&)> act;
    } rows[] = {
        {"position from a settings text",
            [](ColorInterpolationDialog& d) {
                // Position 2000000000 would give far more than 1024 entries.
                apply(d, "index:0\ncolor:4278190080\ntickend\nindex:2000000000\ntickend\nsize:256");
            }},
        {"tick at the highest position, size 1024",
            [](ColorInterpolationDialog& d) {
                // Position 65536 at size 1024 would give 65536 * 1024 / 256 + 1 = 262145 entries.
                apply(d, "index:0\ntickend\nindex:65536\ntickend\nsize:1024");
            }},
        {"selection of a 1024-entry palette at size 1024",
            [](ColorInterpolationDialog& d) {
                d.sizeControl->setValue(1024);
                d.setTicks({{0, 0x102030}, {500, 0xFFFFFF}, {1023, 0x00FF00}});
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
        PaletteRecorder recorder(&dialog);
        row.act(dialog);
        ASSERT_GE(recorder.count(), 1u);
        // Every emitted palette, not only the last, stays within the maximum.
        for (const Palette<unsigned int>& p : recorder.palettes)
            EXPECT_LE(p.colors.size(), 1024u);
        EXPECT_EQ(recorder.last().colors.size(), 1024u);
        EXPECT_EQ(dialog.previewBar->getPalette().colors.size(), 1024u);
        // The capped palette still starts opaque.
        EXPECT_EQ(recorder.last().colors[0].a, 65535u);
    }
}

TEST_F(ColorInterpolationDialogTest, TickEditors)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    const std::vector<Tick> preset = dialog.ticksBar->getTicks();
    ASSERT_EQ(preset.size(), 5u);
    EXPECT_EQ(dialog.editedTick(), -1);
    PaletteRecorder recorder(&dialog);

    // The first and the last tick keep their positions.
    for (int index : {0, 4}) {
        SCOPED_TRACE(index);
        dialog.tickSelected(index);
        EXPECT_EQ(dialog.editedTick(), index);
        EXPECT_TRUE(dialog.indexBox->isEnabled());
        EXPECT_EQ(dialog.indexBox->value(), preset[size_t(index)].position);
        recorder.clear();
        dialog.indexBox->setValue(100);
        EXPECT_EQ(dialog.ticksBar->getTicks(), preset);
        EXPECT_EQ(recorder.count(), 0u);
    }

    // Selecting a tick shows it in the editors and changes nothing.
    recorder.clear();
    // Tick 1 of preset 1 sits at 64, in 0xAA red, linear, RGB.
    dialog.tickSelected(1);
    EXPECT_EQ(dialog.indexBox->value(), 64);
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0xAA, 0, 0));
    EXPECT_EQ(dialog.functionCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.colorSpaceCombo->currentIndex(), 0);
    EXPECT_EQ(dialog.ticksBar->getTicks(), preset);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);

    // Each editor changes the edited tick, rebuilds and emits.
    dialog.indexBox->setValue(70);
    dialog.colorButton->setColor(QColor(0, 0x80, 0));
    dialog.functionCombo->setCurrentIndex(1);
    dialog.colorSpaceCombo->setCurrentIndex(3);
    EXPECT_EQ(dialog.ticksBar->getTicks()[1], (Tick {70, 0xFF008000u, 3, 1}));
    EXPECT_EQ(recorder.count(), 4u);
    EXPECT_EQ(recorder.last(), ColorTicksBar::makePalette(dialog.ticksBar->getTicks(), 256));
    // Sections 5 to 9 of the text are the second tick's block, since the first tick takes five
    // lines.
    EXPECT_EQ(dialog.getSettings().section('\n', 5, 9),
        "index:70\ncolor:4278222848\ncolorSpace:3\nfunction:1\ntickend");

    // No tick under the pointer: the editors go off, the index is kept.
    dialog.tickSelected(-1);
    EXPECT_FALSE(dialog.indexBox->isEnabled());
    EXPECT_FALSE(dialog.colorSpaceCombo->isEnabled());
    EXPECT_EQ(dialog.editedTick(), 1);
}

TEST_F(ColorInterpolationDialogTest, EditorsIgnoreAnIndexThatNamesNoTick)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    // Remembers tick 4, which the setTicks call below leaves pointing at no tick.
    dialog.tickSelected(4);
    // The ticks shrink under the remembered index (a right click, or new
    // ticks from the window).
    dialog.setTicks({{0, 0x000000}, {255, 0xFFFFFF}});
    const std::vector<Tick> two = dialog.ticksBar->getTicks();
    PaletteRecorder recorder(&dialog);
    dialog.indexBox->setValue(17);
    dialog.colorButton->setColor(QColor(1, 2, 3));
    dialog.functionCombo->setCurrentIndex(1);
    dialog.colorSpaceCombo->setCurrentIndex(5);
    // None of the four editors changes the two ticks or emits.
    EXPECT_EQ(dialog.ticksBar->getTicks(), two);
    EXPECT_EQ(recorder.count(), 0u);

    // Settings clear the remembered index: the editors then change nothing.
    dialog.tickSelected(0);
    apply(dialog, interpolationPresetText(2).section('\n', 1));
    EXPECT_EQ(dialog.editedTick(), -1);
    const std::vector<Tick> preset2 = dialog.ticksBar->getTicks();
    dialog.colorButton->setColor(QColor(9, 9, 9));
    dialog.functionCombo->setCurrentIndex(0);
    EXPECT_EQ(dialog.ticksBar->getTicks(), preset2);
}

TEST_F(ColorInterpolationDialogTest, EveryPresetAppliesAndTheTenthDoesNothing)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    dialog.sizeControl->setValue(200);
    QComboBox* combo = barCombo(&dialog);
    // Presets 1 to 9 exist as resources; each is applied from the combo box at size 200.
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        PaletteRecorder recorder(&dialog);
        combo->setCurrentIndex(k);
        const QString text = interpolationPresetText(k);
        EXPECT_TRUE(text.startsWith("interpolation 2.0.0\nindex:0\n"));
        // Presets keep the current size.
        EXPECT_EQ(dialog.getSettings(), text.section('\n', 1) + "size:200\n");
        ASSERT_GE(recorder.count(), 1u);
        // Entries = last position * 200 / 256 + 1, the same scaling as for size changes.
        const size_t lastEnd = size_t(dialog.ticksBar->getTicks().back().position * 200 / 256);
        EXPECT_EQ(recorder.last().colors.size(), lastEnd + 1);
        for (const Tick& tick : dialog.ticksBar->getTicks())
            EXPECT_EQ(tick.interpolation, 0);
    }
    EXPECT_EQ(interpolationPresetText(1).section('\n', 6, 7), "index:64\ncolor:4289331200");
    EXPECT_EQ(
        interpolationPresetText(4).section('\n', 1, 3), "index:0\ncolor:4278190080\ncolorSpace:9");

    const QString before = dialog.getSettings();
    PaletteRecorder recorder(&dialog);
    // Entry 10 has no resource file, so choosing it keeps the settings and emits nothing.
    combo->setCurrentIndex(10);
    EXPECT_EQ(dialog.getSettings(), before);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_FALSE(QFile::exists(":res/presets/preset_interpolation10.txt"));
}

TEST_F(ColorInterpolationDialogTest, RecomputeEmitsThePaletteWithoutRebuilding)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    const Palette<unsigned int> built = palette(dialog);
    PaletteRecorder recorder(&dialog);
    // While loading, recompute(false) stays silent but recompute(true) emits; after loading,
    // recompute(false) emits again. Neither call changes the palette.
    dialog.setLoading(true);
    dialog.recompute(false);
    EXPECT_EQ(recorder.count(), 0u);
    dialog.recompute(true);
    dialog.setLoading(false);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 2u);
    EXPECT_EQ(recorder.palettes[0], built);
    EXPECT_EQ(recorder.palettes[1], built);
}

TEST_F(ColorInterpolationDialogTest, LastSettingsAreRestored)
{
    {
        // Settings stored in this scope are read back when the second dialog is constructed.
        ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
        dialog.setTicks({{0, 0x000000}, {40, 0x00FF00}});
        dialog.sizeControl->setValue(512);
        dialog.storeSettings();
    }
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    // The restored settings match no preset, so the empty entry is shown.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_EQ(dialog.ticksBar->getTicks(),
        (std::vector<Tick> {{0, 0x000000u, 0, 0}, {40, 0x00FF00u, 0, 0}}));
    EXPECT_EQ(dialog.sizeControl->value(), 512);
    // Last tick at 40 with size 512: 40 * 512 / 256 + 1 = 81 entries.
    EXPECT_EQ(palette(dialog).colors.size(), 81u);
}

// The ticks the window hands over for entries 3, n / 2 and n - 5 of an
// n-entry palette selected: the two ends are added.
std::vector<std::pair<int, int>> selectionTicks(int n)
{
    // For n = 16 the positions are 0, 3, 8, 11 and 15.
    return {{0, 0x102030}, {3, 0xFF0000}, {n / 2, 0x00FF00}, {n - 5, 0x0000FF}, {n - 1, 0xFFFFFF}};
}

TEST_F(ColorInterpolationDialogTest, FitsTheScreenForAnyPaletteSize)
{
    // Maximum 65536, so the largest selection fits without capping.
    for (const int n : {16, 256, 1024, 65536}) {
        SCOPED_TRACE(n);
        ColorInterpolationDialog dialog(nullptr, nullptr, 65536);
        dialog.setTicks(selectionTicks(n));
        dialog.show();
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().width(), screen.width());
        EXPECT_LE(dialog.sizeHint().width(), screen.width());
        // Every entry has its place on the bars, which scroll once they are
        // wider than the screen allows.
        EXPECT_EQ(dialog.previewBar->getPalette().colors.size(), size_t(n));
        // Two pixels per entry and never narrower than 256 entries: n = 65536 gives 131072.
        EXPECT_EQ(dialog.ticksBar->width(), 2 * std::max(n, 256));
        // The bars scroll only when they are wider than 256 entries.
        EXPECT_EQ(dialog.barArea->horizontalScrollBar()->isVisible(), n > 256);
        EXPECT_EQ(dialog.barArea->viewport()->height(), dialog.barArea->widget()->height());
        if (n <= 256) {
            // Without scrolling, the area is the bar width plus 2.
            EXPECT_EQ(dialog.barArea->width(), dialog.grayBar->width() + 2);
        }
        // The editors of the stretch to the right are inside the dialog.
        const QWidget* lastEditor = dialog.colorSpaceCombo;
        EXPECT_LE(lastEditor->mapTo(&dialog, QPoint(lastEditor->width(), 0)).x(), dialog.width());
    }
}

TEST_F(ColorInterpolationDialogTest, EveryTickCanBeSelectedWithTheMouse)
{
    ColorInterpolationDialog dialog(nullptr, nullptr, 1024);
    // Entries 300, 700 and 1022 of a 1024-entry palette selected; the last
    // tick has a tick beside it.
    dialog.setTicks(
        {{0, 0x000000}, {300, 0xFF0000}, {700, 0x00FF00}, {1022, 0x0000FF}, {1023, 0xFFFFFF}});
    dialog.show();
    const std::vector<Tick> ticks = dialog.ticksBar->getTicks();
    QWidget* bars = dialog.barArea->widget();
    // Walks the ticks from last to first; i-- > 0 stops after index 0 without unsigned wrap.
    for (size_t i = ticks.size(); i-- > 0;) {
        const int position = ticks[i].position;
        SCOPED_TRACE(position);
        // Entry p starts at x = 2p on the bar, so ticks 1022 and 1023 are only 2 pixels apart.
        const QPoint onBar(2 * position, dialog.ticksBar->height() / 2);
        const QPoint inBars = dialog.ticksBar->mapTo(bars, onBar);
        // Scrolls the bar area so the point is in view before clicking.
        dialog.barArea->ensureVisible(inBars.x(), inBars.y(), 20, 0);
        // The click lands on the bar where the user sees the tick.
        ASSERT_EQ(dialog.childAt(dialog.ticksBar->mapTo(&dialog, onBar)), dialog.ticksBar);
        QTest::mouseClick(dialog.ticksBar, Qt::LeftButton, Qt::NoModifier, onBar);
        EXPECT_EQ(dialog.editedTick(), int(i));
        EXPECT_EQ(dialog.ticksBar->getSelected(), int(i));
        EXPECT_TRUE(dialog.indexBox->isEnabled());
        EXPECT_EQ(dialog.indexBox->value(), position);
        // Nothing moved, nothing was inserted.
        std::vector<int> positions;
        for (const Tick& tick : dialog.ticksBar->getTicks())
            positions.push_back(tick.position);
        EXPECT_EQ(positions, (std::vector<int> {0, 300, 700, 1022, 1023}));
    }
}

} // namespace
