// The Julia family's dialogs on Mesa: presets and settings texts, the echo
// between preview and spin boxes, and images that match the preview and a
// processor evaluation.
#include "huemill/img_gen/ifs/IFSDialog.h"
#include "huemill/img_gen/ifs/IFSWidget.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/julia/JuliaWidget.h"
#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"
#include "huemill/img_gen/mandelbrot/MandelbrotWidget.h"
#include "huemill/img_gen/plasma/PlasmaDialog.h"
#include "huemill/img_gen/plasma/PlasmaWidget.h"
#include "support/GeneratorChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "support/Events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

using hmtest::differingPixels;
using hmtest::distinct;
using hmtest::kindText;
using hmtest::layOut;

using hmtest::mouse;
using hmtest::wheel;

using hmtest::barCombo;

// The value the shaders compute for a pixel, as the render encodes it.
uint32_t encoded(float value) { return static_cast<uint32_t>(std::floor(value * 65536.0f)); }

// Maps texture coordinates to z with x in [-1.5, 1.5] and y in [-1, 1], the zoom-1 view the test
// uses. It iterates z² + c and tests the new value against |z|² > 4 before keeping it. Points that
// never escape give 0. Otherwise the result is the fractional part of i / norm; for example, i =
// 250 and norm = 100 give 0.5.
float juliaValue(float tx, float ty, float cr, float ci, int iter, float norm)
{
    float zx = 3.0f * (tx - 0.5f), zy = 2.0f * (ty - 0.5f);
    int i = 0;
    for (; i < iter; ++i) {
        const float x = zx * zx - zy * zy + cr;
        const float y = 2.0f * zx * zy + ci;
        if (x * x + y * y > 4.0f)
            break;
        zx = x;
        zy = y;
    }
    if (i == iter)
        return 0;
    const float q = static_cast<float>(i) / norm;
    return q - std::floor(q);
}

// Each of the four sines lies in [-1, 1], so w lies in [-4, 4] and (w + 4) / 8 lies in [0, 1].
// Scaled by iter / norm and wrapped, this gives 0.3 at w = -1.6 when iter equals norm. The sum is
// computed in double precision, and the test allows plasma a tolerance of 300.
float plasmaValue(float tx, float ty, float cr, float ci, int iter, float norm)
{
    const double px = 3.0 * (tx - 0.5), py = 2.0 * (ty - 0.5);
    const double w = std::sin(3 * px) + std::sin(3 * py) + std::sin(2 * (px + py))
        + std::sin(4 * std::hypot(px - cr, py - ci));
    const double q = (w + 4) / 8 * iter / norm;
    return static_cast<float>(q - std::floor(q));
}

// Every box a test does not script fails it, and none waits for a user.
class JuliaDialogTest : public ::testing::Test {
protected:
    hmtest::ScriptedPrompts prompts_;
};

} // namespace

// The Julia dialog starts on bar entry 1, its first preset. Indexed mode keeps stretch disabled.
// IFS shares the title "Julia fractals", so the class names are what tell the two dialogs apart.
TEST_F(JuliaDialogTest, NewDialogsApplyTheirFirstPresetOrStartValues)
{
    JuliaDialog julia(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Julia fractals", julia.windowTitle());
    EXPECT_EQ("julia", julia.getSettingsName());
    EXPECT_EQ("iterations:5000\nnorm:100\nxoff:0\nyoff:0\nzoom:0.9\nc_r:-0.225\nc_i:0.68125\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        julia.getSettings());
    const auto* widget = static_cast<JuliaWidget*>(julia.preview);
    EXPECT_EQ(-0.225, widget->view().cr);
    EXPECT_EQ(0.68125, widget->view().ci);
    EXPECT_EQ(0.9, widget->view().zoom);
    EXPECT_EQ(5000, widget->iterations());
    EXPECT_EQ(100.0f, widget->norm());
    EXPECT_EQ("Indexed", julia.modeCombo->currentText());
    EXPECT_FALSE(julia.stretchBox->isEnabled());
    EXPECT_FALSE(julia.stretchBox->isChecked());
    EXPECT_EQ(13, barCombo(julia)->count());
    EXPECT_EQ(1, barCombo(julia)->currentIndex());

    MandelbrotDialog mandelbrot(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Mandelbrot fractals", mandelbrot.windowTitle());
    EXPECT_EQ("iterations:1000\nnorm:500\nxoff:0.94754\nyoff:0\nzoom:1000\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        mandelbrot.getSettings());
    EXPECT_EQ(8, barCombo(mandelbrot)->count());

    // Entries without preset texts apply nothing: the controls' start values.
    const QString start = "iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\nc_r:0\nc_i:0\n"
                          "xsize:512\nysize:512\nmode:2\nstretch:0\n";
    IFSDialog ifs(nullptr, distinct(100), nullptr);
    // IFS and plasma keep the controls' start values, including c of 0 and 100 iterations.
    EXPECT_EQ("Julia fractals", ifs.windowTitle());
    EXPECT_EQ("ifs", ifs.getSettingsName());
    EXPECT_EQ(start, ifs.getSettings());
    EXPECT_EQ(12, barCombo(ifs)->count());
    EXPECT_STREQ("IFSDialog", ifs.metaObject()->className());
    EXPECT_STREQ("IFSWidget", ifs.preview->metaObject()->className());
    PlasmaDialog plasma(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Plasma images", plasma.windowTitle());
    EXPECT_EQ("plasma", plasma.getSettingsName());
    EXPECT_EQ(start, plasma.getSettings());
    EXPECT_EQ(12, barCombo(plasma)->count());
    EXPECT_EQ(0, static_cast<PlasmaWidget*>(plasma.preview)->view().cr);
    EXPECT_EQ(100, static_cast<PlasmaWidget*>(plasma.preview)->iterations());
}

TEST_F(JuliaDialogTest, SettingsTextsApplyAllOrNothing)
{
    JuliaDialog dialog(nullptr, distinct(100), nullptr);
    const QString before = dialog.getSettings();

    // A value that does not parse, after valid image keys, changes nothing.
    EXPECT_FALSE(dialog.applySettingsText(
        kindText("julia", "xsize:100\nysize:200\nmode:4\nstretch:1\niterations:abc\n")));
    // A bad image value fails the text just as a bad generator value does. A text of another kind
    // ("mandelbrot") is rejected as a whole.
    EXPECT_FALSE(dialog.applySettingsText(kindText("julia", "iterations:100\nxsize:abc\n")));
    EXPECT_FALSE(dialog.applySettingsText(kindText("julia", "c_r:0.5\nzoom:big\n")));
    EXPECT_FALSE(dialog.applySettingsText(kindText("mandelbrot", "iterations:100\n")));
    EXPECT_EQ(before, dialog.getSettings());

    // Mode numbers that name no mode leave the combo box alone.
    EXPECT_TRUE(dialog.applySettingsText(kindText("julia", "mode:4\n")));
    // In settings texts, mode 4 names Continuous, while 3 and 0 name no mode and leave the combo
    // on Continuous. Continuous enables stretch.
    EXPECT_EQ("Continuous", dialog.modeCombo->currentText());
    EXPECT_TRUE(dialog.applySettingsText(kindText("julia", "mode:3\n")));
    EXPECT_TRUE(dialog.applySettingsText(kindText("julia", "mode:0\n")));
    EXPECT_EQ("Continuous", dialog.modeCombo->currentText());
    EXPECT_TRUE(dialog.stretchBox->isEnabled());

    // Values beyond the ranges are held to them; unknown keys are skipped.
    EXPECT_TRUE(dialog.applySettingsText(
        kindText("julia", "xsize:20000\nysize:3\nzoom:1e9\nc_i:-1\nxoff:nan\nfoo:bar\n")));
    // Clamping traced: xsize 20000 becomes 10000, ysize 3 becomes 8, zoom 1e9 becomes 100000, c_i
    // -1 becomes 0, and a NaN xoff becomes -4. The unknown key foo is skipped.
    EXPECT_EQ(10000, dialog.widthSpin->value());
    EXPECT_EQ(8, dialog.heightSpin->value());
    const auto* widget = static_cast<JuliaWidget*>(dialog.preview);
    EXPECT_EQ(100000, widget->view().zoom);
    EXPECT_EQ(0, widget->view().ci);
    EXPECT_EQ(-4, widget->view().xoff);

    // The twelfth preset (CR LF lines) sets the size; the others keep it.
    QFile preset(":res/presets/preset_julia12.txt");
    ASSERT_TRUE(preset.open(QIODevice::ReadOnly));
    EXPECT_TRUE(preset.readAll().endsWith("ysize:1024\r\n\r\n"));
    preset.close();
    // Only preset 12 carries the size keys, so the 1024 x 1024 it sets survives the later switch
    // to preset 5.
    barCombo(dialog)->setCurrentIndex(12);
    EXPECT_EQ(1024, dialog.widthSpin->value());
    EXPECT_EQ(1024, dialog.heightSpin->value());
    EXPECT_EQ(-1.275, widget->view().cr);
    barCombo(dialog)->setCurrentIndex(5);
    EXPECT_EQ(1024, dialog.widthSpin->value());
    EXPECT_EQ(6.69, widget->view().zoom);

    // Stretch keeps its tick while disabled, and the text says so.
    dialog.modeCombo->setCurrentIndex(1);
    dialog.stretchBox->setChecked(true);
    dialog.modeCombo->setCurrentIndex(0);
    EXPECT_FALSE(dialog.stretchBox->isEnabled());
    EXPECT_TRUE(dialog.getSettings().endsWith("mode:2\nstretch:1\n"));

    // Image controls do not mark the settings modified; generator controls do.
    EXPECT_EQ(5, barCombo(dialog)->currentIndex());
    dialog.widthSpin->setValue(300);
    EXPECT_EQ(5, barCombo(dialog)->currentIndex());
    dialog.iterationsSpin->setValue(200);
    // A generator control moves the bar to entry 0, marking the settings as changed. The widget
    // takes the new iteration count at once.
    EXPECT_EQ(0, barCombo(dialog)->currentIndex());
    EXPECT_EQ(200, widget->iterations());

    // Reset applies the first entry.
    dialog.reset();
    // Reset applies entry 1: 5000 iterations and c_r -0.225.
    EXPECT_EQ(5000, widget->iterations());
    EXPECT_EQ(-0.225, dialog.realSpin->value());
}

TEST_F(JuliaDialogTest, WheelMouseAndKeysEchoThroughTheSpinBoxes)
{
    JuliaDialog dialog(nullptr, distinct(100), nullptr);
    dialog.applySettingsText(kindText("julia", "iterations:50\nnorm:50\nxoff:0\nyoff:0\nzoom:1\n"));
    layOut(dialog);
    auto* widget = static_cast<JuliaWidget*>(dialog.preview);
    ASSERT_EQ(QSize(320, 320), widget->size());
    QSignalSpy views(widget, &JuliaFamilyWidget::viewChanged);

    // Seven vertical deltas of 15 add up to 105, short of a notch, and the horizontal 120 is
    // ignored. The eighth 15 completes 120, giving one viewChanged and a zoom of 1 * 1.2.
    for (int i = 0; i < 7; ++i)
        wheel(widget, QPoint(0, 15));
    wheel(widget, QPoint(120, 0)); // horizontal
    EXPECT_EQ(0, views.count());
    EXPECT_EQ(1, dialog.zoomSpin->value());
    wheel(widget, QPoint(0, 15));
    EXPECT_EQ(1, views.count());
    EXPECT_DOUBLE_EQ(1.2, dialog.zoomSpin->value());
    wheel(widget, QPoint(0, 120));
    wheel(widget, QPoint(0, 120));
    EXPECT_DOUBLE_EQ(1.73, dialog.zoomSpin->value()); // 1.728 at two decimals
    // The widget holds 1.73, not 1.728, because its zoom is echoed back from the two-decimal spin
    // box.
    EXPECT_DOUBLE_EQ(1.73, widget->view().zoom);
    wheel(widget, QPoint(0, 60));
    wheel(widget, QPoint(0, -120));
    EXPECT_DOUBLE_EQ(1.44, dialog.zoomSpin->value()); // 1.73 / 1.2 = 1.4417
    // View changes counted: one from the summed small deltas, two from the up notches, and one
    // from the down notch.
    EXPECT_EQ(4, views.count());

    mouse(widget, QEvent::MouseButtonPress, QPoint(0, 0), Qt::RightButton, Qt::RightButton);
    // A press alone sets c, with no release needed: (0, 0) gives c = (2, 2), and the centre (160,
    // 160) gives (0, 1).
    EXPECT_EQ(2, dialog.realSpin->value());
    EXPECT_EQ(2, dialog.imagSpin->value());
    mouse(widget, QEvent::MouseButtonPress, QPoint(160, 160), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(0, dialog.realSpin->value());
    EXPECT_EQ(1, dialog.imagSpin->value());
    EXPECT_EQ(1, widget->view().ci);

    // A drag by a whole width at zoom 1 moves the x offset by 3.
    dialog.zoomSpin->setValue(1);
    // At zoom 1, a full 320 px drag to the right raises xoff by 3, the width of the view in
    // juliaValue.
    mouse(widget, QEvent::MouseButtonPress, QPoint(0, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseMove, QPoint(320, 100), Qt::NoButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, QPoint(320, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(3, dialog.xoffSpin->value());
    EXPECT_EQ(3, widget->view().xoff);

    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(widget, &plus);
    // The Plus key zooms by 1.2, from 1 to 1.2. The Left key then moves xoff from 3 to 2.9.
    EXPECT_DOUBLE_EQ(1.2, dialog.zoomSpin->value());
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(widget, &left);
    EXPECT_DOUBLE_EQ(2.9, dialog.xoffSpin->value());

    // The Mandelbrot preview has no c: the right button does nothing.
    MandelbrotDialog mandelbrot(nullptr, distinct(100), nullptr);
    layOut(mandelbrot);
    QSignalSpy cs(mandelbrot.widget(), &JuliaFamilyWidget::cChanged);
    mouse(mandelbrot.preview, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton,
        Qt::RightButton);
    EXPECT_EQ(0, cs.count());
    // Mandelbrot has no c spin boxes, and a right press emits no cChanged.
    EXPECT_EQ(nullptr, mandelbrot.realSpin);
}

TEST_F(JuliaDialogTest, ImagesShowThePreviewEntryForEntry)
{
    JuliaDialog dialog(nullptr, distinct(100), nullptr);
    ASSERT_TRUE(dialog.applySettingsText(kindText("julia",
        "iterations:1000\nnorm:100\nxoff:0\nyoff:0\nzoom:0.9\nc_r:-0.225\nc_i:0.68125\n"
        "xsize:320\nysize:320\nmode:2\n")));
    layOut(dialog);
    ASSERT_EQ(QSize(320, 320), dialog.preview->size());
    const QImage preview = dialog.preview->grabFramebuffer();
    // More than 50 colours shows that the preview is not flat, so a zero-difference comparison
    // below means something.
    EXPECT_GT(preview.convertToFormat(QImage::Format_Indexed8).colorCount(), 50);

    std::unique_ptr<HMImage> indexed(dialog.generate());
    ASSERT_TRUE(indexed);
    EXPECT_EQ(HMImage::MODE_INDEXED_8BIT, indexed->getMode());
    EXPECT_EQ(0, differingPixels(preview, *indexed->getQImage()));

    dialog.modeCombo->setCurrentIndex(2);
    std::unique_ptr<HMImage> rgb(dialog.generate());
    ASSERT_TRUE(rgb);
    EXPECT_EQ(HMImage::MODE_RGB, rgb->getMode());
    EXPECT_EQ(0, differingPixels(preview, *rgb->getQImage()));

    // The preview draws on after the renders.
    dialog.preview->update();
    // Redrawing the preview after both renders gives the same picture, so generating leaves the
    // preview's drawing intact.
    EXPECT_EQ(0, differingPixels(preview, dialog.preview->grabFramebuffer()));

    // The same picture from the IFS dialog at the same values.
    IFSDialog ifs(nullptr, distinct(100), nullptr);
    JuliaDialog julia(nullptr, distinct(100), nullptr);
    // The IFS start settings are applied to a Julia dialog, so both previews draw the same values.
    ASSERT_TRUE(julia.applySettingsText(kindText("julia", ifs.getSettings())));
    layOut(ifs);
    layOut(julia);
    EXPECT_EQ(0, differingPixels(julia.preview->grabFramebuffer(), ifs.preview->grabFramebuffer()));
}

// Pixel centres are mapped to (x + 0.5) / 65. Rows are flipped with 64 - y because row 0 is the
// image's top. At least 65 * 65 * 99 / 100 = 4182 of the 4225 pixels must match within the
// tolerance.
TEST_F(JuliaDialogTest, ContinuousImagesMatchTheProcessor)
{
    struct Case {
        const char* name;
        float (*value)(float, float, float, float, int, float);
        uint32_t tolerance;
    };
    const Case cases[] = {{"julia", &juliaValue, 0}, {"plasma", &plasmaValue, 300}};
    for (const Case& c : cases) {
        std::unique_ptr<GenImageDialog> dialog;
        if (QString(c.name) == "julia")
            dialog.reset(new JuliaDialog(nullptr, distinct(100), nullptr));
        else
            dialog.reset(new PlasmaDialog(nullptr, distinct(100), nullptr));
        ASSERT_TRUE(dialog->applySettingsText(kindText(c.name,
            "iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\nc_r:0\nc_i:0\n"
            "xsize:65\nysize:65\nmode:4\nstretch:0\n")));
        layOut(*dialog);
        std::unique_ptr<HMImage> image(dialog->generate());
        ASSERT_TRUE(image);
        ASSERT_EQ(HMImage::MODE_CONTINUOUS, image->getMode());
        const float* data = image->getContinuousData();
        int equal = 0;
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                const float tx = (x + 0.5f) / 65, ty = (64 - y + 0.5f) / 65;
                // encoded floors value * 65536, so for example 0.5 gives 32768. The shader's
                // result for c = 0, 100 iterations and norm 100 is compared against this.
                const int64_t expected = encoded(c.value(tx, ty, 0, 0, 100, 100));
                const int64_t got = static_cast<int64_t>(data[y * 65 + x]);
                equal += std::llabs(expected - got) <= c.tolerance;
            }
        EXPECT_GE(equal, 65 * 65 * 99 / 100) << c.name;
    }
}

TEST_F(JuliaDialogTest, MandelbrotCenterAndRenderErrors)
{
    MandelbrotDialog mandelbrot(nullptr, distinct(100), nullptr);
    ASSERT_TRUE(mandelbrot.applySettingsText(kindText("mandelbrot",
        "iterations:100\nnorm:100\nxoff:0\nyoff:0\nzoom:1\nxsize:65\nysize:65\nmode:4\n")));
    layOut(mandelbrot);
    // At zoom 1 with zero offsets, the centre pixel and the right-edge pixel (column 64) sample
    // the two c values named below.
    std::unique_ptr<HMImage> image(mandelbrot.generate());
    ASSERT_TRUE(image);
    const float* data = image->getContinuousData();
    EXPECT_EQ(0.0f, data[32 * 65 + 32]); // c = -0.5 stays bounded
    EXPECT_NE(0.0f, data[32 * 65 + 64]); // c = 1 escapes

    // Twice the same image.
    std::unique_ptr<HMImage> again(mandelbrot.generate());
    ASSERT_TRUE(again);
    // Two renders with unchanged settings must produce identical floats.
    EXPECT_TRUE(std::equal(data, data + 65 * 65, again->getContinuousData()));

    // A size beyond the driver's: a box through the prompts, and no image.
    prompts_.answer(hmtest::ScriptedPrompts::button(hmtest::PromptKind::Critical, QMessageBox::Ok));
    GLint limit = 0;
    mandelbrot.preview->makeCurrent();
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    mandelbrot.preview->doneCurrent();
    // The maximum is raised first because QSpinBox::setValue clamps to the spin box's range.
    mandelbrot.widthSpin->setMaximum(limit + 100);
    mandelbrot.widthSpin->setValue(limit + 100);
    EXPECT_EQ(nullptr, mandelbrot.generate());
    // A failed render returns no image and raises exactly one prompt. Its text names the requested
    // width, the height of 65 and the driver limit.
    ASSERT_EQ(1u, prompts_.prompts.size());
    EXPECT_EQ(hmtest::PromptKind::Critical, prompts_.prompts[0].kind);
    EXPECT_EQ("Render error", prompts_.prompts[0].title);
    EXPECT_EQ(QString("The image of %1 x 65 pixels could not be rendered.\n"
                      "The graphics driver renders at most %2 pixels in each direction.")
                  .arg(limit + 100)
                  .arg(limit),
        prompts_.prompts[0].text);

    // The next render works again.
    mandelbrot.widthSpin->setValue(65);
    // With the width back at 65, generation succeeds, so the failed render left nothing broken
    // behind.
    std::unique_ptr<HMImage> after(mandelbrot.generate());
    EXPECT_TRUE(after);
}
