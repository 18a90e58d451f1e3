// The gradient and noise generators on Mesa: methods and their shaders,
// presets and settings, navigation, and the images against the preview and
// the shaders' formulas.
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/gradient/GradientWidget.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/img_gen/noise/NoiseWidget.h"
#include "support/GeneratorChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "support/Events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using hmtest::differingPixels;
using hmtest::distinct;
using hmtest::kindText;
using hmtest::layOut;

using hmtest::key;
using hmtest::mouse;
using hmtest::wheel;

using hmtest::barCombo;

// Collects the title of every QGroupBox found under the dialog, in the order findChildren returns
// them. The tests compare only the leading entries with mid(), so boxes that come after them do
// not affect the checks.
QStringList groupTitles(QWidget& dialog)
{
    QStringList titles;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        titles << box->title();
    return titles;
}

// A "Continuous" image's values.
std::vector<float> values(GenImageDialog& dialog)
{
    std::unique_ptr<HMImage> image(dialog.generate());
    // Returns an empty vector when generation fails or the image is not continuous. A later size
    // assertion then catches either case instead of reading float data that is not there.
    if (!image || image->getMode() != HMImage::MODE_CONTINUOUS)
        return {};
    const float* data = image->getContinuousData();
    // Copies width times height floats in row order. The tests index pixels as y * width + x; with
    // 65 x 65, the centre pixel is 32 * 65 + 32.
    return std::vector<float>(data, data + image->getWidth() * image->getHeight());
}

// GL objects of a kind alive in the widget's context.
int liveObjects(GenImageWidget* widget, GLboolean (*isObject)(GLuint))
{
    // The context has to be current because the glIs* queries answer for the current context. Only
    // names 1 to 399 are probed, so a leaked object whose name is 400 or higher is not counted.
    widget->makeCurrent();
    int count = 0;
    for (GLuint id = 1; id < 400; ++id)
        count += isObject(id) == GL_TRUE;
    widget->doneCurrent();
    return count;
}

// Plain functions wrap the two GL queries so that liveObjects can take either one through the same
// function-pointer parameter.
GLboolean isProgram(GLuint id) { return glIsProgram(id); }
GLboolean isTexture(GLuint id) { return glIsTexture(id); }

// Each test gets its own ScriptedPrompts, constructed before the body runs and destroyed after it.
// No test in this file scripts an answer.
class GradientNoiseTest : public ::testing::Test {
protected:
    hmtest::ScriptedPrompts prompts_;
};

} // namespace

// Gradient starts from the controls' own values, while noise starts from its first preset. Both
// dialogs list their six methods in the same order: Worley, Classic and Simplex, each as 2-D then
// 3-D.
TEST_F(GradientNoiseTest, NewDialogsShowTheirMethodsAndStartValues)
{
    GradientDialog gradient(nullptr, distinct(100), nullptr);
    EXPECT_EQ("Gradient images", gradient.windowTitle());
    EXPECT_EQ("Gradient", gradient.getSettingsName());
    // Only the first two titles are compared. The gradient dialog has a method combo but no group
    // titled "Method".
    EXPECT_EQ(QStringList({"offset", "steps:"}), groupTitles(gradient).mid(0, 2));
    EXPECT_FALSE(groupTitles(gradient).contains("Method"));
    EXPECT_EQ(8, barCombo(gradient)->count());
    // The settings text lists the generator keys first (method, the three offsets and the two
    // steps), then the image keys xsize, ysize, mode and stretch.
    EXPECT_EQ("method:0\nxoff:0\nyoff:0\nzoff:0\nxadd:0.1\nyadd:0.1\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        gradient.getSettings());
    // The preview member is typed as the base widget, so the cast is needed to read the
    // generator's own state.
    const auto* gw = static_cast<GradientWidget*>(gradient.preview);
    EXPECT_EQ(0, gw->method());
    EXPECT_EQ(0.1, gw->xAdd());
    EXPECT_EQ(0.1, gw->yAdd());
    // Method 0 is a 2-D entry, so the z offset control starts disabled.
    EXPECT_FALSE(gradient.zoffSpin->isEnabled());
    const QStringList gradientEntries {"Worley Gradient 2D", "Worley Gradient 3D",
        "Classic Gradient 2D", "Classic Gradient 3D", "Simplex Gradient 2D", "Simplex Gradient 3D"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gradientEntries[i], gradient.methodCombo->itemText(i));

    // Noise applies its first preset and keeps the image controls.
    NoiseDialog noise(nullptr, distinct(100), nullptr);
    // The noise start values (method 5 and offsets such as 8.33074) come from its first preset,
    // not from the spin boxes' start values.
    EXPECT_EQ("Noise images", noise.windowTitle());
    EXPECT_EQ("noise", noise.getSettingsName());
    EXPECT_EQ(QStringList({"Method", "Offset", "Steps"}), groupTitles(noise).mid(0, 3));
    EXPECT_EQ("method:5\nxoff:8.33074\nyoff:13.1996\nzoff:-5.8\nxadd:1.3318\nyadd:1.8318\n"
              "xsize:512\nysize:512\nmode:2\nstretch:0\n",
        noise.getSettings());
    EXPECT_EQ("Simplex noise 3D", noise.methodCombo->currentText());
    EXPECT_TRUE(noise.zoffSpin->isEnabled());
    const auto* nw = static_cast<NoiseWidget*>(noise.preview);
    EXPECT_EQ(5, nw->method());
    EXPECT_EQ(8.33074, nw->xoff());
    EXPECT_EQ(1.8318, nw->yAdd());
    const QStringList noiseEntries {"Worley noise 2D", "Worley noise 3D", "Classic noise 2D",
        "Classic noise 3D", "Simplex noise 2D", "Simplex noise 3D"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(noiseEntries[i], noise.methodCombo->itemText(i));

    // "z:" is enabled exactly for the 3-D methods and keeps its value.
    noise.widthSpin->setValue(100);
    // Width is set to 100 just above. Entries 1, 3 and 5 are the 3-D methods, so only they enable
    // z. Disabling z leaves its -5.8 in place.
    for (int i = 0; i < 6; ++i) {
        noise.methodCombo->setCurrentIndex(i);
        EXPECT_EQ(i == 1 || i == 3 || i == 5, noise.zoffSpin->isEnabled()) << i;
        EXPECT_EQ(-5.8, noise.zoffSpin->value());
        gradient.methodCombo->setCurrentIndex(i);
        EXPECT_EQ(i == 1 || i == 3 || i == 5, gradient.zoffSpin->isEnabled()) << i;
    }

    // Every preset exists: CR LF lines, an empty last line, no image keys.
    for (int k = 1; k <= 7; ++k) {
        // Selects presets 1 to 7 in turn. The width stays at 100 after each one, which shows that
        // no preset carries xsize or ysize. After the loop, the state is preset 7's, checked
        // below.
        barCombo(noise)->setCurrentIndex(k);
        EXPECT_EQ(100, noise.widthSpin->value()) << k;
    }
    EXPECT_EQ("Classic noise 3D", noise.methodCombo->currentText());
    EXPECT_EQ(-1.4, nw->zoff());
    EXPECT_EQ(4.77878, nw->yAdd());
}

// Settings texts are applied in full or not at all. The method key is mapped to a shader source
// index through sourceIndex.
TEST_F(GradientNoiseTest, SettingsApplyAllOrNothingAndMethodsStayInTheSources)
{
    GradientDialog gradient(nullptr, distinct(100), nullptr);
    auto* gw = static_cast<GradientWidget*>(gradient.preview);
    ASSERT_TRUE(gradient.applySettingsText(kindText("Gradient", "method:4\nxoff:0.25\n")));
    EXPECT_EQ(4, gradient.methodCombo->currentIndex());
    EXPECT_EQ(4, gw->method());
    // Only methods 4 and 5 map to sources 1 and 2 here. Method 3, and the out-of-range 9 and -1,
    // all fall back to source 0.
    EXPECT_EQ(1, gw->sourceIndex(4)); // "gradient_linear"
    EXPECT_EQ(0, gw->sourceIndex(3));
    EXPECT_EQ(2, gw->sourceIndex(5));
    EXPECT_EQ(0, gw->sourceIndex(9));
    EXPECT_EQ(0, gw->sourceIndex(-1));
    EXPECT_EQ(0.25, gw->xoff());
    // Out-of-range method numbers are still accepted: applySettingsText returns true. Both the
    // combo and the widget go to method 0. The combo is set to 3 first so that this reset can be
    // seen.
    for (const char* text : {"method:9\n", "method:-1\n"}) {
        gradient.methodCombo->setCurrentIndex(3);
        ASSERT_TRUE(gradient.applySettingsText(kindText("Gradient", text)));
        EXPECT_EQ(0, gradient.methodCombo->currentIndex()) << text;
        EXPECT_EQ(0, gw->method()) << text;
    }

    // Keys of other generators are skipped; a value that does not parse
    // after valid image keys changes nothing.
    const QString before = gradient.getSettings();
    // "iterations" is not a gradient key, so its unparsable value is never read and the text
    // succeeds without changing anything.
    EXPECT_TRUE(gradient.applySettingsText(kindText("Gradient", "iterations:x\n")));
    EXPECT_EQ(before, gradient.getSettings());
    // The image keys come before the bad yadd and are valid, yet they are not applied either. A
    // non-integer method such as 1.5 is also rejected. Both results leave the settings text equal
    // to the snapshot.
    EXPECT_FALSE(gradient.applySettingsText(
        kindText("Gradient", "xsize:100\nysize:200\nmode:4\nmethod:2\nyadd:abc\n")));
    EXPECT_FALSE(gradient.applySettingsText(kindText("Gradient", "method:1.5\n")));
    EXPECT_EQ(before, gradient.getSettings());

    // Values beyond the ranges are held to them.
    NoiseDialog noise(nullptr, distinct(100), nullptr);
    // Clamping traced: xoff 1e9 becomes 100, a NaN yoff becomes the lower bound -100, xadd 0
    // becomes 0.1, and yadd 500 becomes 100.
    ASSERT_TRUE(noise.applySettingsText(
        kindText("noise", "method:4\nxoff:1e9\nyoff:nan\nxadd:0\nyadd:500\n")));
    auto* nw = static_cast<NoiseWidget*>(noise.preview);
    EXPECT_EQ(4, nw->method());
    // Unlike the gradient, noise method 4 maps to its own source 4.
    EXPECT_EQ(4, nw->sourceIndex(4)); // "noise2D"
    EXPECT_EQ(100, nw->xoff());
    EXPECT_EQ(-100, nw->yoff());
    EXPECT_EQ(0.1, nw->xAdd());
    EXPECT_EQ(100, nw->yAdd());
}

TEST_F(GradientNoiseTest, NavigationEchoesThroughTheSpinBoxes)
{
    NoiseDialog noise(nullptr, distinct(100), nullptr);
    // Zero offsets and steps of 2.5 and 3 make each expected move a round number.
    ASSERT_TRUE(noise.applySettingsText(
        kindText("noise", "method:0\nxoff:0\nyoff:0\nzoff:0\nxadd:2.5\nyadd:3\n")));
    layOut(noise);
    auto* nw = static_cast<NoiseWidget*>(noise.preview);
    ASSERT_EQ(QSize(320, 320), nw->size());

    // A drag by the full width to the right lowers the x offset by the x step.
    mouse(nw, QEvent::MouseButtonPress, QPoint(0, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(nw, QEvent::MouseMove, QPoint(160, 50), Qt::NoButton, Qt::LeftButton);
    mouse(nw, QEvent::MouseButtonRelease, QPoint(320, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(-2.5, noise.xoffSpin->value());
    EXPECT_EQ(-2.5, nw->xoff());
    EXPECT_EQ(0, nw->yoff());
    // Down by the full height raises the y offset by the y step.
    mouse(nw, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton);
    // A press at y 0 and a release at y 320 is one full height, so yoff becomes 0 + 3 = 3.
    mouse(nw, QEvent::MouseButtonRelease, QPoint(0, 320), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(3, nw->yoff());

    // Sub-notch wheel events change nothing; whole notches scale both steps.
    QSignalSpy steps(nw, &FieldGenWidget::stepsChanged);
    wheel(nw, QPoint(0, 7));
    wheel(nw, QPoint(0, -7));
    EXPECT_EQ(0, steps.count());
    EXPECT_EQ(2.5, nw->xAdd());
    wheel(nw, QPoint(0, 120));
    EXPECT_EQ(3, nw->xAdd());
    EXPECT_EQ(3.6, nw->yAdd());
    noise.xaddSpin->setValue(0.5);
    noise.yaddSpin->setValue(0.5);
    // Going down a notch from 0.5 gives 0.5 / 1.2 ≈ 0.417, which is then raised to the wheel's
    // floor.
    wheel(nw, QPoint(0, -120));
    EXPECT_EQ(1, nw->xAdd()); // the wheel's floor is 1
    EXPECT_EQ(1, nw->yAdd());

    // Right drag: left lowers the x step by 4 per width, down raises y.
    mouse(nw, QEvent::MouseButtonPress, QPoint(160, 0), Qt::RightButton, Qt::RightButton);
    // From (160, 0) to (80, 80) the pointer moves 80 px left and 80 px down, a quarter of 320 each
    // way. xadd becomes 1 + 4 * 0.25 = 2, and yadd also goes from 1 to 2.
    mouse(nw, QEvent::MouseButtonRelease, QPoint(80, 80), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(2, nw->xAdd());
    EXPECT_EQ(2, nw->yAdd());

    // Keys: any key brings the offsets to +-10, also one that moves nothing.
    noise.xoffSpin->setValue(50);
    key(nw, Qt::Key_A);
    EXPECT_EQ(10, nw->xoff());
    key(nw, Qt::Key_Right);
    EXPECT_EQ(10, nw->xoff());
    key(nw, Qt::Key_Down);
    EXPECT_EQ(2.9, nw->yoff());

    // The gradient follows the mouse the other way round.
    GradientDialog gradient(nullptr, distinct(100), nullptr);
    // With xadd 1.5, a full-width drag to the right raises the gradient's xoff to 1.5, where noise
    // would lower it.
    layOut(gradient);
    auto* gw = static_cast<GradientWidget*>(gradient.preview);
    gradient.xaddSpin->setValue(1.5);
    mouse(gw, QEvent::MouseButtonPress, QPoint(0, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(gw, QEvent::MouseButtonRelease, QPoint(320, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(1.5, gw->xoff());
    EXPECT_EQ(1.5, gradient.xoffSpin->value());
}

// The odd size of 65 gives an exact centre pixel at index 32. Texts that carry only a method key
// keep the earlier 65 x 65 continuous image keys, which the size assertions confirm.
TEST_F(GradientNoiseTest, GradientImagesFollowTheRamps)
{
    GradientDialog dialog(nullptr, distinct(100), nullptr);
    const QString image = "xsize:65\nysize:65\nmode:4\nstretch:0\n";
    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:0\n" + image)));
    layOut(dialog);
    const std::vector<float> radial = values(dialog);
    ASSERT_EQ(65u * 65u, radial.size());
    // The radial method peaks near the top of the 0 to 65536 range at the centre, is about 1008 at
    // the middle of the left edge, and is 0 in the corner.
    EXPECT_GE(radial[32 * 65 + 32], 65000);
    EXPECT_NEAR(1008, radial[32 * 65 + 0], 300);
    EXPECT_EQ(0, radial[0]);
    EXPECT_GE(*std::min_element(radial.begin(), radial.end()), 0);

    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:1\n")));
    const std::vector<float> linear = values(dialog);
    ASSERT_EQ(65u * 65u, linear.size());
    EXPECT_NEAR(19909, linear[0], 300);
    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:2\n")));
    // Method 2 gives the same image as method 1. Method 3 repeats the radial image (source 0) and
    // method 4 the linear one (source 1), matching the sourceIndex values checked earlier.
    EXPECT_EQ(linear, values(dialog));
    // The methods without a shader of their own draw the sources in turn.
    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:4\n")));
    EXPECT_EQ(linear, values(dialog));
    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:3\n")));
    EXPECT_EQ(radial, values(dialog));

    // A y offset of 0.25 moves the peak a quarter height up.
    ASSERT_TRUE(dialog.applySettingsText(kindText("Gradient", "method:0\nyoff:0.25\n")));
    // A quarter of 65 rows is 16.25, so the peak moves from row 32 to about 15.75. Either row 15
    // or row 16 is accepted.
    const std::vector<float> moved = values(dialog);
    ASSERT_EQ(65u * 65u, moved.size());
    const auto peak = std::max_element(moved.begin(), moved.end()) - moved.begin();
    EXPECT_TRUE(peak / 65 == 15 || peak / 65 == 16) << peak / 65;
}

// For each method, the text sets all the offsets, so the zoff of 1.9 from the previous round is
// reset to 0.4. Each image must stay within 0 to 65536, span more than 10000, and come out the
// same when generated twice.
TEST_F(GradientNoiseTest, NoiseImagesOfEveryMethod)
{
    NoiseDialog dialog(nullptr, distinct(100), nullptr);
    layOut(dialog);
    for (int method = 0; method < 6; ++method) {
        const QString lines = QString("method:%1\nxoff:3.3\nyoff:-1.7\nzoff:0.4\nxadd:4\n"
                                      "yadd:3\nxsize:96\nysize:64\nmode:4\n")
                                  .arg(method);
        ASSERT_TRUE(dialog.applySettingsText(kindText("noise", lines)));
        const std::vector<float> image = values(dialog);
        ASSERT_EQ(96u * 64u, image.size()) << method;
        const auto [low, high] = std::minmax_element(image.begin(), image.end());
        EXPECT_GE(*low, 0) << method;
        EXPECT_LE(*high, 65536) << method;
        EXPECT_GT(*high - *low, 10000) << method;
        EXPECT_EQ(image, values(dialog)) << method;
        ASSERT_TRUE(dialog.applySettingsText(kindText("noise", "zoff:1.9\n")));
        const bool threeD = method == 1 || method == 3 || method == 5;
        // Only methods 1, 3 and 5 read z, so only their images change when zoff changes from 0.4
        // to 1.9.
        EXPECT_EQ(threeD, image != values(dialog)) << method;
    }

    // Classic noise is 0 on the lattice points.
    ASSERT_TRUE(dialog.applySettingsText(kindText("noise",
        "method:2\nxoff:-0.5\nyoff:-0.5\nxadd:64\nyadd:64\nxsize:64\nysize:64\nmode:4\n")));
    // A step of 64 over 64 pixels gives one lattice unit per pixel, and the -0.5 offsets put the
    // samples on lattice points. A noise value of 0 is expected to encode near 32768, the middle
    // of the range.
    const std::vector<float> lattice = values(dialog);
    ASSERT_EQ(64u * 64u, lattice.size());
    for (float v : lattice)
        ASSERT_NEAR(32768, v, 300);
}

TEST_F(GradientNoiseTest, ImagesShowThePreviewEntryForEntry)
{
    GradientDialog gradient(nullptr, distinct(100), nullptr);
    NoiseDialog noise(nullptr, distinct(100), nullptr);
    layOut(gradient);
    layOut(noise);
    for (FieldGenDialog* dialog :
        {static_cast<FieldGenDialog*>(&gradient), static_cast<FieldGenDialog*>(&noise)}) {
        // The 320 x 320 image size equals the preview size, so the two can be compared pixel for
        // pixel. Gradient checks methods 0 to 2 only, noise all six.
        ASSERT_EQ(QSize(320, 320), dialog->preview->size());
        for (int method = 0; method < (dialog == &gradient ? 3 : 6); ++method) {
            ASSERT_TRUE(dialog->applySettingsText(kindText(dialog->getSettingsName(),
                // The linear ramps go below 0 at this offset: the palette repeats.
                QString("method:%1\nxoff:0.8\nyoff:0.1\nzoff:0.5\nxadd:5\nyadd:4\n"
                        "xsize:320\nysize:320\nmode:2\n")
                    .arg(method))));
            const QImage preview = dialog->preview->grabFramebuffer();
            // Combo index 0 selects indexed output and index 2 selects RGB. Each generated image
            // must match the same grabbed preview.
            dialog->modeCombo->setCurrentIndex(0);
            std::unique_ptr<HMImage> indexed(dialog->generate());
            ASSERT_TRUE(indexed);
            EXPECT_EQ(0, differingPixels(preview, *indexed->getQImage()))
                << dialog->getSettingsName().toStdString() << method;
            dialog->modeCombo->setCurrentIndex(2);
            std::unique_ptr<HMImage> rgb(dialog->generate());
            ASSERT_TRUE(rgb);
            EXPECT_EQ(0, differingPixels(preview, *rgb->getQImage()))
                << dialog->getSettingsName().toStdString() << method;
        }
    }
}

// After the first frame, the test counts the programs and textures alive. It then switches through
// all six methods twice, forcing a frame after each switch. If the counts are unchanged, each
// switch freed what the previous method had created.
TEST_F(GradientNoiseTest, MethodSwitchesFreeThePreviousProgramAndTexture)
{
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<FieldGenDialog> dialog;
        if (which == 0)
            dialog.reset(new GradientDialog(nullptr, distinct(100), nullptr));
        else
            dialog.reset(new NoiseDialog(nullptr, distinct(100), nullptr));
        // A shown dialog whose layout fixes no size (the test platform warns
        // about fixed-size windows).
        dialog->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        dialog->show();
        // Events are processed and a frame is grabbed so that the first method's program exists
        // before the baseline counts are taken.
        QApplication::processEvents();
        GenImageWidget* widget = dialog->preview;
        widget->grabFramebuffer();
        const int programs = liveObjects(widget, &isProgram);
        const int textures = liveObjects(widget, &isTexture);
        EXPECT_GE(programs, 1);

        // Shader errors would only be printed to stdout, so it is captured while switching and
        // searched for the "ERROR::SHADER::" prefix.
        testing::internal::CaptureStdout();
        for (int round = 0; round < 2; ++round)
            for (int method = 0; method < 6; ++method) {
                dialog->methodCombo->setCurrentIndex(method);
                QApplication::processEvents();
                widget->grabFramebuffer();
            }
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string::npos, output.find("ERROR::SHADER::")) << output;
        EXPECT_EQ(programs, liveObjects(widget, &isProgram));
        EXPECT_EQ(textures, liveObjects(widget, &isTexture));
        dialog->hide();
    }
}
