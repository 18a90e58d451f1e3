// The palette dialog frame: the protocol every palette dialog shares,
// exercised through BrightnessContrastDialog (a selection-aware dialog
// without presets), and a table over the palette dialog classes.
#include "huemill/dialogs/PaletteDialog.h"

#include "PaletteDialogTestSupport.h"
#include "support/MemorySettingsDb.h"
#include "support/PaletteRecorder.h"
#include "huemill/pal_gen/ColorInterpolationDialog.h"
#include "huemill/pal_gen/CosPaletteDialog.h"
#include "huemill/pal_gen/PatternDialog.h"
#include "huemill/pal_gen/PersianRasterDialog.h"
#include "huemill/pal_manip/BlurDialog.h"
#include "huemill/pal_manip/BrightnessContrastDialog.h"
#include "huemill/pal_manip/ComponentManipDialog.h"
#include "huemill/pal_manip/GradientTintDialog.h"
#include "huemill/pal_manip/PaletteSizeDialog.h"
#include "huemill/pal_manip/ShiftOrderDialog.h"
#include "huemill/pal_manip/TintDialog.h"
#include "huemill/pal_manip/HueSaturationValueDialog.h"
#include "huemill/algorithms/BrightnessContrast.h"
#include "huemill/pal_manip/SharpenDialog.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLayout>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// The settings name of every palette dialog kind these tests build. Their stored last settings are
// wiped before and after each test.
const QStringList kKinds = {"cosini", "brightness_contrast", "hue_saturation_value",
    "component_manipulation", "sharpen", "blur", "interpolation", "tint", "gradienttint",
    "pattern_generation", "persian_raster", "shift_order", "set_palette_size"};

// Three identical opaque entries, plus a name hint so the tests can see whether the output keeps
// hints.
Palette<unsigned int> threeEntries()
{
    Palette<unsigned int> p;
    for (int i = 0; i < 3; ++i)
        p.colors.emplace_back(0x1234, 0x1234, 0x1234, 65535);
    p.hints[Palette<unsigned int>::HINT_NAME] = "three";
    return p;
}

class PaletteDialogTest : public ::testing::Test {
protected:
    // Clears each kind's stored last settings, so no dialog starts from values that an earlier
    // test left behind.
    void SetUp() override { forgetLastSettings(kKinds); }
    void TearDown() override { forgetLastSettings(kKinds); }
};

TEST_F(PaletteDialogTest, RefusedTextChangesNothingAndEmitsNothing)
{
    // Built with no settings database and an empty selection.
    BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {});
    PaletteRecorder recorder(&dialog);

    // The unconvertible value comes last: the line before it is not applied either.
    EXPECT_FALSE(dialog.applySettingsText("brightness_contrast 2.0.0\nbrightness:10\ncontrast:x"));
    EXPECT_EQ(dialog.brightness->value(), 0);
    EXPECT_EQ(recorder.count(), 0u);

    // A key with an empty value is refused as well.
    EXPECT_FALSE(dialog.applySettingsText("brightness_contrast 2.0.0\nbrightness:"));
    EXPECT_EQ(recorder.count(), 0u);

    // Another kind never reaches the dialog.
    EXPECT_FALSE(dialog.applySettingsText("tint 2.0.0\nbrightness:5"));
    EXPECT_EQ(dialog.brightness->value(), 0);
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(PaletteDialogTest, AcceptedTextEmitsOncePairsInOrderUnknownKeysIgnored)
{
    BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {});
    PaletteRecorder recorder(&dialog);

    // The unknown key foo is skipped, and the repeated brightness key takes its last value, 7.
    EXPECT_TRUE(
        dialog.applySettingsText("brightness_contrast 2.0.0\nfoo:bar\nbrightness:5\nbrightness:7"));
    EXPECT_EQ(dialog.brightness->value(), 7);
    EXPECT_EQ(dialog.contrast->value(), 0);
    // Output channels come back in steps of 256: the source alpha of 65535 reads as 65280.
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors[0], Color16(0x1900, 0x1900, 0x1900, 65280)); // 0x12 + 7

    // Out of range: clamped by the control.
    recorder.clear();
    // -9999 is below the contrast control's lower bound of -255.
    EXPECT_TRUE(dialog.applySettingsText("brightness_contrast 2.0.0\ncontrast:-9999"));
    EXPECT_EQ(dialog.contrast->value(), -255);
    // A key missing from the text keeps its current value.
    EXPECT_EQ(dialog.brightness->value(), 7);
    EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(PaletteDialogTest, FreshSettingsAndValueSlot)
{
    MemorySettingsDb db;
    db.store("brightness_contrast", "mine", "brightness:3\ncontrast:0\nsel_only:0\n");

    BrightnessContrastDialog fresh(nullptr, nullptr, threeEntries(), {});
    // The settings text lists every key, with the selection flag as sel_only, and ends each line
    // with a newline.
    EXPECT_EQ(fresh.getSettings(), "brightness:0\ncontrast:0\nsel_only:0\n");
    // Without a database the bar lists only the empty entry.
    EXPECT_EQ(barEntries(&fresh), QStringList {""});

    // With a stored entry and no last settings, the first entry is applied.
    BrightnessContrastDialog dialog(nullptr, &db.db, threeEntries(), {});
    EXPECT_EQ(barEntries(&dialog), (QStringList {"", "mine"}));
    // Index 1 is the stored entry "mine", which was applied at construction and so gives
    // brightness 3.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_EQ(dialog.brightness->value(), 3);
    // Saving is disabled while the dialog shows an entry from the database unchanged.
    EXPECT_FALSE(barButton(&dialog, "Save to DB")->isEnabled());

    PaletteRecorder recorder(&dialog);
    // A direct call of the value slot counts as a change: it emits one palette and moves the bar
    // back to the empty entry.
    dialog.valueChanged(0);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
    // Removing needs a stored entry to be chosen, and the empty entry is not one.
    EXPECT_FALSE(barButton(&dialog, "Remove from DB")->isEnabled());
}

TEST_F(PaletteDialogTest, OnePalettePerValueSlotCall)
{
    BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {});
    PaletteRecorder recorder(&dialog);
    QSignalSpy brightnessSignals(dialog.brightness, &QCombinedSliderSpin::valueChanged);
    QSignalSpy contrastSignals(dialog.contrast, &QCombinedSliderSpin::valueChanged);

    dialog.brightness->setValue(20);
    dialog.contrast->setValue(-40);
    ASSERT_GT(brightnessSignals.count(), 0);
    // Each control signal yields exactly one palette, however many signals one setValue raises.
    EXPECT_EQ(
        recorder.count(), static_cast<size_t>(brightnessSignals.count() + contrastSignals.count()));
    // The last palette matches brightnessContrast applied directly with both values and no
    // selection.
    EXPECT_EQ(recorder.last(), brightnessContrast(threeEntries(), 20, -40, {}));
}

TEST_F(PaletteDialogTest, RunnerProtocolRecomputeEmitsCurrentSettings)
{
    BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {});
    EXPECT_TRUE(dialog.appliesToImage());
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    // Built afresh: three entries, no hints.
    EXPECT_EQ(recorder.last().colors.size(), 3u);
    EXPECT_TRUE(recorder.last().hints.empty());

    // While the bar applies a text, only a forced recompute emits.
    dialog.setLoading(true);
    dialog.recompute(false);
    EXPECT_EQ(recorder.count(), 1u);
    dialog.recompute(true);
    EXPECT_EQ(recorder.count(), 2u);
    dialog.setLoading(false);
}

TEST_F(PaletteDialogTest, SelectedOnlyRestrictsToTheSelection)
{
    const Palette<unsigned int> source = threeEntries();
    // Brightness 255 takes every channel of the source entries to 65280.
    const Color16 changed(65280, 65280, 65280, 65280);
    {
        // Entry 1 is the only selected entry, which enables the box.
        BrightnessContrastDialog dialog(nullptr, nullptr, source, {1});
        ASSERT_NE(dialog.selectedOnlyBox(), nullptr);
        EXPECT_EQ(dialog.selectedOnlyBox()->text(), "Selected only");
        EXPECT_TRUE(dialog.selectedOnlyBox()->isEnabled());
        EXPECT_FALSE(dialog.selectedOnlyBox()->isChecked());
        EXPECT_EQ(dialog.selection(), std::set<int> {1});

        PaletteRecorder recorder(&dialog);
        EXPECT_TRUE(
            dialog.applySettingsText("brightness_contrast 2.0.0\nbrightness:255\nsel_only:1"));
        EXPECT_TRUE(dialog.selectedOnlyBox()->isChecked());
        ASSERT_EQ(recorder.count(), 1u);
        ASSERT_EQ(recorder.last().colors.size(), 3u);
        // Only entry 1 changes; entries 0 and 2 keep their source colours.
        EXPECT_EQ(recorder.last().colors[0], source.colors[0]);
        EXPECT_EQ(recorder.last().colors[1], changed);
        EXPECT_EQ(recorder.last().colors[2], source.colors[2]);

        // Unchecking the box by hand is a value change: every entry changes.
        dialog.selectedOnlyBox()->setChecked(false);
        EXPECT_EQ(recorder.count(), 2u);
        for (const Color16& c : recorder.last().colors)
            EXPECT_EQ(c, changed);
    }
    {
        // An empty selection: the box is disabled, and checking it from a
        // settings text restricts nothing.
        BrightnessContrastDialog dialog(nullptr, nullptr, source, {});
        // With nothing selected the box is disabled.
        EXPECT_FALSE(dialog.selectedOnlyBox()->isEnabled());
        PaletteRecorder recorder(&dialog);
        EXPECT_TRUE(
            dialog.applySettingsText("brightness_contrast 2.0.0\nbrightness:255\nsel_only:1"));
        EXPECT_TRUE(dialog.selectedOnlyBox()->isChecked());
        ASSERT_EQ(recorder.count(), 1u);
        for (const Color16& c : recorder.last().colors)
            EXPECT_EQ(c, changed);
    }
}

TEST_F(PaletteDialogTest, LastSettingsAreRestored)
{
    {
        // Entry 2 is selected, so the box is enabled and can be checked.
        BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {2});
        dialog.brightness->setValue(-12);
        dialog.selectedOnlyBox()->setChecked(true);
        // Writes the settings text under dialog_<kind>_settings in the default QSettings.
        dialog.storeSettings();
    }
    EXPECT_EQ(QSettings().value("dialog_brightness_contrast_settings").toString(),
        "brightness:-12\ncontrast:0\nsel_only:1\n");
    // A new dialog with no selection restores that text, including the checked box, and leaves the
    // bar on the empty entry.
    BrightnessContrastDialog dialog(nullptr, nullptr, threeEntries(), {});
    EXPECT_EQ(dialog.brightness->value(), -12);
    EXPECT_TRUE(dialog.selectedOnlyBox()->isChecked());
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
}

// A dialog without a settings bar whose previews leave the image alone, as
// the database browser and the sorting dialog are.
class BarlessDialog : public PaletteDialog {
public:
    using PaletteDialog::PaletteDialog;
    bool appliesToImage() const override { return false; }
    // Keeps the base's rule that an unforced recompute is skipped while loading_ is set.
    void recompute(bool force) override
    {
        if (!force && loading_)
            return;
        // Emits an empty palette, since only the number of emissions is checked.
        emit paletteChanged(Palette<unsigned int>());
    }
    QString getSettingsName() const override { return "barless"; }
    QString getSettings() const override { return "x:1\n"; }
    bool setSettings(const std::vector<KeyValue>&) override { return true; }
    using PaletteDialog::changedEntries;
    using PaletteDialog::selectedOnlyApplies;
};

TEST_F(PaletteDialogTest, BaseServesADialogWithoutABar)
{
    // Built with only a parent and a selection, with no database or source palette.
    BarlessDialog dialog(nullptr, std::set<int> {4, 7});
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.settingsBar(), nullptr);
    EXPECT_EQ(dialog.selectedOnlyBox(), nullptr);
    EXPECT_EQ(dialog.selection(), (std::set<int> {4, 7}));
    // Without the box nothing restricts the computation.
    EXPECT_FALSE(dialog.selectedOnlyApplies());
    // changedEntries is also empty without the box.
    EXPECT_TRUE(dialog.changedEntries().empty());

    // The settings operations that need a bar do nothing.
    dialog.settingsChanged();
    dialog.restoreLast();
    dialog.storeSettings();
    // Without a bar, storeSettings writes no key.
    EXPECT_FALSE(QSettings().contains("dialog_barless_settings"));
    // Even a text of the dialog's own kind is refused.
    EXPECT_FALSE(dialog.applySettingsText("barless 2.0.0\nx:2"));

    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_FALSE(dialog.appliesToImage());
    // The selection is empty when none is given.
    EXPECT_TRUE(BarlessDialog(nullptr).selection().empty());
}

// One row per dialog class: how to build it and what it must show.
struct DialogRow {
    const char* className;
    // A factory, so each dialog is built inside the loop and destroyed at the end of its own pass.
    std::function<std::unique_ptr<PaletteDialog>()> make;
    QString title;
    QString kind;
    QStringList presets; // the bar's entries after the empty one
    // Whether the dialog has a "Selected only" box.
    bool selectedOnly;
};

TEST_F(PaletteDialogTest, DialogClassesTable)
{
    const Palette<unsigned int> source = threeEntries();
    // The lambdas capture source by reference, which holds because both are locals of this test
    // and source is declared first.
    const std::vector<DialogRow> rows = {
        {"CosPaletteDialog",
            [] { return std::make_unique<CosPaletteDialog>(nullptr, nullptr, 1024); },
            "Generate cosinus palette", "cosini",
            {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4", "Sorvel #1",
                "Sorvel #2", "Sorvel #3", "Sorvel #4", "Sorvel #5", "Sorvel #6", "Sorvel #7"},
            false},
        {"BrightnessContrastDialog",
            [&] {
                return std::make_unique<BrightnessContrastDialog>(
                    nullptr, nullptr, source, std::set<int> {0});
            },
            "Brightness / contrast", "brightness_contrast", {}, true},
        {"HueSaturationValueDialog",
            [&] {
                return std::make_unique<HueSaturationValueDialog>(
                    nullptr, nullptr, source, std::set<int> {0});
            },
            "Hue / saturation / value", "hue_saturation_value", {}, true},
        {"ComponentManipDialog",
            [&] {
                return std::make_unique<ComponentManipDialog>(
                    nullptr, nullptr, source, std::set<int> {0});
            },
            "Component manipulation", "component_manipulation", {}, true},
        {"SharpenDialog",
            [&] {
                return std::make_unique<SharpenDialog>(nullptr, nullptr, source, std::set<int> {0});
            },
            "Sharpen palette", "sharpen", {}, true},
        {"BlurDialog",
            [&] {
                return std::make_unique<BlurDialog>(nullptr, nullptr, source, std::set<int> {0});
            },
            "Blur palette", "blur", {}, true},
        {"ColorInterpolationDialog",
            [] { return std::make_unique<ColorInterpolationDialog>(nullptr, nullptr, 1024); },
            "Generate palette by interpolation", "interpolation",
            {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4", "Predefined #5",
                "Predefined #6", "Predefined #7", "Predefined #8", "Predefined #9",
                "Predefined #10"},
            false},
        {"TintDialog",
            [&] {
                return std::make_unique<TintDialog>(nullptr, nullptr, source, std::set<int> {0});
            },
            "Tint", "tint", {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4"},
            true},
        {"GradientTintDialog",
            [&] {
                return std::make_unique<GradientTintDialog>(
                    nullptr, nullptr, source, std::set<int> {0});
            },
            "Gradient tint", "gradienttint",
            {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4", "Predefined #5",
                "Predefined #6", "Predefined #7"},
            true},
        {"PatternDialog",
            [&] {
                return std::make_unique<PatternDialog>(
                    nullptr, nullptr, source, Color16(0, 0, 0, 65535), false, 1024);
            },
            "Pattern-based palette generation", "pattern_generation",
            {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4", "Predefined #5",
                "Predefined #6", "Predefined #7", "Predefined #8", "Predefined #9",
                "Predefined #10", "Predefined #11"},
            false},
        {"PersianRasterDialog",
            [&] { return std::make_unique<PersianRasterDialog>(nullptr, nullptr, source, 1024); },
            "Persian raster", "persian_raster",
            {"Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4", "Predefined #5",
                "Predefined #6", "Predefined #7", "Predefined #8", "Predefined #9"},
            false},
        {"ShiftOrderDialog",
            [&] { return std::make_unique<ShiftOrderDialog>(nullptr, nullptr, source); },
            "Shift order", "shift_order", {}, false},
        {"PaletteSizeDialog",
            [&] {
                return std::make_unique<PaletteSizeDialog>(
                    nullptr, nullptr, source, Color16(0, 0, 0, 65535), 1024);
            },
            "Resize the palette", "set_palette_size", {}, false},
    };
    for (const DialogRow& row : rows) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<PaletteDialog> dialog = row.make();
        // className() names the most derived class, so this catches a factory that builds the
        // wrong type.
        EXPECT_STREQ(dialog->metaObject()->className(), row.className);
        EXPECT_EQ(dialog->windowTitle(), row.title);
        EXPECT_EQ(dialog->getSettingsName(), row.kind);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_TRUE(dialog->appliesToImage());
        ASSERT_NE(dialog->settingsBar(), nullptr);
        // The bar always starts with the empty entry, followed by the presets in order.
        EXPECT_EQ(barEntries(dialog.get()), QStringList {""} + row.presets);
        EXPECT_EQ(dialog->selectedOnlyBox() != nullptr, row.selectedOnly);

        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->centerButtons());
        EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // OK accepts, Cancel rejects.
        buttons->button(QDialogButtonBox::Ok)->click();
        // accept and reject set result() even though the dialog was never shown.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        buttons->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // The separator line follows the bar.
        auto* layout = dialog->layout();
        ASSERT_NE(layout, nullptr);
        // Item 0 of the top layout must be the bar, and item 1 the separator line.
        EXPECT_EQ(layout->itemAt(0)->widget(), dialog->settingsBar());
        auto* line = qobject_cast<QFrame*>(layout->itemAt(1)->widget());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
    }
}

} // namespace
