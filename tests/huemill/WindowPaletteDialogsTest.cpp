// The palette dialogs through the real window: each opened by its menu
// command, answered inside its own event loop as a user would, and the
// window's view, undo history, macro list and settings store read after.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "MainWindowFixture.h"
#include "huemill/dialogs/PaletteDialog.h"
#include "huemill/core/HuemillMacroAction.h"
#include "huemill/pal_gen/ColorInterpolationDialog.h"
#include "huemill/pal_gen/CosPaletteDialog.h"
#include "huemill/algorithms/CosinePalette.h"
#include "huemill/pal_gen/PatternDialog.h"
#include "huemill/pal_gen/PersianRasterDialog.h"
#include "huemill/pal_manip/BlurDialog.h"
#include "huemill/pal_manip/BrightnessContrastDialog.h"
#include "huemill/pal_manip/GradientTintDialog.h"
#include "huemill/pal_manip/PaletteSizeDialog.h"
#include "huemill/pal_manip/ShiftOrderDialog.h"
#include "huemill/pal_manip/TintDialog.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "support/ColorDialogDriver.h"
#include "support/ImagePalette.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/DialogSettingsIO.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

namespace {

using hmtest::barCombo;

using hmtest::imagePalette;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// n opaque entries of 8-bit colours that follow no straight line, so that an
// interpolation or a filter cannot give the source back by chance.
Palette16 irregular(int n)
{
    // i = 0 gives (13, 200, 7) and i = 1 gives (110, 1, 36); the squared term in blue keeps
    // successive steps uneven, so no entry lies on a line through its neighbours.
    Palette16 p;
    for (int i = 0; i < n; ++i) {
        p.colors.push_back(hmtest::rgb8(unsigned(i * 97 + 13) & 255, unsigned(i * 57 + 200) & 255,
            unsigned(i * i * 29 + 7) & 255));
    }
    return p;
}

// An 8 x 4 image of 8-bit indices on `palette`, every pixel `index`.
// The entries at which two palettes of one length differ.
std::set<int> changedEntries(const Palette16& before, const Palette16& after)
{
    // Only positions present in both palettes are compared; entries past the shorter length are
    // never reported.
    std::set<int> changed;
    for (size_t i = 0; i < before.colors.size() && i < after.colors.size(); ++i) {
        if (!(before.colors[i] == after.colors[i]))
            changed.insert(int(i));
    }
    return changed;
}

// Casts the dialog to the expected subclass; on a mismatch it records a failure naming the class
// and returns the null result.
template <typename D> D* as(PaletteDialog* dialog)
{
    D* d = qobject_cast<D*>(dialog);
    EXPECT_NE(d, nullptr) << "not a " << D::staticMetaObject.className();
    return d;
}

// Each palette-dialog test drives the real window through its menu actions; the helpers set up a
// known palette and selection and read back the view and the macro list.
class WindowPaletteDialogsTest : public MainWindowFixture {
protected:
    // A window showing `palette` with `selection`, nothing to undo, macros
    // being recorded.
    HuemillMainWindow& showing(const Palette16& palette, const std::set<int>& selection = {})
    {
        // The already open window is reused when there is one; otherwise the fixture opens a new
        // one.
        HuemillMainWindow& w = window_ ? *window_ : open();
        // Recording is started only when it is off.
        if (!w.isMacroRecording())
            w.macroRecord();
        w.setPalette(palette, 0, QString(), false, false, false);
        // The second argument false leaves the palette size unfixed; the size limit is set to the
        // window's own maximum.
        w.setSettings(selection, false, w.getMaximumPaletteSize(), false);
        // History is cleared after the setup, so each test counts undo steps from zero.
        w.clearHistory();
        return w;
    }
    const Palette16& shown() const { return window_->getPaletteView()->getPalette(); }
    const HuemillMacroAction* lastMacro() const
    {
        const HuemillMacroSystem& m = window_->getMacroSystem();
        return m.count() ? m.at(m.count() - 1) : nullptr;
    }
    // Runs the menu command; `act` answers the dialog it opens.
    bool run(const QString& command, const std::function<void(PaletteDialog*)>& act)
    {
        hmtest::ModalResponder<PaletteDialog> answer(act);
        action(command)->trigger();
        return answer.answered();
    }
};

// One row per menu command: the palette and selection it starts from, and a
// change a user makes before answering (none: the first preview is enough).
struct DialogCase {
    const char* command;
    const char* kind; // the settings kind, the name of the macro action
    // Seventeen entries, used by the pattern command, is above 16, so that case must also answer a
    // size warning first.
    int entries;
    std::set<int> selection;
    std::function<void(PaletteDialog*)> change;
};

// Each change is chosen so the preview differs from the starting palette; otherwise the restore
// after Cancel could not be observed.
const DialogCase dialogCases[] = {
    {"Using cosini...", "cosini", 8, {},
        [](PaletteDialog* d) { as<CosPaletteDialog>(d)->size->setValue(16); }},
    {"Brighness / contrast...", "brightness_contrast", 16, {},
        [](PaletteDialog* d) { as<BrightnessContrastDialog>(d)->brightness->setValue(40); }},
    {"By interpolating selected...", "interpolation", 16, {3, 9}, nullptr},
    {"Tint...", "tint", 16, {},
        [](PaletteDialog* d) { as<TintDialog>(d)->opacity->setValue(100); }},
    {"Gradient tint...", "gradienttint", 16, {},
        [](PaletteDialog* d) {
            as<GradientTintDialog>(d)->opacity1->setValue(100);
            as<GradientTintDialog>(d)->opacity2->setValue(100);
        }},
    {"Blur...", "blur", 16, {4, 5, 6},
        [](PaletteDialog* d) {
            d->selectedOnlyBox()->setChecked(true);
            as<BlurDialog>(d)->master->setValue(2);
        }},
    {"Resize the palette...", "set_palette_size", 16, {},
        [](PaletteDialog* d) {
            // Nearest is chosen explicitly before shrinking, instead of relying on the dialog's
            // current method.
            as<PaletteSizeDialog>(d)->reductionMethod->setCurrentIndex(0); // "Nearest"
            as<PaletteSizeDialog>(d)->size->setValue(4);
        }},
    {"Repetition pattern...", "pattern_generation", 17, {}, nullptr},
    {"Persian raster...", "persian_raster", 16, {}, nullptr},
    {"Shift by offset...", "shift_order", 16, {},
        [](PaletteDialog* d) { as<ShiftOrderDialog>(d)->offset->setValue(2); }},
};

// Every command in the table is run twice on a fresh palette and image: Cancel must restore
// everything, and OK must give one undo step, a macro carrying the dialog's settings, and an undo
// that clears the modified marks.
TEST_F(WindowPaletteDialogsTest, CancelRestoresThePaletteAndOkIsOneUndoStepThatUndoReverts)
{
    for (const DialogCase& c : dialogCases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(std::string(c.command) + (ok ? " OK" : " Cancel"));
            HuemillMainWindow& w = showing(irregular(c.entries), c.selection);
            // An image on the palette takes every preview too.
            w.setImage(indexed8(irregular(c.entries), 1), "/x/a.gif", false, false);
            w.clearHistory();
            const Palette16 kept = shown();
            const QString title = w.windowTitle();
            ASSERT_FALSE(w.isPaletteModified() || w.isImageModified());
            ASSERT_EQ(imagePalette(w.getImage()).colors, kept.colors);
            const int macros = w.getMacroSystem().count();
            // The information answer queued here is consumed only by commands that warn about
            // palettes of more than 16 entries.
            ScriptedPrompts script;
            if (c.entries > 16)
                script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
            Palette16 preview;
            QString settings;
            // The preview and the settings string are captured before the answer, because the
            // dialog is gone once run() returns.
            ASSERT_TRUE(run(c.command, [&](PaletteDialog* d) {
                if (c.change)
                    c.change(d);
                preview = shown();
                EXPECT_EQ(imagePalette(w.getImage()).colors, preview.colors);
                settings = d->getSettings();
                if (ok)
                    d->accept();
                else
                    d->reject();
            }));
            // The preview is not the palette before, so a restore shows.
            EXPECT_NE(preview.colors, kept.colors);
            if (!ok) {
                EXPECT_EQ(shown(), kept);
                EXPECT_EQ(imagePalette(w.getImage()).colors, kept.colors);
                EXPECT_EQ(w.getUndoSystem().count(), 0);
                EXPECT_EQ(w.getMacroSystem().count(), macros);
                EXPECT_FALSE(w.isPaletteModified());
                EXPECT_FALSE(w.isImageModified());
                EXPECT_EQ(w.windowTitle(), title);
                continue;
            }
            EXPECT_TRUE(w.isPaletteModified());
            EXPECT_TRUE(w.isImageModified());
            EXPECT_EQ(shown().colors, preview.colors);
            EXPECT_EQ(imagePalette(w.getImage()).colors, preview.colors);
            EXPECT_EQ(w.getUndoSystem().count(), 1);
            ASSERT_NE(lastMacro(), nullptr);
            EXPECT_EQ(lastMacro()->getName(), c.kind);
            EXPECT_EQ(lastMacro()->getParameters(), settings);
            w.undo();
            EXPECT_EQ(shown().colors, kept.colors);
            EXPECT_EQ(imagePalette(w.getImage()).colors, kept.colors);
            EXPECT_FALSE(w.getUndoSystem().canUndo());
            // Undo brings back the marks from before the dialog too.
            EXPECT_FALSE(w.isPaletteModified());
            EXPECT_FALSE(w.isImageModified());
            EXPECT_EQ(w.windowTitle(), title);
        }
    }
}

// Escape in a generator and Cancel in the colour dialog of Edit..., and then
// quitting: nothing was changed, so nothing is asked.
TEST_F(WindowPaletteDialogsTest, CancelledDialogsLeaveMarksTitleAndHistorySoQuittingAsksNothing)
{
    struct Case {
        const char* command;
        // Runs the command, answers it with a cancel, and reports whether the expected dialog was
        // actually shown.
        std::function<bool()> cancel; // runs the command, answers it, says whether it was
    };
    const Case cases[] = {
        {"By interpolation...",
            [this] {
                return run("By interpolation...",
                    [](PaletteDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
            }},
        {"&Edit...",
            [this] {
                // A live preview first, then Cancel (no colour chosen).
                prompts_.answer(hmtest::ScriptedPrompts::color(QColor(), {QColor(1, 2, 3)}));
                hmtest::UnexpectedColorDialogs qtDialogs; // a dialog of its own fails, not waits
                action("&Edit...")->trigger();
                // Exactly one scripted colour prompt and no real colour dialog must have appeared.
                const bool asked
                    = prompts_.of(hmtest::PromptKind::Color).size() == 1 && qtDialogs.count == 0;
                // Prompts are cleared here, so the check after Exit sees only prompts raised by
                // quitting.
                prompts_.prompts.clear();
                return asked;
            }},
    };
    for (const Case& c : cases) {
        for (const bool withImage : {false, true}) {
            SCOPED_TRACE(std::string(c.command) + (withImage ? " with an image" : ""));
            HuemillMainWindow& w = showing(irregular(16), {2, 3});
            if (withImage) {
                putImage(indexed8(irregular(16), 2), "/x/a.gif", false);
                w.clearHistory();
            }
            const Palette16 kept = shown();
            const QString title = w.windowTitle();
            ASSERT_TRUE(c.cancel());
            EXPECT_EQ(shown(), kept);
            if (withImage) {
                EXPECT_EQ(imagePalette(w.getImage()).colors, kept.colors);
            }
            EXPECT_FALSE(w.isPaletteModified());
            EXPECT_FALSE(w.isImageModified());
            EXPECT_EQ(w.windowTitle(), title);
            EXPECT_EQ(w.getUndoSystem().count(), 0);
            EXPECT_FALSE(action("Undo")->isEnabled());
            EXPECT_FALSE(action("Save palette")->isEnabled());
            // Ctrl+Q: the window closes without a question.
            w.show();
            action("E&xit")->trigger();
            EXPECT_FALSE(w.isVisible());
            // The streamed front() is evaluated only when the expectation fails, which happens
            // only when the list is not empty.
            EXPECT_TRUE(prompts_.prompts.empty()) << prompts_.prompts.front();
            // Dropping the window makes the next showing() call open a fresh one.
            window_.reset();
        }
    }
}

// For both brightness and blur, the dialog receives the window's selection; with selected-only on,
// exactly the selected entries change, while with it off more entries change, and the window keeps
// its selection.
TEST_F(WindowPaletteDialogsTest, SelectedOnlyChangesOnlyTheWindowSelectionInTheView)
{
    struct Case {
        const char* command;
        std::function<void(PaletteDialog*)> change;
    };
    const Case cases[] = {
        {"Brighness / contrast...",
            [](PaletteDialog* d) { as<BrightnessContrastDialog>(d)->brightness->setValue(50); }},
        {"Blur...", [](PaletteDialog* d) { as<BlurDialog>(d)->master->setValue(3); }},
    };
    const std::set<int> selection {2, 7, 8, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HuemillMainWindow& w = showing(irregular(16), selection);
        const Palette16 kept = shown();
        std::set<int> changedAll, changedSelected;
        ASSERT_TRUE(run(c.command, [&](PaletteDialog* d) {
            ASSERT_NE(d->selectedOnlyBox(), nullptr);
            EXPECT_TRUE(d->selectedOnlyBox()->isEnabled());
            EXPECT_EQ(d->selection(), selection);
            c.change(d);
            // The same edit is measured first over the whole palette and then with selected-only
            // on, against the palette from before the dialog.
            changedAll = changedEntries(kept, shown());
            d->selectedOnlyBox()->setChecked(true);
            changedSelected = changedEntries(kept, shown());
            d->accept();
        }));
        EXPECT_EQ(changedSelected, selection);
        // With the box off the edit reaches entries outside the selection, which shows the box
        // really narrowed it.
        EXPECT_GT(changedAll.size(), selection.size());
        EXPECT_EQ(changedEntries(kept, shown()), selection);
        EXPECT_EQ(w.getSelection(), selection);
        EXPECT_EQ(w.getUndoSystem().count(), 1);
    }
}

// Accepting brightness/contrast untouched gives zero settings, leaves red, green and blue
// unchanged, and still records one undo step and its macro.
TEST_F(WindowPaletteDialogsTest, BrightnessAcceptedUntouchedIsOnePaletteChangeAndItsMacro)
{
    HuemillMainWindow& w = showing(irregular(16));
    const Palette16 kept = shown();
    QString settings;
    ASSERT_TRUE(run("Brighness / contrast...", [&](PaletteDialog* d) {
        settings = d->getSettings();
        d->accept();
    }));
    EXPECT_EQ(settings, "brightness:0\ncontrast:0\nsel_only:0\n");
    // Red, green and blue stay; the computation keeps alpha in 8-bit steps.
    ASSERT_EQ(shown().colors.size(), kept.colors.size());
    for (size_t i = 0; i < kept.colors.size(); ++i) {
        const Color16 &now = shown().colors[i], &before = kept.colors[i];
        // Alpha is set to the same value, 65280 (255 << 8), on both sides, so only red, green and
        // blue are compared.
        EXPECT_EQ(Color16(now.r, now.g, now.b, 65280), Color16(before.r, before.g, before.b, 65280))
            << "entry " << i;
    }
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "brightness_contrast");
    EXPECT_EQ(lastMacro()->getParameters(), settings);
    w.undo();
    EXPECT_EQ(shown().colors, kept.colors);
    EXPECT_FALSE(w.getUndoSystem().canUndo());
}

// Cosine generation opens on preset 1 with 256 entries; Cancel stores nothing, while OK stores the
// settings, a version and an empty preset name, and a chosen preset comes back selected on
// reopening.
TEST_F(WindowPaletteDialogsTest, CosiniPreviewsPresetOneAndItsSettingsComeBackOnReopening)
{
    HuemillMainWindow& w = showing(irregular(8));
    const Palette16 kept = shown();
    CosinePaletteParams preset1;
    // These are preset 1's three channel coefficient sets; the view is compared with
    // cosinePalette() computed from them.
    preset1.channels = {{{0.2, 1.1, 1.5, 0.4}, {0.5, 0.4, 1.6, 0.55}, {-0.2, 0.6, 0.6, -0.95}}};
    preset1.size = 256;

    // Before any change the view shows preset 1; the size previews at once;
    // Cancel puts the palette back and records nothing.
    ASSERT_TRUE(run("Using cosini...", [&](PaletteDialog* d) {
        EXPECT_EQ(barCombo(d)->currentText(), "Predefined #1");
        ASSERT_EQ(shown().colors.size(), 256u);
        EXPECT_EQ(shown().colors[0], Color16(0, 7836, 24289, 65535));
        EXPECT_EQ(shown().colors, cosinePalette(preset1).colors);
        as<CosPaletteDialog>(d)->size->setValue(16);
        EXPECT_EQ(shown().colors.size(), 16u);
        d->reject();
    }));
    EXPECT_EQ(shown(), kept);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    // After Cancel the settings store does not contain the dialog's key.
    EXPECT_FALSE(QSettings().contains("dialog_cosini_settings"));

    // OK: one undo step, undone by undo; the store keeps the settings.
    QString settings;
    ASSERT_TRUE(run("Using cosini...", [&](PaletteDialog* d) {
        as<CosPaletteDialog>(d)->size->setValue(16);
        settings = d->getSettings();
        d->accept();
    }));
    // Only the size differs from preset 1, so the accepted palette is the preset recomputed with
    // 16 entries.
    preset1.size = 16;
    EXPECT_EQ(shown().colors, cosinePalette(preset1).colors);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "cosini");
    w.undo();
    EXPECT_EQ(shown().colors, kept.colors);
    EXPECT_TRUE(settings.contains("\nsize:16\n")) << settings.toStdString();
    {
        QSettings store;
        EXPECT_EQ(store.value("dialog_cosini_settings").toString(), settings);
        EXPECT_EQ(store.value("dialog_cosini_version").toString(), "2.0.0");
        ASSERT_TRUE(store.contains("dialog_cosini_preset"));
        // The stored preset name is empty because the accepted settings no longer match a named
        // preset.
        EXPECT_EQ(store.value("dialog_cosini_preset").toString(), "");
    }

    // Reopened: the changed settings, previewed; a preset accepted as it is...
    ASSERT_TRUE(run("Using cosini...", [&](PaletteDialog* d) {
        EXPECT_EQ(d->getSettings(), settings);
        // With no preset name stored, reopening selects entry 0 of the preset list and previews
        // the stored settings.
        EXPECT_EQ(barCombo(d)->currentIndex(), 0);
        EXPECT_EQ(shown().colors, cosinePalette(preset1).colors);
        barCombo(d)->setCurrentIndex(barCombo(d)->findText("Sorvel #2"));
        settings = d->getSettings();
        d->accept();
    }));
    EXPECT_EQ(QSettings().value("dialog_cosini_preset").toString(), "Sorvel #2");
    EXPECT_EQ(QSettings().value("dialog_cosini_settings").toString(), settings);

    // ... reopens with its entry chosen.
    ASSERT_TRUE(run("Using cosini...", [&](PaletteDialog* d) {
        EXPECT_EQ(barCombo(d)->currentText(), "Sorvel #2");
        EXPECT_EQ(d->getSettings(), settings);
        d->reject();
    }));
}

// Interpolating between selected ticks 3 and 9 keeps the ticks and both ends, replaces the entries
// in between, and stays within 1024 entries even when the size control is set to 1024.
TEST_F(WindowPaletteDialogsTest, InterpolatingTheSelectionKeepsTheTicksAndTheEnds)
{
    HuemillMainWindow& w = showing(irregular(16), {3, 9});
    const Palette16 kept = shown();
    Palette16 preview;
    ASSERT_TRUE(run("By interpolating selected...", [&](PaletteDialog* d) {
        EXPECT_EQ(as<ColorInterpolationDialog>(d)->sizeControl->value(), 256);
        preview = shown();
        d->accept();
    }));
    ASSERT_EQ(preview.colors.size(), 16u);
    // Entries 0 and 15 are the ends and 3 and 9 are the selected ticks; all four must come through
    // unchanged.
    for (int i : {0, 3, 9, 15})
        EXPECT_EQ(preview.colors[size_t(i)], kept.colors[size_t(i)]) << "entry " << i;
    // Between the ticks the colours are new.
    EXPECT_NE(preview.colors[5], kept.colors[5]);
    EXPECT_NE(preview.colors[12], kept.colors[12]);
    EXPECT_EQ(shown().colors, preview.colors);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    w.undo();
    EXPECT_EQ(shown().colors, kept.colors);

    // The window's largest palette at the largest size: the ticks reach
    // entry 1023 of 1024, yet the preview stays within the maximum.
    showing(irregular(1024), {3, 9});
    // The window's largest palette and the size control's largest value are both 1024, so this is
    // the upper edge.
    ASSERT_EQ(w.getMaximumPaletteSize(), 1024);
    ASSERT_TRUE(run("By interpolating selected...", [&](PaletteDialog* d) {
        EXPECT_EQ(shown().colors.size(), 1024u);
        as<ColorInterpolationDialog>(d)->sizeControl->setValue(1024);
        EXPECT_EQ(shown().colors.size(), 1024u);
        d->reject();
    }));
}

// The pattern command warns once, titled "Size warning" and parented to the window, when the
// palette has more than 16 entries; after OK it opens the dialog, and Cancel restores the palette.
TEST_F(WindowPaletteDialogsTest, PatternWarnsAboveSixteenEntriesAndOkOpensTheDialog)
{
    HuemillMainWindow& w = showing(irregular(17));
    const Palette16 kept = shown();
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    size_t previewed = 0;
    ASSERT_TRUE(run("Repetition pattern...", [&](PaletteDialog* d) {
        EXPECT_NE(qobject_cast<PatternDialog*>(d), nullptr);
        previewed = shown().colors.size();
        d->reject();
    }));
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Size warning");
    EXPECT_EQ(script.prompts[0].parent, &w);
    // Preset 1 interlaces every entry with one black divider.
    EXPECT_GT(previewed, 17u);
    EXPECT_EQ(shown(), kept);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

// Nearest reduction from 16 to 4 entries picks evenly spaced entries from the first to the last:
// 15 / 3 = 5 apart, giving entries 0, 5, 10 and 15.
TEST_F(WindowPaletteDialogsTest, ResizingSixteenEntriesToFourByNearestTakesEveryFifth)
{
    HuemillMainWindow& w = showing(irregular(16));
    const Palette16 kept = shown();
    ASSERT_TRUE(run("Resize the palette...", [&](PaletteDialog* d) {
        auto* resize = as<PaletteSizeDialog>(d);
        EXPECT_EQ(resize->size->value(), 16);
        EXPECT_EQ(resize->reductionMethod->currentText(), "Nearest");
        resize->size->setValue(4);
        d->accept();
    }));
    const Palette16 expected
        = hmtest::paletteOf({kept.colors[0], kept.colors[5], kept.colors[10], kept.colors[15]});
    EXPECT_EQ(shown().colors, expected.colors);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    w.undo();
    EXPECT_EQ(shown().colors, kept.colors);
    EXPECT_FALSE(w.getUndoSystem().canUndo());
}

// The tint button's colour prompts preview live: the first prompt shows red and green and is
// cancelled, restoring entry 0; the second previews yellow and then picks blue.
TEST_F(WindowPaletteDialogsTest, TheTintColorDialogPreviewsLiveInTheViewAndCancelRestores)
{
    HuemillMainWindow& w = showing(irregular(16));
    const Palette16 kept = shown();
    ScriptedPrompts script;
    // The first answer is an invalid colour with two previews, which acts as Cancel; the second
    // previews yellow and returns blue.
    script.answer(ScriptedPrompts::color(QColor(), {QColor(255, 0, 0), QColor(0, 255, 0)}));
    script.answer(ScriptedPrompts::color(QColor(0, 0, 255), {QColor(255, 255, 0)}));
    std::vector<Color16> firstShown; // entry 0 of the view after each preview
    Color16 keptTint, chosenTint;
    ASSERT_TRUE(run("Tint...", [&](PaletteDialog* d) {
        auto* tint = as<TintDialog>(d);
        // At full opacity entry 0 takes the tint colour exactly, so each preview can be read from
        // that one entry.
        tint->opacity->setValue(100);
        keptTint = shown().colors[0];
        // Connected after the window: sees the view once the window has it.
        QObject::connect(d, &PaletteDialog::paletteChanged,
            [&](const Palette16&) { firstShown.push_back(shown().colors[0]); });
        tint->colorButton->click(); // pointed at red and green, then cancelled
        EXPECT_EQ(shown().colors[0], keptTint);
        tint->colorButton->click(); // pointed at yellow, then blue chosen
        chosenTint = shown().colors[0];
        d->reject();
    }));
    // The 8-bit 255 appears as 65280 (255 << 8); the kept tint between green and yellow is the
    // restore after the first prompt was cancelled.
    EXPECT_EQ(firstShown,
        (std::vector<Color16> {Color16(65280, 0, 0, 65535), Color16(0, 65280, 0, 65535), keptTint,
            Color16(65280, 65280, 0, 65535), Color16(0, 0, 65280, 65535)}));
    EXPECT_EQ(chosenTint, Color16(0, 0, 65280, 65535));
    EXPECT_EQ(script.of(PromptKind::Color).size(), 2u);
    EXPECT_EQ(shown(), kept);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

// The dialogs use the window's default fill colour when padding a palette and respect its fixed
// palette size.
TEST_F(WindowPaletteDialogsTest, TheDialogsTakeTheWindowsFillColorAndFixedSize)
{
    HuemillMainWindow& w = showing(irregular(16));
    const Palette16 kept = shown();
    {
        ScriptedPrompts script;
        // The default colour is set to red, and the resize dialog's "Append background" fills the
        // two new entries with it.
        script.answer(ScriptedPrompts::color(QColor(255, 0, 0)));
        action("Set default color...")->trigger();
    }
    Palette16 preview;
    ASSERT_TRUE(run("Resize the palette...", [&](PaletteDialog* d) {
        auto* resize = as<PaletteSizeDialog>(d);
        resize->extensionMethod->setCurrentIndex(
            resize->extensionMethod->findText("Append background"));
        resize->size->setValue(18);
        preview = shown();
        d->reject();
    }));
    EXPECT_EQ(shown(), kept);
    ASSERT_EQ(preview.colors.size(), 18u);
    EXPECT_EQ(preview.colors[16], Color16(65280, 0, 0, 65535));
    EXPECT_EQ(preview.colors[17], Color16(65280, 0, 0, 65535));

    // "Fix palette size": the pattern keeps the number of entries.
    w.setSettings({}, true, w.getMaximumPaletteSize(), false);
    ASSERT_TRUE(w.getPaletteView()->isFixedSize());
    ASSERT_TRUE(run("Repetition pattern...", [&](PaletteDialog* d) {
        preview = shown();
        d->reject();
    }));
    // With the size fixed, the pattern changes the colours but keeps exactly 16 entries.
    EXPECT_EQ(preview.colors.size(), 16u);
    EXPECT_NE(preview.colors, kept.colors);
    EXPECT_EQ(shown(), kept);
}

} // namespace
