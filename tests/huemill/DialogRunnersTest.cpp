// The dialog runners, the dialog slots and the image commands through the
// window. Dialogs are answered as a user would (found by class, previews
// emitted, accepted or rejected) through their public interface only, or
// replaced by doubles where the runner takes the dialog.
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <cstring>

#include "MainWindowFixture.h"
#include "huemill/dialogs/PaletteDialog.h"
#include "huemill/dialogs/PaletteTextEncoderDialog.h"
#include "huemill/dialogs/SelectionPatternDialog.h"
#include "huemill/img_gen/GenImageDialog.h"
#include "huemill/img_manip/ImageConvertDialog.h"
#include "huemill/core/HuemillMacroAction.h"
#include "huemill/pal_gen/PatternDialog.h"
#include "huemill/pal_manip/BrightnessContrastDialog.h"
#include "huemill/pal_manip/SortColorsDialog.h"
#include "support/ImagePalette.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/HMImage.h"

namespace {

using hmtest::imagePalette;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

HMImage* runnerRgbImage()
{
    auto* px = new unsigned int[8 * 4];
    for (int i = 0; i < 32; ++i)
        px[i] = 0xff000000u | unsigned(i * 0x070503);
    return new HMImage(8, 4, HMImage::MODE_RGB, px, Palette16());
}

HMImage* continuous(const Palette16& palette)
{
    auto* px = new float[8 * 4];
    std::fill(px, px + 32, 1000.0f);
    return new HMImage(8, 4, HMImage::MODE_CONTINUOUS, px, palette);
}

int firstIndex(const HMImage* image) { return image->getQImage()->pixelIndex(0, 0); }

// A palette dialog double: emits `result` on every recompute and answers
// exec with `answer` after running `during`.
class DoubleDialog : public PaletteDialog {
public:
    DoubleDialog(QWidget* parent, bool toImage, Palette16 result, int answer)
        : PaletteDialog(parent), toImage_(toImage), result_(std::move(result)), answer_(answer)
    { }
    bool appliesToImage() const override { return toImage_; }
    void recompute(bool force) override
    {
        forces.push_back(force);
        emit paletteChanged(result_);
    }
    int exec() override
    {
        modality = windowModality();
        if (during)
            during();
        return answer_;
    }
    QString getSettingsName() const override { return QStringLiteral("double"); }
    QString getSettings() const override { return QStringLiteral("a:1\n"); }
    bool setSettings(const std::vector<KeyValue>&) override { return true; }

    std::vector<bool> forces;
    Qt::WindowModality modality = Qt::NonModal;
    std::function<void()> during;

private:
    bool toImage_;
    Palette16 result_;
    int answer_;
};

// A generator double on the frame alone (no preview, no OpenGL): `image` is
// what generate returns (taken over).
class GeneratorDouble : public GenImageDialog {
public:
    GeneratorDouble(QWidget* parent, int answer, HMImage* image)
        : GenImageDialog(parent, QStringLiteral("Mandelbrot fractals")), answer_(answer),
          image_(image)
    { }
    QString getSettingsName() const override { return QStringLiteral("mandelbrot"); }
    QString getSettings() const override { return QStringLiteral("iterations:1000\n"); }
    bool setSettings(const std::vector<KeyValue>&) override { return true; }
    void reset() override { }
    ~GeneratorDouble() override { delete image_; }
    int exec() override
    {
        modality = windowModality();
        return answer_;
    }
    HMImage* generate() override
    {
        ++generated;
        HMImage* image = image_;
        image_ = nullptr;
        return image;
    }
    Qt::WindowModality modality = Qt::NonModal;
    int generated = 0;

private:
    int answer_;
    HMImage* image_;
};

class DialogRunnersTest : public MainWindowFixture {
protected:
    const HuemillMacroAction* lastMacro() const
    {
        const HuemillMacroSystem& m = window_->getMacroSystem();
        return m.count() ? m.at(m.count() - 1) : nullptr;
    }
};

TEST_F(DialogRunnersTest, AnAcceptedDialogIsOnePaletteChangeWithItsMacroAction)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setImage(indexed8(ramp(4)), "/x/a.gif", false, false);
    w.clearHistory();
    const Palette16 result = ramp(6);

    DoubleDialog accepted(&w, true, result, QDialog::Accepted);
    // This double stands in for the real dialog, so exec opens no window. The `during` hook runs
    // while the preview is live, which lets the test look at the view and the image before the
    // answer is given.
    accepted.during = [&] {
        // The preview reached the view and the image before the user acts.
        EXPECT_EQ(w.getPaletteView()->getPalette(), result);
        EXPECT_EQ(imagePalette(w.getImage()).colors, result.colors);
    };
    // The runner is expected to ask for exactly one recompute, with force false, before exec. It
    // must set the dialog window-modal and fold the preview and the accept into a single undo
    // step.
    EXPECT_TRUE(w.execPaletteDialog(&accepted));
    EXPECT_EQ(accepted.forces, std::vector<bool> {false});
    EXPECT_EQ(accepted.modality, Qt::WindowModal);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    // The macro action is named after getSettingsName and carries getSettings as its parameters,
    // so these strings come from the double.
    EXPECT_EQ(lastMacro()->getName(), "double");
    EXPECT_EQ(lastMacro()->getParameters(), "a:1\n");
    // A single undo restores both the view and the image palette to ramp(4), which shows that the
    // one step covered both.
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(4));
    EXPECT_EQ(imagePalette(w.getImage()).colors, ramp(4).colors);

    // Cancel: the palette before comes back with its marks, nothing recorded.
    w.clearHistory();
    // The palette is set without being marked modified, so the test can check that a rejected
    // dialog puts that mark back as well as the colours.
    w.setPalette(ramp(4), 0, QString(), false, false, true);
    ASSERT_FALSE(w.isPaletteModified());
    DoubleDialog rejected(&w, true, result, QDialog::Rejected);
    EXPECT_FALSE(w.execPaletteDialog(&rejected));
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(4));
    EXPECT_EQ(imagePalette(w.getImage()).colors, ramp(4).colors);
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    // clearHistory itself records reset_undo. Finding it still last shows that the rejected run
    // appended no action.
    EXPECT_EQ(lastMacro()->getName(), "reset_undo");

    // A dialog that does not apply to the image previews in the view only
    // and records nothing itself.
    DoubleDialog viewOnly(&w, false, result, QDialog::Accepted);
    // With appliesToImage false, the image keeps ramp(4) while the view already shows the result.
    viewOnly.during = [&] {
        EXPECT_EQ(w.getPaletteView()->getPalette(), result);
        EXPECT_EQ(imagePalette(w.getImage()).colors, ramp(4).colors);
    };
    // Even though it was accepted, the view-only dialog leaves the undo count at 0, as the
    // existing comment above it says.
    EXPECT_TRUE(w.execPaletteDialog(&viewOnly));
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

TEST_F(DialogRunnersTest, TheBrightnessDialogStoresItsSettingsAndOffersThem)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setPalette(ramp(4), 0, QString(), false, false, false);
    w.clearHistory();
    QString settings;
    // The responder finds the real dialog by class when it opens modally. It reads the settings
    // before accepting, so they can later be compared with the macro parameters and the stored
    // value.
    hmtest::ModalResponder<BrightnessContrastDialog> answer([&](BrightnessContrastDialog* d) {
        settings = d->getSettings();
        d->accept();
    });
    w.paletteManipulateBrightnessContrast();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(w.getUndoSystem().count(), 1); // even with the palette unchanged
    EXPECT_EQ(lastMacro()->getName(), "brightness_contrast");
    EXPECT_EQ(lastMacro()->getParameters(), settings);
    // The settings persist under a key built from the dialog's settings name, with the same text
    // that was recorded in the macro.
    EXPECT_EQ(QSettings().value("dialog_brightness_contrast_settings").toString(), settings);
}

TEST_F(DialogRunnersTest, SortingRenumbersTheImageInOneUndoStep)
{
    HuemillMainWindow& w = open();
    // The top-left pixel starts at index 1, as firstIndex reads after the undo below.
    w.setImage(indexed8(ramp(4), 1), QString(), false, false);
    w.clearHistory();
    const Palette16 forward = ramp(4);
    Palette16 reversed;
    reversed.colors.assign(forward.colors.rbegin(), forward.colors.rend());
    // The responder plays the dialog: it emits the reversed palette as a preview and sets the
    // index map by hand, because the double never runs the dialog's own sorting.
    hmtest::ModalResponder<SortColorsDialog> sort([&](SortColorsDialog* d) {
        emit d->paletteChanged(reversed);
        // indexMap sends old index i to indexMap[i]. So pixel index 1 becomes 2, which firstIndex
        // must read after the accept.
        d->indexMap = {3, 2, 1, 0};
        // The preview shows in the view; the image stays as it is.
        EXPECT_EQ(w.getPaletteView()->getPalette().colors, reversed.colors);
        EXPECT_EQ(imagePalette(w.getImage()).colors, ramp(4).colors);
        d->accept();
    });
    w.paletteSortColors();
    ASSERT_TRUE(sort.answered());
    EXPECT_EQ(firstIndex(w.getImage()), 2);
    EXPECT_EQ(imagePalette(w.getImage()).colors, reversed.colors);
    // One step holds both the renumbered pixels and the reversed palette. After the undo, index 1
    // and the forward ramp come back together.
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    w.undo();
    EXPECT_EQ(firstIndex(w.getImage()), 1);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, ramp(4).colors);
}

TEST_F(DialogRunnersTest, SortingWithoutARemappableImageRecordsThePaletteAlone)
{
    HuemillMainWindow& w = open();
    w.setPalette(ramp(4), 0, QString(), false, false, false);
    w.clearHistory();
    {
        // Each sort run has a responder in its own block, which accepts without changing anything.
        hmtest::ModalResponder<SortColorsDialog> sort([](SortColorsDialog* d) { d->accept(); });
        w.paletteSortColors(); // no image
    }
    // With no image loaded, the palette still gets its one undo step.
    EXPECT_EQ(w.getUndoSystem().count(), 1);

    // An RGB image cannot be renumbered: it stays, and the combined step is
    // closed, so the next command is a step of its own.
    w.setImage(runnerRgbImage(), QString(), false, false);
    w.clearHistory();
    {
        hmtest::ModalResponder<SortColorsDialog> sort([](SortColorsDialog* d) { d->accept(); });
        w.paletteSortColors();
    }
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    // The rotation must become a step of its own: the count goes from 1 to 2. Rotating turns the
    // 8x4 image into 4x8, so width 8 after the undo shows that only the rotation was undone, and
    // the sort's step is still there.
    w.imageRotateCW();
    EXPECT_EQ(w.getUndoSystem().count(), 2);
    w.undo();
    EXPECT_EQ(w.getImage()->getWidth(), 8);
    EXPECT_TRUE(w.getUndoSystem().canUndo());
}

TEST_F(DialogRunnersTest, EachImageSlotRecordsItsMacroAndOneUndoStep)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    // Each case pairs a slot with the macro name it must record and with the kind of image it
    // starts from.
    struct Case {
        void (HuemillMainWindow::*slot)();
        const char* macro;
        bool fromRgb; // the conversions of RGB images
    };
    const Case cases[] = {
        {&HuemillMainWindow::imageMirrorHorizontally, "image_mirror_h", false},
        {&HuemillMainWindow::imageMirrorVertically, "image_mirror_v", false},
        {&HuemillMainWindow::imageRotateCW, "image_rotate_cw", false},
        {&HuemillMainWindow::imageRotateCCW, "image_rotate_ccw", false},
        {&HuemillMainWindow::imageModeContinuous, "image_convert_real", false},
        {&HuemillMainWindow::imageModeGrayscale, "image_convert_grayscale", true},
        {&HuemillMainWindow::imageModeExtendedGrayscale, "image_convert_extended_grayscale", true},
        {&HuemillMainWindow::imageModeContinuousGrayscale, "image_convert_continuous_grayscale",
            true},
        {&HuemillMainWindow::imageModeIndexedLastPalette, "image_convert_indexed8bit_lastpalette",
            true},
        {&HuemillMainWindow::imageModeContinuousLastPalette, "image_convert_continuous_lastpalette",
            true},
        {&HuemillMainWindow::imageModeIndexed8bit, "image_convert_indexed8bit", true},
        {&HuemillMainWindow::imageModeIndexed32bitInt, "image_convert_indexed32bitint", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        // Every case starts from a fresh image with a file name, so no slot builds on the result
        // of the one before. The slot must keep the name and mark the image modified.
        w.setImage(c.fromRgb ? runnerRgbImage() : indexed8(ramp(4)), "/x/a.png", false, false);
        w.clearHistory();
        (w.*c.slot)();
        EXPECT_EQ(w.getUndoSystem().count(), 1);
        EXPECT_EQ(lastMacro()->getName(), c.macro);
        EXPECT_EQ(w.getImageFileName(), "/x/a.png");
        EXPECT_TRUE(w.isImageModified());
    }
    // The last case converts the RGB image to 32-bit indexed, and the test expects a 1024-entry
    // palette from it.
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_32BIT);
    EXPECT_EQ(imagePalette(w.getImage()).colors.size(), 1024u);

    // An operation that does not apply, or no image: nothing changes.
    w.setImage(indexed8(ramp(4)), "/x/a.png", false, false);
    w.clearHistory();
    const HMImage* before = w.getImage();
    // On an image that is already 8-bit indexed, both conversions leave the same image pointer and
    // add no step.
    w.imageModeIndexed8bit();
    w.imageModeIndexed32bitInt();
    EXPECT_EQ(w.getImage(), before);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    w.setImage(nullptr, QString(), false, false);
    w.clearHistory();
    // With no image, every slot in the table returns without creating a step.
    for (const Case& c : cases)
        (w.*c.slot)();
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

TEST_F(DialogRunnersTest, TheGeneratorRunnerTakesTheImageOrNothing)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.clearHistory();
    {
        // When the dialog is accepted but generate returns null, generate is called once and
        // neither the image nor the history changes.
        GeneratorDouble none(&w, QDialog::Accepted, nullptr);
        w.execImageGeneratorDialog(&none);
        EXPECT_EQ(none.generated, 1);
        // When the dialog is rejected, generate is never called, so the double's destructor frees
        // the image it still holds. The block makes sure both doubles are destroyed before the
        // checks.
        GeneratorDouble cancelled(&w, QDialog::Rejected, continuous(ramp(4)));
        w.execImageGeneratorDialog(&cancelled);
        EXPECT_EQ(cancelled.generated, 0);
    }
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.getUndoSystem().count(), 0);

    // A continuous image takes the "Interpolate colors" state.
    w.setImage(indexed8(ramp(4)), "/x/a.gif", false, false);
    ScriptedPrompts script;
    // Switching interpolation on asks for confirmation. The scripted Ok leaves the action checked,
    // and the next generated image inherits that state.
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    action("Interpolate colors")->trigger();
    // History is cleared after the toggle, so only the generator's step is counted.
    w.clearHistory();
    GeneratorDouble made(&w, QDialog::Accepted, continuous(ramp(4)));
    w.execImageGeneratorDialog(&made);
    EXPECT_EQ(made.modality, Qt::WindowModal);
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_TRUE(w.getImage()->getInterpolate());
    // A generated image has no file name, counts as modified, and records one step with a macro
    // named after the generator's settings name.
    EXPECT_TRUE(w.getImageFileName().isEmpty());
    EXPECT_TRUE(w.isImageModified());
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), made.getSettingsName());
}

TEST_F(DialogRunnersTest, InterpolateColorsWarnsAndCancelKeepsTheImage)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setImage(continuous(ramp(4)), "/x/a.npy", false, false);
    w.clearHistory();
    QAction* interpolate = action("Interpolate colors");
    ScriptedPrompts script;
    // The scripted Cancel must leave the action unchecked, the image uninterpolated, the file name
    // kept and no step recorded.
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Cancel));
    interpolate->trigger();
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Performance warning");
    EXPECT_EQ(script.prompts[0].text,
        "Please note that interpolating indices slows \ndown image processing.\nApplication of "
        "new palettes will be previewed \nwith a delay.");
    EXPECT_FALSE(interpolate->isChecked());
    EXPECT_FALSE(w.getImage()->getInterpolate());
    EXPECT_EQ(w.getImageFileName(), "/x/a.npy");
    EXPECT_EQ(w.getUndoSystem().count(), 0);

    // With Ok, the image is interpolated and loses its file name. The macro records parameter "1"
    // for the state that is now on.
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    interpolate->trigger();
    EXPECT_TRUE(w.getImage()->getInterpolate());
    EXPECT_TRUE(w.getImageFileName().isEmpty());
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "image_interpolate_entries");
    EXPECT_EQ(lastMacro()->getParameters(), "1");
}

TEST_F(DialogRunnersTest, ThePatternDialogWarnsAboveSixteenEntries)
{
    HuemillMainWindow& w = open();
    // Sixteen entries are the limit: the pattern dialog opens straight away, with no size prompt
    // before it.
    w.setPalette(ramp(16), 0, QString(), false, false, false);
    {
        ScriptedPrompts script; // no warning expected
        hmtest::ModalResponder<PatternDialog> pattern([](PatternDialog* d) { d->reject(); });
        w.paletteGenerateUsingPattern();
        EXPECT_TRUE(pattern.answered());
    }
    w.setPalette(ramp(17), 0, QString(), false, false, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Cancel));
    QTimer guard; // a dialog opened after Cancel would fail here
    guard.setInterval(5);
    int opened = 0;
    // Every 5 ms the timer closes and counts any modal widget that is showing. A count of 0 means
    // no dialog opened after the scripted Cancel.
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ++opened;
            hmtest::closeModalWidget(m);
        }
    });
    guard.start();
    w.paletteGenerateUsingPattern();
    guard.stop();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Size warning");
    EXPECT_EQ(script.prompts[0].text,
        "Please note that applying patterns to palettes yields in very\nbig palettes.\nYou "
        "should test this functionality with smaller palettes first.");
    EXPECT_EQ(script.prompts[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);

    // Once the same size prompt is answered with Ok, the pattern dialog opens.
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    hmtest::ModalResponder<PatternDialog> pattern([](PatternDialog* d) { d->reject(); });
    w.paletteGenerateUsingPattern();
    EXPECT_TRUE(pattern.answered());
}

TEST_F(DialogRunnersTest, SelectPatternPreviewsAndRecordsOneStepOnOk)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setPalette(ramp(8), 0, QString(), false, false, false);
    // The current selection starts as entry 5, as checked after the reject.
    w.setSettings({5}, false, 1024, false);
    w.clearHistory();
    {
        hmtest::ModalResponder<SelectionPatternDialog> reject([&](SelectionPatternDialog* d) {
            // The emitted selection is a preview: the view shows it at once, and rejecting
            // restores {5} without a step.
            emit d->selectionChanged({1, 3});
            EXPECT_EQ(w.getPaletteView()->getSelection(), (std::set<int> {1, 3}));
            d->reject();
        });
        w.selectPattern();
    }
    EXPECT_EQ(w.getPaletteView()->getSelection(), std::set<int> {5});
    EXPECT_EQ(w.getUndoSystem().count(), 0);

    std::set<int> chosen;
    QString settings;
    // The selection and settings are read from the dialog before accepting. The window must then
    // hold the same selection and record one step whose parameters equal those settings.
    hmtest::ModalResponder<SelectionPatternDialog> accept([&](SelectionPatternDialog* d) {
        chosen = d->getSelection();
        settings = d->getSettings();
        d->accept();
    });
    w.selectPattern();
    EXPECT_EQ(w.getSelection(), chosen);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "select_pattern");
    EXPECT_EQ(lastMacro()->getParameters(), settings);
}

TEST_F(DialogRunnersTest, ConvertTakesACopyOfTheResultAndCopyFormatTakesTheTemplates)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setImage(indexed8(ramp(4)), "/x/a.gif", false, false);
    w.clearHistory();
    const HMImage* result = nullptr;
    {
        hmtest::ModalResponder<ImageConvertDialog> convert([&](ImageConvertDialog* d) {
            d->accept();
            // resultImage is read after the accept and may be null. In that case the run is only
            // checked for completing; there are no assertions on the result.
            result = d->resultImage();
        });
        w.imageModeConvert();
    }
    // When there is a result, it becomes one step named image_convert, and the image keeps its
    // file name.
    if (result) {
        EXPECT_EQ(w.getUndoSystem().count(), 1);
        EXPECT_EQ(lastMacro()->getName(), "image_convert");
        EXPECT_EQ(w.getImageFileName(), "/x/a.gif");
    }

    QString header, entry, divider, footer;
    hmtest::ModalResponder<PaletteTextEncoderDialog> templates([&](PaletteTextEncoderDialog* d) {
        // The dialog's four templates are read before accepting. Afterwards the palette view must
        // report the same four strings.
        d->getTextFormat(header, entry, divider, footer);
        d->accept();
    });
    w.settingsPaletteCopyFormat();
    QString h, e, dv, f;
    w.getPaletteView()->getTextFormat(h, e, dv, f);
    EXPECT_EQ(QStringList({h, e, dv, f}), QStringList({header, entry, divider, footer}));
}

} // namespace
