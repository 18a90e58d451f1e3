// The window's generator commands with the real dialogs: the user's way
// from "Julia..." to a new image, a cancelled run, a render cancelled or
// failed, and a display without OpenGL.
#include "huemill/MainWindowFixture.h"
#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/OpenGLProbe.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/core/HuemillMacroAction.h"
#include "support/ModalResponder.h"

#include <QComboBox>
#include <QLayout>
#include <QSpinBox>

#include <cstring>
#include <vector>

// Adds nothing to MainWindowFixture: open(), action(), putImage() and the prompts_ recorder used
// below all come from it.
class GeneratorSlotsTest : public MainWindowFixture { };

TEST_F(GeneratorSlotsTest, AnAcceptedJuliaDialogMakesAnIndexedImage)
{
    HuemillMainWindow& w = open();
    // Macro recording is switched on so that an accepted dialog leaves a macro action whose name
    // and parameters can be compared with the dialog's settings text.
    w.macroRecord();
    w.clearHistory();
    QString settings;
    // The callback runs while the Julia dialog is open: it sets the size and iterations, checks
    // the default mode, and captures the settings text just before accepting.
    hmtest::ModalResponder<JuliaDialog> answer([&](JuliaDialog* dialog) {
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        dialog->iterationsSpin->setValue(1000);
        dialog->widthSpin->setValue(65);
        dialog->heightSpin->setValue(40);
        EXPECT_EQ("Indexed", dialog->modeCombo->currentText());
        // Read before accept(), so the comparisons below check that the macro parameters and the
        // QSettings entry equal exactly what the dialog held when it was accepted.
        settings = dialog->getSettings();
        dialog->accept();
    });
    action("Julia...")->trigger();
    // answered() shows that the dialog really opened and the callback ran; without it the checks
    // below would test whatever image was already there.
    ASSERT_TRUE(answer.answered());

    const HMImage* image = w.getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(image->getWidth(), 65);
    EXPECT_EQ(image->getHeight(), 40);
    EXPECT_TRUE(w.getImageFileName().isEmpty());
    EXPECT_TRUE(w.isImageModified());
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    const HuemillMacroSystem& macros = w.getMacroSystem();
    ASSERT_GT(macros.count(), 0);
    EXPECT_EQ(macros.at(macros.count() - 1)->getName(), "julia");
    EXPECT_EQ(macros.at(macros.count() - 1)->getParameters(), settings);
    EXPECT_EQ(QSettings().value("dialog_julia_settings").toString(), settings);
    // The settings text starts with the iteration count set above, followed by the norm the dialog
    // kept, 100.
    EXPECT_TRUE(settings.startsWith("iterations:1000\nnorm:100\n"));

    // The next dialog starts from the stored settings; Cancel changes nothing.
    hmtest::ModalResponder<JuliaDialog> cancel([&](JuliaDialog* dialog) {
        // The reopened dialog gives back the same text, so width 65, height 40 and 1000 iterations
        // all carry over from the accepted run.
        EXPECT_EQ(dialog->getSettings(), settings);
        dialog->reject();
    });
    action("Julia...")->trigger();
    ASSERT_TRUE(cancel.answered());
    // The same pointer, not just an equal image: a rejected dialog leaves the document's image
    // object in place.
    EXPECT_EQ(w.getImage(), image);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
}

TEST_F(GeneratorSlotsTest, ActionsInNoMenuOpenTheApollonianAndMoireeDialogs)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    hmtest::ModalResponder<ApollonianDialog> apollonian([&](ApollonianDialog* dialog) {
        EXPECT_EQ("Apollonian fractals", dialog->windowTitle());
        dialog->widthSpin->setValue(40);
        dialog->heightSpin->setValue(30);
        dialog->accept();
    });
    action("Apollonian...")->trigger();
    ASSERT_TRUE(apollonian.answered());
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getWidth(), 40);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    const HuemillMacroSystem& macros = w.getMacroSystem();
    ASSERT_GT(macros.count(), 0);
    EXPECT_EQ(macros.at(macros.count() - 1)->getName(), "apollonian");

    hmtest::ModalResponder<MoireeDialog> moiree([&](MoireeDialog* dialog) {
        EXPECT_EQ("Moiree fractals", dialog->windowTitle());
        dialog->reject();
    });
    // The Moiree dialog is rejected, so the 40-pixel-wide Apollonian image must still be the
    // current one.
    action("!!!Moiree...")->trigger();
    ASSERT_TRUE(moiree.answered());
    EXPECT_EQ(w.getImage()->getWidth(), 40);
}

TEST_F(GeneratorSlotsTest, NoiseFromTheMenuAndGradientFromItsAction)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    QString settings;
    hmtest::ModalResponder<NoiseDialog> noise([&](NoiseDialog* dialog) {
        EXPECT_EQ("Noise images", dialog->windowTitle());
        // Index 5 of the method list; the settings check below sees it as "method:5".
        EXPECT_EQ("Simplex noise 3D", dialog->methodCombo->currentText()); // preset 1
        dialog->widthSpin->setValue(48);
        dialog->heightSpin->setValue(32);
        settings = dialog->getSettings();
        dialog->accept();
    });
    action("Noise...")->trigger();
    ASSERT_TRUE(noise.answered());
    const HMImage* image = w.getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 48);
    EXPECT_EQ(image->getHeight(), 32);
    const HuemillMacroSystem& macros = w.getMacroSystem();
    ASSERT_GT(macros.count(), 0);
    EXPECT_EQ(macros.at(macros.count() - 1)->getName(), "noise");
    EXPECT_EQ(macros.at(macros.count() - 1)->getParameters(), settings);
    // The text begins with the method index and then the preset's x offset, both taken unchanged
    // into the macro.
    EXPECT_TRUE(settings.startsWith("method:5\nxoff:8.33074\n"));

    hmtest::ModalResponder<GradientDialog> gradient([&](GradientDialog* dialog) {
        EXPECT_EQ("Gradient images", dialog->windowTitle());
        dialog->reject();
    });
    action("!!!Gradient...")->trigger();
    ASSERT_TRUE(gradient.answered());
    // Rejecting the gradient dialog keeps the noise image as the same object.
    EXPECT_EQ(w.getImage(), image);
}

namespace {

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// The macro actions of one name.
int macrosNamed(const HuemillMainWindow& w, const QString& name)
{
    // Each matching name adds the bool as 0 or 1; the tests use it to show that a cancelled or
    // failed render records no macro and a finished one exactly one.
    int count = 0;
    const HuemillMacroSystem& macros = w.getMacroSystem();
    for (int i = 0; i < macros.count(); ++i)
        count += macros.at(i)->getName() == name;
    return count;
}

// A 2 x 1 image that the generators would replace.
HMImage* smallImage()
{
    // Pixel indices 0 and 1 into the gray palette, handed to the HMImage constructor with the
    // palette.
    auto* data = new unsigned char[4] {0, 1, 0, 0};
    return new HMImage(
        2, 1, HMImage::MODE_INDEXED_8BIT, data, Palette<unsigned int>::createGray256());
}

} // namespace

TEST_F(GeneratorSlotsTest, WithoutOpenGLEachGeneratorShowsOneBoxAndNoDialog)
{
    QString reason;
    // The real probe is checked first, so a failure here points at the test display rather than at
    // the stub installed below.
    EXPECT_TRUE(OpenGLProbe::usable(&reason)) << "Mesa under Xvfb: " << reason.toStdString();

    HuemillMainWindow& w = open();
    w.macroRecord();
    putImage(smallImage(), "/x/a.gif", false);
    const HMImage* before = w.getImage();
    // The destructor empties the probe even when an ASSERT leaves the test early, so later tests
    // see OpenGL again.
    struct RestoreProbe {
        ~RestoreProbe() { OpenGLProbe::setProbe({}); }
    } restore;
    // The stub fills in the reason and reports failure; that reason becomes the second line of
    // every error box.
    OpenGLProbe::setProbe([](QString* why) {
        *why = "No OpenGL context can be made on this display.";
        return false;
    });
    // A dialog that opened would run an event loop: this closes it and counts.
    hmtest::DialogCounter dialogs;
    using Slot = void (HuemillMainWindow::*)();
    // All eight generator slots are called directly through member pointers, IFS and Plasma
    // included, which no dialog test here opens.
    const Slot commands[]
        = {&HuemillMainWindow::imageGenerateMandelbrot, &HuemillMainWindow::imageGenerateJulia,
            &HuemillMainWindow::imageGenerateApollonian, &HuemillMainWindow::imageGenerateGradient,
            &HuemillMainWindow::imageGenerateMoiree, &HuemillMainWindow::imageGenerateIFS,
            &HuemillMainWindow::imageGeneratePlasma, &HuemillMainWindow::imageGenerateNoise};
    for (Slot command : commands) {
        // One Critical answer is queued before each call; a command showing no box or two would
        // break the count of eight checked below.
        prompts_.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        (w.*command)();
    }
    dialogs.stop();
    EXPECT_EQ(0, dialogs.count());
    ASSERT_EQ(8u, prompts_.prompts.size());
    for (const ScriptedPrompts::Shown& shown : prompts_.prompts) {
        EXPECT_EQ(PromptKind::Critical, shown.kind);
        EXPECT_EQ("Render error", shown.title);
        EXPECT_EQ("The image generators draw with OpenGL, which is not available here.\n"
                  "No OpenGL context can be made on this display.",
            shown.text);
        EXPECT_EQ(&w, shown.parent);
    }
    // No progress run started, so the check comes before any rendering.
    EXPECT_TRUE(prompts_.progresses.empty());
    EXPECT_EQ(w.getImage(), before);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_EQ(macrosNamed(w, "julia"), 0);

    // The window goes on: with OpenGL back the next command opens its dialog.
    OpenGLProbe::setProbe({});
    hmtest::ModalResponder<JuliaDialog> julia([](JuliaDialog* dialog) { dialog->reject(); });
    action("Julia...")->trigger();
    EXPECT_TRUE(julia.answered());
    // Still eight: with the probe emptied, the Julia command opens its dialog and shows no further
    // error box.
    EXPECT_EQ(8u, prompts_.prompts.size());
}

TEST_F(GeneratorSlotsTest, CancelOfTheRenderGoesBackToTheDialogWithItsSettings)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    putImage(smallImage(), "/x/a.gif", false);
    const HMImage* before = w.getImage();
    // The first progress run (index 0) is cancelled; it records only its first step, 50.
    prompts_.cancelProgressAt = {0};
    QString settings;
    hmtest::ModalResponder<JuliaDialog> first([&](JuliaDialog* dialog) {
        dialog->iterationsSpin->setValue(700);
        dialog->widthSpin->setValue(300);
        dialog->heightSpin->setValue(200);
        dialog->modeCombo->setCurrentIndex(1); // "Continuous"
        // 200 rows in bands of 50 give four bands; the finished run reports 50, 100 and 150, the
        // rows done before each later band.
        dialog->preview->setBandRows(50);
        settings = dialog->getSettings();
        dialog->accept();
    });
    // Answers the dialog that reopens after the cancelled render, when the document must still be
    // exactly as before.
    hmtest::ModalResponder<JuliaDialog> second([&](JuliaDialog* dialog) {
        // Back in the dialog after Cancel: its settings, and the document as
        // it was.
        EXPECT_EQ(dialog->getSettings(), settings);
        EXPECT_EQ(w.getImage(), before);
        EXPECT_EQ(w.getImageFileName(), "/x/a.gif");
        EXPECT_FALSE(w.isImageModified());
        EXPECT_EQ(w.getUndoSystem().count(), 0);
        EXPECT_EQ(macrosNamed(w, "julia"), 0);
        dialog->accept(); // this time to the end
    });
    action("Julia...")->trigger();
    ASSERT_TRUE(first.answered());
    ASSERT_TRUE(second.answered());

    // No prompt answers were queued, so any error box would have been recorded here.
    EXPECT_TRUE(prompts_.prompts.empty()); // no "Render error"
    ASSERT_EQ(2u, prompts_.progresses.size());
    EXPECT_EQ(std::vector<int> {50}, prompts_.progresses[0].steps);
    EXPECT_TRUE(prompts_.progresses[0].cancelled);
    EXPECT_EQ(&w, prompts_.progresses[0].parent);
    EXPECT_EQ((std::vector<int> {50, 100, 150}), prompts_.progresses[1].steps);
    EXPECT_FALSE(prompts_.progresses[1].cancelled);

    const HMImage* image = w.getImage();
    ASSERT_NE(image, before);
    ASSERT_EQ(image->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(macrosNamed(w, "julia"), 1);
    EXPECT_EQ(QSettings().value("dialog_julia_settings").toString(), settings);

    // The image is the one a single pass gives.
    JuliaDialog reference(nullptr, Palette<unsigned int>::createGray256(), nullptr);
    ASSERT_TRUE(reference.applySettingsText("julia 2.0.0\n" + settings));
    reference.layout()->activate();
    reference.preview->setBandRows(200);
    std::unique_ptr<HMImage> single(reference.generate());
    ASSERT_TRUE(single);
    ASSERT_EQ(image->getWidth(), 300);
    ASSERT_EQ(image->getHeight(), 200);
    // memcmp compares the float bytes, so the banded image must match the single pass bit for bit,
    // not just within a tolerance.
    EXPECT_EQ(0,
        std::memcmp(
            single->getContinuousData(), image->getContinuousData(), sizeof(float) * 300 * 200));
}

TEST_F(GeneratorSlotsTest, AFailedRenderKeepsTheAcceptedSettings)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    QString settings;
    hmtest::ModalResponder<JuliaDialog> answer([&](JuliaDialog* dialog) {
        dialog->iterationsSpin->setValue(321);
        // Wider than the driver renders.
        dialog->widthSpin->setMaximum(20000);
        dialog->widthSpin->setValue(20000);
        dialog->heightSpin->setValue(8);
        settings = dialog->getSettings();
        dialog->accept();
    });
    // One Critical answer for the "Render error" box the failed render shows.
    prompts_.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    action("Julia...")->trigger();
    ASSERT_TRUE(answer.answered());
    ASSERT_EQ(1u, prompts_.prompts.size());
    EXPECT_EQ("Render error", prompts_.prompts[0].title);
    // No image existed before and the failed render leaves none.
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(macrosNamed(w, "julia"), 0);
    EXPECT_TRUE(settings.startsWith("iterations:321\n"));
    // The accepted settings are stored even though the render failed, so the next dialog reopens
    // with 321 iterations.
    EXPECT_EQ(QSettings().value("dialog_julia_settings").toString(), settings);

    // The next dialog starts from them.
    hmtest::ModalResponder<JuliaDialog> next([&](JuliaDialog* dialog) {
        EXPECT_EQ(dialog->iterationsSpin->value(), 321);
        dialog->reject();
    });
    // The reopened dialog is rejected after checking the stored iteration count, so nothing else
    // changes.
    action("Julia...")->trigger();
    EXPECT_TRUE(next.answered());
}
