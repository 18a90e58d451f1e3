// The cosine palette dialog: controls, settings, presets and the palettes it
// emits, driven directly on the offscreen platform.
#include "huemill/pal_gen/CosPaletteDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLayout>
#include <QSignalSpy>

namespace {

// The exact text getSettings returns for preset 1 at its default size with "Keep aspect" off;
// tests compare whole strings, so key order and the trailing newline matter, and
// SettingsTextsAndTheirDefaults derives a one-coefficient variant from it by replacing the a_r
// line.
const QString kPreset1Settings = "a_r:0.2\nb_r:1.1\nc_r:1.5\nd_r:0.4\na_g:0.5\nb_g:0.4\nc_g:1.6\n"
                                 "d_g:0.55\na_b:-0.2\nb_b:0.6\nc_b:0.6\nd_b:-0.95\nsize:256\n"
                                 "keep_aspect:0\n";

// Reads built-in preset k from the Qt resources; EXPECT rather than ASSERT is used because a fatal
// assertion cannot sit in a function returning a value, so a missing file yields an empty string
// and the caller's startsWith check then fails.
QString cosinePresetText(int number)
{
    QFile file(QStringLiteral(":res/presets/preset_cosini%1.txt").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return QString::fromUtf8(file.readAll());
}

// Stored "cosini" settings are forgotten before and after each test, so every freshly built dialog
// starts from preset 1 and no test sees what another stored.
class CosPaletteDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"cosini"}); }
    void TearDown() override { forgetLastSettings({"cosini"}); }

    // Applies a settings text through the bar, which must accept it.
    static void apply(CosPaletteDialog& dialog, const QString& lines)
    {
        // The header line is prepended here so callers pass only key lines; a failing ASSERT
        // inside this helper returns only from the helper, not from the calling test.
        ASSERT_TRUE(dialog.applySettingsText("cosini 2.0.0\n" + lines)) << lines.toStdString();
    }
};

TEST_F(CosPaletteDialogTest, FreshDialogShowsPresetOne)
{
    // The third argument is the largest palette size; the size spin box takes it as its maximum,
    // as Controls checks.
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    // Entry 0 is the blank one the combo moves to once the settings are edited; the eleven presets
    // after it are the ones EveryPresetAppliesThroughTheBar walks through as indices 1 to 11.
    EXPECT_EQ(barEntries(&dialog),
        (QStringList {"", "Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4",
            "Sorvel #1", "Sorvel #2", "Sorvel #3", "Sorvel #4", "Sorvel #5", "Sorvel #6",
            "Sorvel #7"}));
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_EQ(dialog.getSettings(), kPreset1Settings);
    // Saving stays disabled while an unchanged built-in preset is shown.
    EXPECT_FALSE(barButton(&dialog, "Save to DB")->isEnabled());

    // The runner's first recompute previews preset 1's 256 entries.
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    ASSERT_EQ(recorder.last().colors.size(), 256u);
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 7836, 24289, 65535));
    // The emitted palette carries no hints, not even a name.
    EXPECT_TRUE(recorder.last().hints.empty());
    Palette<unsigned int> copy;
    dialog.getPalette(copy);
    // getPalette hands back the same palette that was last emitted.
    EXPECT_EQ(copy, recorder.last());
}

TEST_F(CosPaletteDialogTest, Controls)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    // All twelve coefficient boxes share one range, precision and step.
    for (QDoubleSpinBox* box : dialog.coefficients) {
        EXPECT_EQ(box->minimum(), -2.0);
        EXPECT_EQ(box->maximum(), 2.0);
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_EQ(box->singleStep(), 0.1);
        EXPECT_EQ(box->maximumWidth(), 100);
    }
    EXPECT_EQ(dialog.keepAspect->text(), "Keep aspect");
    EXPECT_FALSE(dialog.keepAspect->isChecked());
    auto* sizeSpin = dialog.size->findChild<QSpinBox*>();
    ASSERT_NE(sizeSpin, nullptr);
    EXPECT_EQ(sizeSpin->minimum(), 1);
    EXPECT_EQ(sizeSpin->maximum(), 1024);
    EXPECT_EQ(dialog.size->value(), 256);
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    // A small maximum holds the size at the maximum.
    CosPaletteDialog small(nullptr, nullptr, 16);
    EXPECT_EQ(small.size->value(), 16);
    PaletteRecorder recorder(&small);
    small.recompute(false);
    EXPECT_EQ(recorder.last().colors.size(), 16u);
}

TEST_F(CosPaletteDialogTest, HalfCosineEndpoints)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // With a and b both 0.5, c 1 and d 0, each channel starts at full intensity and reaches zero
    // half a period on; with "Keep aspect" two entries span one period, so the second lands on
    // that half period and is black.
    const QString halves = "a_r:0.5\nb_r:0.5\nc_r:1\nd_r:0\na_g:0.5\nb_g:0.5\nc_g:1\nd_g:0\n"
                           "a_b:0.5\nb_b:0.5\nc_b:1\nd_b:0\n";
    apply(dialog, halves + "size:2\nkeep_aspect:1");
    ASSERT_EQ(recorder.last().colors.size(), 2u);
    EXPECT_EQ(recorder.last().colors[0], Color16(65535, 65535, 65535, 65535));
    EXPECT_EQ(recorder.last().colors[1], Color16(0, 0, 0, 65535));

    // A single entry holds only the start of the curve, so it is white whether or not the aspect
    // is kept.
    for (const char* keep : {"keep_aspect:1", "keep_aspect:0"}) {
        apply(dialog, halves + "size:1\n" + keep);
        ASSERT_EQ(recorder.last().colors.size(), 1u);
        EXPECT_EQ(recorder.last().colors[0], Color16(65535, 65535, 65535, 65535)) << keep;
    }
}

TEST_F(CosPaletteDialogTest, PresetFourAtSeveralSizes)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // Selecting a preset in the bar applies it and emits exactly one palette.
    barCombo(&dialog)->setCurrentIndex(4); // "Predefined #4"
    ASSERT_EQ(recorder.count(), 1u);
    const Palette<unsigned int> p256 = recorder.last();
    ASSERT_EQ(p256.colors.size(), 256u);
    EXPECT_EQ(p256.colors[0], Color16(65535, 16981, 16981, 65535));
    EXPECT_EQ(p256.colors[64], Color16(32767, 4053, 61481, 65535));
    EXPECT_EQ(p256.colors[128], Color16(0, 48553, 48553, 65535));
    EXPECT_EQ(p256.colors[255], Color16(65525, 17691, 16281, 65535));

    // Without "Keep aspect" a larger palette runs on along the curve.
    dialog.size->setValue(512);
    ASSERT_EQ(recorder.last().colors.size(), 512u);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(recorder.last().colors[i], p256.colors[i]) << i;

    // With it the palette spans one period whatever its size.
    dialog.keepAspect->setChecked(true);
    ASSERT_EQ(recorder.last().colors.size(), 512u);
    EXPECT_EQ(recorder.last().colors[256], p256.colors[128]);
    EXPECT_EQ(recorder.last().colors[0], p256.colors[0]);
}

TEST_F(CosPaletteDialogTest, SettingsTextsAndTheirDefaults)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);

    // A header alone sets the size back to its fixed default and still emits.
    dialog.size->setValue(100);
    recorder.clear();
    apply(dialog, "");
    EXPECT_EQ(dialog.size->value(), 256);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors.size(), 256u);

    // One coefficient: the other eleven keep their values.
    dialog.size->setValue(100);
    apply(dialog, "a_r:0.5");
    // The expected text still says size:256 although the size was set to 100 just before: a
    // missing size line resets the size, while missing coefficient lines leave the coefficients
    // alone.
    EXPECT_EQ(dialog.getSettings(), QString(kPreset1Settings).replace("a_r:0.2", "a_r:0.5"));

    apply(dialog, "keep_aspect:1");
    EXPECT_TRUE(dialog.keepAspect->isChecked());
    // Only the value 1 checks the box; 2 unchecks it, and the text is still accepted.
    apply(dialog, "keep_aspect:2");
    EXPECT_FALSE(dialog.keepAspect->isChecked());

    // Out of range: clamped by the widgets.
    apply(dialog, "size:5000\nb_g:7\nc_b:-3");
    EXPECT_EQ(dialog.size->value(), 1024);
    EXPECT_EQ(dialog.coefficients[5]->value(), 2.0);
    EXPECT_EQ(dialog.coefficients[10]->value(), -2.0);
    // Size 0 is raised to the widget minimum of 1.
    apply(dialog, "size:0");
    EXPECT_EQ(dialog.size->value(), 1);

    // A value that does not convert refuses the whole text.
    const QString before = dialog.getSettings();
    recorder.clear();
    // Non-numbers, an empty value, "yes" for the flag, nan and a fractional size each reject the
    // whole text, even the valid a_r line before a bad one, and no palette is emitted.
    for (const char* bad : {"a_r:0.7\nsize:x", "d_b:", "keep_aspect:yes", "c_g:nan", "size:2.5"}) {
        EXPECT_FALSE(dialog.applySettingsText(QString("cosini 2.0.0\n") + bad)) << bad;
        EXPECT_EQ(dialog.getSettings(), before) << bad;
    }
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(CosPaletteDialogTest, SetSettingsKeepsTheValueSlotsQuiet)
{
    // Called directly, without the bar's loading flag: only the blocked
    // signals keep the controls from emitting a palette each.
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // The first pair carries the version with an empty value; six values change, yet exactly one
    // palette of 64 entries is emitted.
    EXPECT_TRUE(dialog.setSettings(pairs({{"2.0.0", ""}, {"a_r", "1"}, {"b_r", "-1"},
        {"c_g", "0.3"}, {"size", "64"}, {"keep_aspect", "1"}})));
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors.size(), 64u);
    // Because the controls' signals were blocked, the change is not seen as an edit and the preset
    // stays selected.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1); // not marked modified

    // The controls' signals run again afterwards.
    dialog.coefficients[0]->setValue(0.25);
    EXPECT_EQ(recorder.count(), 2u);
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
}

TEST_F(CosPaletteDialogTest, ValueSlotsEmitOncePerCall)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    // Each call to the slot emits exactly one palette, whatever value it is given.
    dialog.setValue(0.5);
    dialog.setValue(3);
    EXPECT_EQ(recorder.count(), 2u);

    // The spy counts the size control's valueChanged signals; the recorder must see exactly one
    // palette per signal.
    QSignalSpy sizeSignals(dialog.size, &QCombinedSliderSpin::valueChanged);
    recorder.clear();
    dialog.size->setValue(16);
    EXPECT_EQ(recorder.count(), static_cast<size_t>(sizeSignals.count()));
    EXPECT_EQ(recorder.last().colors.size(), 16u);
}

TEST_F(CosPaletteDialogTest, EveryPresetAppliesThroughTheBar)
{
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    PaletteRecorder recorder(&dialog);
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        const QString text = cosinePresetText(k);
        ASSERT_TRUE(text.startsWith("cosini 2.0.0\n"));
        const QString lines = text.mid(QStringLiteral("cosini 2.0.0\n").size());
        // Presets hold just the twelve coefficient lines, with no size or keep_aspect.
        EXPECT_EQ(lines.count('\n'), 12);
        EXPECT_FALSE(lines.contains("size") || lines.contains("keep_aspect"));

        // The size and the box are set away from their preset values before each switch;
        // keepAspect alternates with k's parity so that an unchanged box can be told apart from
        // one the preset reset.
        dialog.size->setValue(100);
        dialog.keepAspect->setChecked(k % 2 == 0);
        recorder.clear();
        barCombo(&dialog)->setCurrentIndex(k);
        EXPECT_EQ(recorder.count(), 1u);
        // startsWith is used because getSettings appends the size and keep_aspect lines after the
        // coefficients.
        EXPECT_TRUE(dialog.getSettings().startsWith(lines));
        EXPECT_EQ(dialog.size->value(), 256);
        EXPECT_EQ(dialog.keepAspect->isChecked(), k % 2 == 0); // left as it was
        EXPECT_FALSE(barButton(&dialog, "Save to DB")->isEnabled());
        // Both database buttons stay disabled for built-in presets.
        EXPECT_FALSE(barButton(&dialog, "Remove from DB")->isEnabled());
    }
}

TEST_F(CosPaletteDialogTest, LastSettingsAndPresetAreRestored)
{
    {
        // Each dialog sits in its own scope so it is gone before the stored values are read or a
        // new dialog restores them.
        CosPaletteDialog dialog(nullptr, nullptr, 1024);
        barCombo(&dialog)->setCurrentIndex(3);
        dialog.storeSettings();
    }
    QSettings store;
    EXPECT_EQ(store.value("dialog_cosini_version").toString(), "2.0.0");
    EXPECT_EQ(store.value("dialog_cosini_preset").toString(), "Predefined #3");
    {
        // A new dialog restores the stored preset name and the stored settings.
        CosPaletteDialog dialog(nullptr, nullptr, 1024);
        EXPECT_EQ(barCombo(&dialog)->currentText(), "Predefined #3");
        EXPECT_EQ(dialog.getSettings(), store.value("dialog_cosini_settings").toString());
        // Changing the size marks the settings edited, so the preset stored next is the blank
        // entry.
        dialog.size->setValue(32);
        dialog.storeSettings();
    }
    EXPECT_EQ(store.value("dialog_cosini_preset").toString(), "");
    CosPaletteDialog dialog(nullptr, nullptr, 1024);
    // The blank preset comes back as index 0, with the edited size of 32 restored from the stored
    // settings.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_EQ(dialog.size->value(), 32);
    EXPECT_EQ(dialog.getSettings(), store.value("dialog_cosini_settings").toString());
}

} // namespace
