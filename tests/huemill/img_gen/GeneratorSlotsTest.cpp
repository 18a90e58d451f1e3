// The window's generator commands with the real dialogs: the user's way
// from "Julia..." to a new image, and a cancelled run.
#include "huemill/MainWindowFixture.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/macros/HuemillMacroAction.h"
#include "support/ModalResponder.h"

#include <QComboBox>
#include <QSpinBox>

class GeneratorSlotsTest : public MainWindowFixture { };

TEST_F(GeneratorSlotsTest, AnAcceptedJuliaDialogMakesAnIndexedImage)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.clearHistory();
    QString settings;
    hmtest::ModalResponder<JuliaDialog> answer([&](JuliaDialog* dialog) {
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        dialog->iterationsSpin->setValue(1000);
        dialog->widthSpin->setValue(65);
        dialog->heightSpin->setValue(40);
        EXPECT_EQ("Indexed", dialog->modeCombo->currentText());
        settings = dialog->getSettings();
        dialog->accept();
    });
    action("Julia...")->trigger();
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
    EXPECT_TRUE(settings.startsWith("iterations:1000\nnorm:100\n"));

    // The next dialog starts from the stored settings; Cancel changes nothing.
    hmtest::ModalResponder<JuliaDialog> cancel([&](JuliaDialog* dialog) {
        EXPECT_EQ(dialog->getSettings(), settings);
        dialog->reject();
    });
    action("Julia...")->trigger();
    ASSERT_TRUE(cancel.answered());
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
    EXPECT_TRUE(settings.startsWith("method:5\nxoff:8.33074\n"));

    hmtest::ModalResponder<GradientDialog> gradient([&](GradientDialog* dialog) {
        EXPECT_EQ("Gradient images", dialog->windowTitle());
        dialog->reject();
    });
    action("!!!Gradient...")->trigger();
    ASSERT_TRUE(gradient.answered());
    EXPECT_EQ(w.getImage(), image);
}
