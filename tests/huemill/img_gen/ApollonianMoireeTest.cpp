// The Apollonian and Moiree generators on Mesa: start values, settings,
// navigation and the images against the preview and the shaders' formulas.
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/apollonian/ApollonianWidget.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/moiree/MoireeWidget.h"
#include "support/GeneratorChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "support/Events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using hmtest::differingPixels;
using hmtest::distinct;
using hmtest::kindText;
using hmtest::layOut;

using hmtest::mouse;
using hmtest::wheel;

using hmtest::barCombo;

// A 65 by 65 view at zoom 1 with no offset and mode:4, which gives a continuous image (asserted
// where it is used). The odd size puts a pixel at the centre column 32.
const QString VIEW_65 = "iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\n"
                        "xsize:65\nysize:65\nmode:4\nstretch:0\n";

class ApollonianMoireeTest : public ::testing::Test {
protected:
    hmtest::ScriptedPrompts prompts_;
};

} // namespace

TEST_F(ApollonianMoireeTest, NewDialogsStartAtTheControlsValues)
{
    // No preset texts: the entries apply nothing and the widgets keep the
    // values the dialog pushed once.
    ApollonianDialog apollonian(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Apollonian fractals", apollonian.windowTitle());
    EXPECT_EQ("apollonian", apollonian.getSettingsName());
    // Apollonian's text carries c_r and c_i between zoom and the image lines; Moiree's text has
    // neither.
    EXPECT_EQ("iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\nc_r:0\nc_i:0\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        apollonian.getSettings());
    // Apollonian has 12 bar entries and Moiree has 8.
    EXPECT_EQ(12, barCombo(apollonian)->count());
    EXPECT_STREQ("ApollonianWidget", apollonian.preview->metaObject()->className());
    auto* aw = static_cast<ApollonianWidget*>(apollonian.preview);
    EXPECT_EQ(1, aw->view().zoom);
    EXPECT_EQ(100, aw->iterations());
    // The offset step is 0.001 here and 0.0001 for Moiree.
    EXPECT_EQ(0.001, apollonian.xoffSpin->singleStep());

    MoireeDialog moiree(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Moiree fractals", moiree.windowTitle());
    EXPECT_EQ("Moiree", moiree.getSettingsName());
    EXPECT_EQ("iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        moiree.getSettings());
    EXPECT_EQ(8, barCombo(moiree)->count());
    // Moiree has no box for the real part of c, so realSpin stays null.
    EXPECT_EQ(nullptr, moiree.realSpin);
    EXPECT_EQ(0.0001, moiree.yoffSpin->singleStep());
    EXPECT_STREQ("MoireeWidget", moiree.preview->metaObject()->className());

    // Reset picks an entry without a text: nothing changes.
    moiree.zoomSpin->setValue(5);
    moiree.reset();
    EXPECT_EQ(5, moiree.zoomSpin->value());
}

TEST_F(ApollonianMoireeTest, SettingsApplyAllOrNothing)
{
    ApollonianDialog dialog(nullptr, distinct(100), nullptr);
    ASSERT_TRUE(dialog.applySettingsText(kindText("apollonian",
        "iterations:300\nnorm:50\nxoff:0.5\nyoff:-0.25\nzoom:2\nc_r:-1.5\nc_i:0.75\n")));
    auto* widget = static_cast<ApollonianWidget*>(dialog.preview);
    EXPECT_EQ(-1.5, widget->view().cr);
    EXPECT_EQ(0.75, widget->view().ci);
    EXPECT_EQ(300, widget->iterations());
    EXPECT_EQ(50.0f, widget->norm());
    const QString before = dialog.getSettings();
    // The bad iterations line comes last, yet xsize, ysize, mode and stretch before it are not
    // applied either.
    EXPECT_FALSE(dialog.applySettingsText(
        kindText("apollonian", "xsize:100\nysize:200\nmode:4\nstretch:1\niterations:x\n")));
    EXPECT_EQ(300, dialog.iterationsSpin->value());
    EXPECT_EQ(50, dialog.scaleSpin->value());
    EXPECT_EQ(before, dialog.getSettings());

    MoireeDialog moiree(nullptr, distinct(100), nullptr);
    // Zoom 0 is raised to 0.1 and xoff 9 is held at 4. c_r, which Moiree lacks, does not make the
    // text fail.
    EXPECT_TRUE(moiree.applySettingsText(kindText("Moiree", "zoom:0\nxoff:9\nc_r:1\n")));
    EXPECT_EQ(0.1, moiree.zoomSpin->value());
    EXPECT_EQ(4, static_cast<MoireeWidget*>(moiree.preview)->view().xoff);
}

TEST_F(ApollonianMoireeTest, NavigationEchoesThroughTheSpinBoxes)
{
    ApollonianDialog dialog(nullptr, distinct(100), nullptr);
    layOut(dialog);
    auto* widget = static_cast<ApollonianWidget*>(dialog.preview);
    // layOut gives the preview 320 by 320 pixels, the size the pixel positions below rely on.
    ASSERT_EQ(QSize(320, 320), widget->size());
    QSignalSpy views(widget, &JuliaFamilyWidget::viewChanged);

    // Less than a notch changes nothing.
    wheel(widget, QPoint(0, 7));
    wheel(widget, QPoint(0, -7));
    EXPECT_EQ(0, views.count());
    EXPECT_EQ(1, dialog.zoomSpin->value());
    // One notch of 120 takes zoom from 1 to 1.2. The 240 step then multiplies it by 2.4 to give
    // 2.88, which is not 1.2 applied twice (that would give 1.728).
    wheel(widget, QPoint(0, 120));
    EXPECT_DOUBLE_EQ(1.2, widget->view().zoom);
    wheel(widget, QPoint(0, 240));
    EXPECT_DOUBLE_EQ(2.88, widget->view().zoom);

    // A right click sets c through the spin boxes. At zoom 2.88 the top-left corner gives 2 for
    // both parts, and the centre then gives 0 and 1.
    mouse(widget, QEvent::MouseButtonPress, QPoint(0, 0), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(2, dialog.realSpin->value());
    EXPECT_EQ(2, dialog.imagSpin->value());
    mouse(widget, QEvent::MouseButtonPress, QPoint(160, 160), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(0, widget->view().cr);
    EXPECT_EQ(1, widget->view().ci);

    // A vertical drag by the full height at zoom 1: 2 units (Moiree 3).
    dialog.zoomSpin->setValue(1);
    mouse(widget, QEvent::MouseButtonPress, QPoint(10, 0), Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, QPoint(10, 320), Qt::LeftButton, Qt::NoButton);
    // Dragging down by the full 320 pixels takes yoff from 0 to -2.
    EXPECT_EQ(-2, widget->view().yoff);

    MoireeDialog moiree(nullptr, distinct(100), nullptr);
    layOut(moiree);
    auto* mw = static_cast<MoireeWidget*>(moiree.preview);
    mouse(mw, QEvent::MouseButtonPress, QPoint(10, 0), Qt::LeftButton, Qt::LeftButton);
    mouse(mw, QEvent::MouseButtonRelease, QPoint(10, 320), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(-3, mw->view().yoff);
    QSignalSpy cs(mw, &JuliaFamilyWidget::cChanged);
    mouse(mw, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    // A right click on Moiree emits no cChanged, since it has no c.
    EXPECT_EQ(0, cs.count());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QSignalSpy mviews(mw, &JuliaFamilyWidget::viewChanged);
    // An unhandled key still emits viewChanged once but leaves yoff at -3.
    QApplication::sendEvent(mw, &other);
    EXPECT_EQ(1, mviews.count());
    EXPECT_EQ(-3, mw->view().yoff);
}

TEST_F(ApollonianMoireeTest, MoireeImagesFollowTheRampAndThePreview)
{
    MoireeDialog dialog(nullptr, distinct(100), nullptr);
    ASSERT_TRUE(dialog.applySettingsText(kindText("Moiree", VIEW_65)));
    layOut(dialog);
    std::unique_ptr<HMImage> image(dialog.generate());
    ASSERT_TRUE(image);
    ASSERT_EQ(HMImage::MODE_CONTINUOUS, image->getMode());
    const float* data = image->getContinuousData();
    // On the centre row, the column a quarter in from the left sits near 60341 and the column a
    // quarter in from the right near 5195, each within 300.
    EXPECT_NEAR(60341, data[32 * 65 + 16], 300);
    EXPECT_NEAR(5195, data[32 * 65 + 48], 300);

    // An offset moves the ramp's centre.
    ASSERT_TRUE(dialog.applySettingsText(kindText("Moiree", "xoff:0.25\n")));
    std::unique_ptr<HMImage> moved(dialog.generate());
    ASSERT_TRUE(moved);
    // Row 16 at the centre column must change by more than 1000 once xoff is 0.25.
    EXPECT_GT(std::abs(moved->getContinuousData()[16 * 65 + 32] - data[16 * 65 + 32]), 1000);

    // Index for index with the preview.
    ASSERT_TRUE(dialog.applySettingsText(
        kindText("Moiree", "xoff:0.1\nyoff:0.05\nzoom:1.5\nxsize:320\nysize:320\nmode:2\n")));
    // The image is 320 by 320, the preview's size, so the framebuffer can be compared with it
    // pixel for pixel.
    const QImage preview = dialog.preview->grabFramebuffer();
    std::unique_ptr<HMImage> indexed(dialog.generate());
    ASSERT_TRUE(indexed);
    EXPECT_EQ(0, differingPixels(preview, *indexed->getQImage()));
    // Row 2 of the mode box gives an RGB image, which must also match the preview.
    dialog.modeCombo->setCurrentIndex(2);
    std::unique_ptr<HMImage> rgb(dialog.generate());
    ASSERT_TRUE(rgb);
    EXPECT_EQ(0, differingPixels(preview, *rgb->getQImage()));
}

TEST_F(ApollonianMoireeTest, ApollonianColorsItselfAndRendersItsColorParameter)
{
    // Zoom 0.8 at the preview's 320 by 320 size, with mode:4 giving a continuous image.
    const QString lines = "iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:0.8\n"
                          "xsize:320\nysize:320\nmode:4\nstretch:0\n";
    ApollonianDialog first(nullptr, distinct(100), nullptr);
    // A second dialog built from a different palette. Its preview must equal the first one's pixel
    // for pixel, because the generator colours itself rather than drawing through the palette.
    ApollonianDialog second(nullptr, distinct(7, 50), nullptr);
    ASSERT_TRUE(first.applySettingsText(kindText("apollonian", lines)));
    ASSERT_TRUE(second.applySettingsText(kindText("apollonian", lines)));
    layOut(first);
    layOut(second);
    ASSERT_EQ(QSize(320, 320), first.preview->size());
    const QImage preview = first.preview->grabFramebuffer();
    EXPECT_EQ(0, differingPixels(preview, second.preview->grabFramebuffer()));

    std::unique_ptr<HMImage> image(first.generate());
    ASSERT_TRUE(image);
    ASSERT_EQ(HMImage::MODE_CONTINUOUS, image->getMode());
    const float* data = image->getContinuousData();
    // Values stay within [0, 65536) and span more than 10000, so the image is not flat.
    const auto [low, high] = std::minmax_element(data, data + 320 * 320);
    EXPECT_GE(*low, 0.0f);
    EXPECT_LT(*high, 65536.0f);
    EXPECT_GT(*high - *low, 10000.0f);

    // Black in the preview (the orbit used every pass) is 0 in the image.
    int black = 0, wrong = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) {
            // Only the colour bytes are compared; the alpha byte is masked off.
            if ((preview.pixel(x, y) & 0xffffff) != 0)
                continue;
            ++black;
            wrong += data[y * 320 + x] != 0.0f;
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(0, wrong);

    // Indexed images spread the value over the palette, not its last entry.
    first.modeCombo->setCurrentIndex(0);
    std::unique_ptr<HMImage> indexed(first.generate());
    ASSERT_TRUE(indexed);
    const QImage* indexes = indexed->getQImage();
    ASSERT_EQ(QImage::Format_Indexed8, indexes->format());
    std::set<int> used;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x)
            used.insert(indexes->pixelIndex(x, y));
    // More than 20 different indices show that the values spread over the palette.
    EXPECT_GT(used.size(), 20u);
}
