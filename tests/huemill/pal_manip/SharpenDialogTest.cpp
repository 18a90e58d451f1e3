// The sharpen dialog, and through it what it shares with the blur dialog:
// the controls, the master size, the relabelling by model, the settings and
// the palettes they give.
#include "huemill/pal_manip/SharpenDialog.h"
#include "huemill/algorithms/SharpenBlur.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/MemorySettingsDb.h"
#include "support/PaletteRecorder.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"
#include "support/PaletteBuilders.h"

#include <QCheckBox>

#include <array>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

namespace {

// The settings kind: the dialog's settings name and the first word of every settings text here.
const char kSharpenKind[] = "sharpen";

// Clears the stored sharpen settings around each test so every dialog starts from the defaults.
class SharpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({kSharpenKind}); }
    void TearDown() override { forgetLastSettings({kSharpenKind}); }
};

using hmtest::reds;
using hmtest::redsOf;

// The label texts of the four size controls, in order.
QStringList sharpenLabels(const SharpenDialog& dialog)
{
    QStringList texts;
    for (QCombinedSliderSpin* size : dialog.sizes)
        texts << labelOf(size);
    return texts;
}

std::vector<int> sizesOf(const SharpenDialog& dialog)
{
    std::vector<int> values;
    for (QCombinedSliderSpin* size : dialog.sizes)
        values.push_back(size->value());
    return values;
}

TEST_F(SharpenDialogTest, ControlsAndFreshSettings)
{
    SharpenDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    EXPECT_EQ(dialog.windowTitle(), "Sharpen palette");
    EXPECT_EQ(dialog.getSettingsName(), kSharpenKind);
    EXPECT_EQ(barEntries(&dialog), QStringList {""});

    // The mode combo lists the 12 models of colorModels in table order, without icons.
    ASSERT_EQ(dialog.mode->count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dialog.mode->itemText(i), colorModels[i].name);
        EXPECT_TRUE(dialog.mode->itemIcon(i).isNull());
    }
    ASSERT_EQ(dialog.method->count(), 2);
    EXPECT_EQ(dialog.method->itemText(0), "linear");
    EXPECT_EQ(dialog.method->itemText(1), "normal (Gauss)");
    QStringList texts;
    // Direct children only, so the labels inside the slider-spin controls are left out.
    for (QLabel* label : dialog.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    EXPECT_TRUE(texts.contains("Mode:"));
    EXPECT_TRUE(texts.contains("Method:"));
    EXPECT_EQ(dialog.wrap->text(), "Wrap");

    EXPECT_EQ(labelOf(dialog.master), "Master size");
    // Not labelled by the mode until the mode changes.
    EXPECT_EQ(sharpenLabels(dialog), (QStringList {"Red", "Green", "Blue", ""}));
    // The four sizes and the master share range 0..255, tick 10, step 1 and a start of 0; only the
    // fourth size is disabled, as RGB has three components.
    std::vector<QCombinedSliderSpin*> controls(dialog.sizes.begin(), dialog.sizes.end());
    controls.push_back(dialog.master);
    for (QCombinedSliderSpin* control : controls) {
        SCOPED_TRACE(labelOf(control).toStdString());
        auto* slider = control->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 255);
        EXPECT_EQ(slider->tickInterval(), 10);
        EXPECT_EQ(control->findChild<QSpinBox*>()->singleStep(), 1);
        EXPECT_EQ(control->value(), 0);
        EXPECT_EQ(enabled(control), control != dialog.sizes[3]);
    }
    EXPECT_FALSE(dialog.selectedOnlyBox()->isEnabled());
    EXPECT_EQ(dialog.width(), 320);
    EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth());
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    // Order of the settings: value (the master size), mode, method, comp1..comp4, wrap, sel_only.
    EXPECT_EQ(dialog.getSettings(),
        "value:0\nmode:0\nmethod:0\ncomp1:0\ncomp2:0\ncomp3:0\ncomp4:0\nwrap:0\nsel_only:0\n");
}

TEST_F(SharpenDialogTest, Kernels)
{
    // Each method and size reaches the sharpening filter: the palette the
    // dialog emits is the sharpened source in every component, not the
    // source, nor a blur, nor another method's or size's result.
    const Palette<unsigned int> source = reds({10000, 20000, 45000, 30000, 5000, 62000});
    struct Case {
        int method, n;
    };
    // Both methods at sizes 1 and 2, size 0 for each method, and the Gauss method at a larger size
    // 7.
    for (const Case& c : {Case {0, 1}, Case {0, 2}, Case {1, 1}, Case {1, 2}, Case {0, 0},
             Case {1, 0}, Case {1, 7}}) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", size " << c.n);
        SharpenDialog dialog(nullptr, nullptr, source, {});
        PaletteRecorder recorder(&dialog);
        const QString n = QString::number(c.n);
        ASSERT_TRUE(dialog.applySettingsText(QString(kSharpenKind)
            + " 2.0.0\nmode:0\nmethod:" + QString::number(c.method) + "\ncomp1:" + n
            + "\ncomp2:" + n + "\ncomp3:" + n + "\ncomp4:" + n));
        ASSERT_EQ(recorder.count(), 1u);
        const std::array<int, 4> sizes {c.n, c.n, c.n, c.n};
        // The emitted palette must equal a direct sharpenPalette call with mode 0, no wrap and no
        // selection.
        EXPECT_EQ(recorder.last(), sharpenPalette(source, 0, c.method, sizes, false, {}));
        // Size 0 returns the source colours unchanged, so the inequality checks below are skipped
        // for it.
        if (c.n == 0) {
            EXPECT_EQ(recorder.last().colors, source.colors);
            continue;
        }
        EXPECT_NE(redsOf(recorder.last()), redsOf(source));
        EXPECT_NE(recorder.last(), blurPalette(source, 0, c.method, sizes, false, {}));
        EXPECT_NE(recorder.last(), sharpenPalette(source, 0, 1 - c.method, sizes, false, {}));
        EXPECT_NE(recorder.last(),
            sharpenPalette(source, 0, c.method, {c.n + 1, c.n + 1, c.n + 1, c.n + 1}, false, {}));
    }
}

TEST_F(SharpenDialogTest, RedsThroughTheDialog)
{
    // Worked for comp1:1 without wrap: a middle entry becomes 3x minus both neighbours, 3*20000 -
    // 10000 - 30000 = 20000; an end has one neighbour and halves, (3*10000 - 20000)/2 = 5000 and
    // (3*40000 - 30000)/2 = 45000, while 1000 gives a negative value held at 0. Green 5000, blue
    // 7000 and alpha 65535 come out unchanged in every row.
    struct Row {
        const char* settings;
        std::vector<unsigned int> in, out;
    } rows[] = {
        {"comp1:1", {10000, 20000, 30000, 40000}, {5000, 20000, 29999, 45000}},
        // 3 * 40000 - 10000 = 80000 is held to 65535 by the back conversion.
        {"comp1:1\nwrap:1", {10000, 20000, 30000, 40000}, {0, 20000, 29999, 65535}},
        {"comp1:1", {1000, 20000, 30000, 40000}, {0, 29000, 29999, 45000}},
        // One entry without wrap: only the centre weight, renormalised.
        {"comp1:3\nmethod:1", {1000}, {1000}},
        {"comp1:3", {1000}, {1000}},
        {"value:4\ncomp1:0\ncomp2:0\ncomp3:0\ncomp4:0", {1, 2, 3}, {1, 2, 3}},
        {"value:9", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        SharpenDialog dialog(nullptr, nullptr, reds(row.in, 999), {});
        PaletteRecorder recorder(&dialog);
        // Given comp values override value, so value:4 with all comps at 0 leaves the reds as they
        // were.
        ASSERT_TRUE(dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\n" + row.settings));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(redsOf(recorder.last()), row.out);
        for (const Color16& c : recorder.last().colors) {
            EXPECT_EQ(c.g, 5000u);
            EXPECT_EQ(c.b, 7000u);
            EXPECT_EQ(c.a, 65535u);
        }
        EXPECT_TRUE(recorder.last().hints.empty());
    }
}

TEST_F(SharpenDialogTest, ChannelsStayInRangeInEveryModel)
{
    // Sharpening leaves the gamut; the channels are held to 0..65535 and
    // never wrap around to about 4.29e9.
    Palette<unsigned int> source;
    // Extreme and near-extreme channels side by side, so sharpening overshoots both ends in every
    // model.
    for (unsigned int v : {0u, 65535u, 1000u, 64000u, 0u, 65535u})
        source.colors.emplace_back(v, 65535 - v, v / 2, 65535);
    SharpenDialog dialog(nullptr, nullptr, source, {});
    PaletteRecorder recorder(&dialog);
    for (int model = 0; model < 12; ++model) {
        for (const char* method : {"method:0", "method:1"}) {
            // One dialog reused across all 12 models and both methods; each text must still give
            // one colour per source entry.
            ASSERT_TRUE(dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\nvalue:3\n"
                + method + "\nmode:" + QString::number(model)));
            ASSERT_EQ(recorder.last().colors.size(), source.colors.size());
            for (const Color16& c : recorder.last().colors) {
                EXPECT_LE(c.r, 65535u) << model << " " << method;
                EXPECT_LE(c.g, 65535u) << model << " " << method;
                EXPECT_LE(c.b, 65535u) << model << " " << method;
            }
        }
    }
}

TEST_F(SharpenDialogTest, MasterSizeSetsAllSizesWithOnePreview)
{
    SharpenDialog dialog(nullptr, nullptr, reds({10000, 20000, 30000}), {});
    PaletteRecorder recorder(&dialog);
    // The master slot sets all four sizes and emits once, and the change enables Save to DB.
    dialog.mainValueChanged(7);
    EXPECT_EQ(sizesOf(dialog), (std::vector<int> {7, 7, 7, 7}));
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());

    // Through the control: one preview per slot call.
    recorder.clear();
    // setValue on the control can fire its signal more than once; each firing must give exactly
    // one preview.
    QSignalSpy masterSignals(dialog.master, &QCombinedSliderSpin::valueChanged);
    dialog.master->setValue(2);
    ASSERT_GT(masterSignals.count(), 0);
    EXPECT_EQ(recorder.count(), static_cast<size_t>(masterSignals.count()));
    EXPECT_EQ(sizesOf(dialog), (std::vector<int> {2, 2, 2, 2}));

    // A component size by hand: one preview, the master stays.
    recorder.clear();
    // The per-component slot emits once and leaves the master alone.
    dialog.valueChanged(0);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(dialog.master->value(), 2);
}

TEST_F(SharpenDialogTest, TextSizesWinOverTheMaster)
{
    MemorySettingsDb db;
    db.store(kSharpenKind, "mine", "value:5\ncomp1:2");
    // With one stored entry the bar selects and applies it: the master takes 5 and only comp1
    // takes 2, the text's comp1 winning over the master.
    SharpenDialog dialog(nullptr, &db.db, reds({10000, 20000, 30000}), {});
    EXPECT_EQ(barEntries(&dialog), (QStringList {"", "mine"}));
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_EQ(dialog.master->value(), 5);
    EXPECT_EQ(sizesOf(dialog), (std::vector<int> {2, 0, 0, 0}));

    // Applied again: one preview, and the bar keeps the entry.
    PaletteRecorder recorder(&dialog);
    // Master 0 zeroes all sizes, then the stored entry is reapplied, the bar left, size 2 set to 9
    // and the entry chosen again; that last choice must emit once, keep the entry selected and
    // leave Save to DB disabled.
    dialog.mainValueChanged(0);
    barCombo(&dialog)->setCurrentIndex(1);
    recorder.clear();
    barCombo(&dialog)->setCurrentIndex(0);
    dialog.sizes[1]->setValue(9);
    recorder.clear();
    barCombo(&dialog)->setCurrentIndex(1);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_FALSE(barButton(&dialog, "Save to DB")->isEnabled());
    // Sizes the text leaves out keep their value from before the text.
    EXPECT_EQ(sizesOf(dialog), (std::vector<int> {2, 9, 0, 0}));

    // The master of a text does not reach the sizes the text leaves out.
    ASSERT_TRUE(dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\ncomp3:1\nvalue:4"));
    // value:4 moves only the master; comp3 takes 1 from the text and the other sizes keep 2, 9 and
    // 0.
    EXPECT_EQ(dialog.master->value(), 4);
    EXPECT_EQ(sizesOf(dialog), (std::vector<int> {2, 9, 1, 0}));
}

TEST_F(SharpenDialogTest, ModeRelabelsTheSizes)
{
    SharpenDialog dialog(nullptr, nullptr, reds({10000}), {});
    PaletteRecorder recorder(&dialog);
    // CMYK relabels all four sizes and enables the fourth, with one preview.
    dialog.mode->setCurrentIndex(CM_CMYK);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(sharpenLabels(dialog),
        (QStringList {"cyan size", "magenta size", "yellow size", "black size"}));
    EXPECT_TRUE(enabled(dialog.sizes[3]));
    dialog.sizes[3]->setValue(4);
    // Back to RGB the fourth size is disabled but keeps its value 4.
    dialog.mode->setCurrentIndex(CM_RGB);
    EXPECT_EQ(sharpenLabels(dialog), (QStringList {"red size", "green size", "blue size", ""}));
    EXPECT_FALSE(enabled(dialog.sizes[3]));
    EXPECT_EQ(dialog.sizes[3]->value(), 4);
    dialog.mode->setCurrentIndex(CM_LCH);
    EXPECT_EQ(sharpenLabels(dialog), (QStringList {"l size", "c size", "h size", ""}));

    // Method and wrap by hand: one preview each.
    recorder.clear();
    // Method and wrap changes made by hand each emit one preview and enable Save to DB.
    dialog.method->setCurrentIndex(1);
    dialog.wrap->setChecked(true);
    EXPECT_EQ(recorder.count(), 2u);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
}

TEST_F(SharpenDialogTest, ModeOrMethodOutsideTheirLists)
{
    SharpenDialog dialog(nullptr, nullptr, reds({10000, 20000, 30000, 40000}, 5), {});
    ASSERT_TRUE(
        dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\nmode:8\nmethod:1\nwrap:1"));
    const QString before = dialog.getSettings();
    PaletteRecorder recorder(&dialog);

    // A method outside 0..1 would leave nothing to compute: refused.
    for (const char* text :
        {"method:5", "method:-1", "value:3\nmethod:2", "comp1:x", "wrap:", "mode:1.5"}) {
        SCOPED_TRACE(text);
        // Each refused text leaves the settings exactly as before; in "value:3\nmethod:2" the
        // valid value line is dropped along with the bad method.
        EXPECT_FALSE(dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\n" + text));
        EXPECT_EQ(dialog.getSettings(), before);
    }
    EXPECT_EQ(recorder.count(), 0u);

    // A mode outside the table: no current model, labelled and computed as RGB.
    for (const char* text : {"mode:12", "mode:-1"}) {
        SCOPED_TRACE(text);
        // mode 12 and mode -1 are accepted: the combo shows no model, the settings write -1 and
        // the reds match the comp1:1 row computed in RGB.
        ASSERT_TRUE(dialog.applySettingsText(
            QString(kSharpenKind) + " 2.0.0\nmode:8\nmethod:0\nwrap:0\ncomp1:1\n" + text));
        EXPECT_EQ(dialog.mode->currentIndex(), -1);
        EXPECT_EQ(sharpenLabels(dialog), (QStringList {"red size", "green size", "blue size", ""}));
        EXPECT_FALSE(enabled(dialog.sizes[3]));
        EXPECT_EQ(redsOf(recorder.last()), (std::vector<unsigned int> {5000, 20000, 29999, 45000}));
        EXPECT_EQ(dialog.getSettings(),
            "value:0\nmode:-1\nmethod:0\ncomp1:1\ncomp2:0\ncomp3:0\ncomp4:0\nwrap:0\nsel_only:0\n");
    }
}

TEST_F(SharpenDialogTest, SelectedOnlyFiltersWithTheNeighbors)
{
    // Only entry 1 is selected; entries 0 and 2 must come back whole in every model, while entry 1
    // is filtered and becomes opaque.
    const Palette<unsigned int> source = reds({10000, 30000, 20000}, 1000);
    SharpenDialog dialog(nullptr, nullptr, source, {1});
    EXPECT_TRUE(dialog.selectedOnlyBox()->isEnabled());
    PaletteRecorder recorder(&dialog);
    for (int model = 0; model < 12; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(dialog.applySettingsText(
            QString(kSharpenKind) + " 2.0.0\nvalue:1\nsel_only:1\nmode:" + QString::number(model)));
        ASSERT_EQ(recorder.last().colors.size(), 3u);
        EXPECT_EQ(recorder.last().colors[0], source.colors[0]);
        EXPECT_EQ(recorder.last().colors[2], source.colors[2]);
        EXPECT_EQ(recorder.last().colors[1].a, 65535u);
    }
    ASSERT_TRUE(
        dialog.applySettingsText(QString(kSharpenKind) + " 2.0.0\nmode:0\nvalue:0\ncomp1:1"));
    // 3 * 30000 - 10000 - 20000, up to the round trip.
    EXPECT_NEAR(recorder.last().colors[1].r, 60000u, 1u);
    EXPECT_EQ(recorder.last().colors[1].g, 5000u);

    // Unchecked by hand: every entry is filtered.
    dialog.selectedOnlyBox()->setChecked(false);
    EXPECT_EQ(redsOf(recorder.last())[0], 0u);
    EXPECT_EQ(recorder.last().colors[2].a, 65535u);
}

TEST_F(SharpenDialogTest, LastSettingsAreRestored)
{
    {
        // A selection is given so that sel_only:1 applies; storeSettings keeps this text for the
        // next dialog of the kind.
        SharpenDialog dialog(nullptr, nullptr, reds({}), {2});
        ASSERT_TRUE(dialog.applySettingsText(QString(kSharpenKind)
            + " 2.0.0\nvalue:6\nmode:8\nmethod:1\ncomp2:3\nwrap:1\nsel_only:1"));
        dialog.storeSettings();
    }
    // With an empty selection the restored settings still show sel_only:1, and mode 8 brings back
    // the four CMYK size labels.
    SharpenDialog dialog(nullptr, nullptr, reds({}), {});
    EXPECT_EQ(dialog.getSettings(),
        "value:6\nmode:8\nmethod:1\ncomp1:0\ncomp2:3\ncomp3:0\ncomp4:0\nwrap:1\nsel_only:1\n");
    EXPECT_EQ(sharpenLabels(dialog),
        (QStringList {"cyan size", "magenta size", "yellow size", "black size"}));
}

} // namespace
