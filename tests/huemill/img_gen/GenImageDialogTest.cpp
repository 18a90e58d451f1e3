// The frame's render on Mesa as the generator dialogs run it: drawn in bands
// of rows, which give the image of a single pass byte for byte, with a
// progress whose Cancel ends the render and changes nothing.
#include "huemill/img_gen/GenImageDialog.h"
#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/ifs/IFSDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/img_gen/plasma/PlasmaDialog.h"
#include "support/GeneratorChecks.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QSpinBox>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using hmtest::distinct;

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// The pixel data of an image as bytes, whatever its mode.
std::vector<unsigned char> pixelBytes(const HMImage& image)
{
    // Converts to size_t before multiplying, so a large width times height does not overflow int.
    const size_t pixels = static_cast<size_t>(image.getWidth()) * image.getHeight();
    const unsigned char* data = nullptr;
    size_t size = 0;
    switch (image.getMode()) {
    case HMImage::MODE_INDEXED_8BIT:
    case HMImage::MODE_RGB:
        // 8-bit indexed and RGB images live in the QImage, so its whole byte buffer is compared,
        // row padding included.
        data = image.getQImage()->constBits();
        size = static_cast<size_t>(image.getQImage()->sizeInBytes());
        break;
    // 32-bit index data holds four bytes per pixel.
    case HMImage::MODE_INDEXED_32BIT:
        data = reinterpret_cast<const unsigned char*>(image.getIndexData());
        size = pixels * 4;
        break;
    // Every other mode is read as continuous float data, four bytes per pixel.
    default:
        data = reinterpret_cast<const unsigned char*>(image.getContinuousData());
        size = pixels * 4;
        break;
    }
    return std::vector<unsigned char>(data, data + size);
}

// A generator under test: a label for failure messages, a factory taking the palette, and an
// optional settings text.
struct Generator {
    const char* name;
    std::function<std::unique_ptr<GenImageDialog>(const Palette<unsigned int>&)> make;
    QString settings; // "" keeps the dialog's start values
};

// Lets make<JuliaDialog> and the other dialog types fill the same factory field.
template <typename D> std::unique_ptr<GenImageDialog> make(const Palette<unsigned int>& palette)
{
    return std::make_unique<D>(nullptr, palette, nullptr);
}

// Sets the image controls; `combo` is the mode box's row.
void chooseImage(GenImageDialog& dialog, int width, int height, int combo, bool stretch)
{
    dialog.widthSpin->setValue(width);
    dialog.heightSpin->setValue(height);
    // Row 0 gives an indexed image, row 1 continuous and row 2 RGB, as the mode table below uses
    // them.
    dialog.modeCombo->setCurrentIndex(combo);
    dialog.stretchBox->setChecked(stretch);
}

class GenImageDialogTest : public ::testing::Test {
protected:
    ScriptedPrompts prompts_;
};

} // namespace

TEST_F(GenImageDialogTest, BandsGiveTheImageOfASinglePassByteForByte)
{
    // Mandelbrot gets a zoom of 30000 at xoff 0.90113, and gradient and noise each get a method
    // other than their start value.
    const std::vector<Generator> generators = {
        {"julia", make<JuliaDialog>, ""},
        {"mandelbrot preset 6", make<MandelbrotDialog>,
            "mandelbrot 2.0.0\niterations:500\nnorm:500\nxoff:0.90113\nyoff:0\nzoom:30000\n"},
        {"apollonian", make<ApollonianDialog>, ""},
        {"moiree", make<MoireeDialog>, ""},
        {"gradient", make<GradientDialog>, "Gradient 2.0.0\nmethod:1\n"},
        {"noise", make<NoiseDialog>, "noise 2.0.0\nmethod:3\n"},
        {"ifs", make<IFSDialog>, ""},
        {"plasma", make<PlasmaDialog>, ""},
    };
    struct Mode {
        const char* name;
        int entries;
        int combo;
        bool stretch;
    };
    // Each mode gives a palette size, a mode-box row and stretch. 1000 entries with row 0 yield a
    // 32-bit index image, because more than 256 entries do not fit 8 bits.
    const Mode modes[] = {
        {"8-bit", 256, 0, false},
        {"32-bit", 1000, 0, false},
        {"continuous", 256, 1, false},
        {"continuous, stretched", 256, 1, true},
        {"RGB", 256, 2, false},
    };
    // Odd sizes that are not multiples of the band heights, so the last band is partial: 157 = 22
    // × 7 + 3 = 2 × 64 + 29.
    const int width = 211, height = 157;
    for (const Generator& g : generators) {
        for (const Mode& m : modes) {
            std::unique_ptr<GenImageDialog> dialog = g.make(distinct(m.entries));
            if (!g.settings.isEmpty()) {
                ASSERT_TRUE(dialog->applySettingsText(g.settings)) << g.name;
            }
            // Lays out the dialog so the preview has its size before the render.
            dialog->layout()->activate();
            chooseImage(*dialog, width, height, m.combo, m.stretch);
            // A band as tall as the image renders in one pass, which is the reference.
            dialog->preview->setBandRows(height);
            std::unique_ptr<HMImage> single(dialog->generate());
            ASSERT_TRUE(single) << g.name << ", " << m.name;
            const std::vector<unsigned char> expected = pixelBytes(*single);
            // Bands of 7 and 64 rows split the image, and 0 is checked as well; each must give the
            // reference bytes.
            for (int rows : {7, 64, 0}) {
                dialog->preview->setBandRows(rows);
                std::unique_ptr<HMImage> banded(dialog->generate());
                ASSERT_TRUE(banded) << g.name << ", " << m.name;
                EXPECT_EQ(single->getMode(), banded->getMode());
                EXPECT_TRUE(expected == pixelBytes(*banded))
                    << g.name << ", " << m.name << ", bands of " << rows << " rows";
            }
        }
    }
    // No prompt, error box included, appeared over all 160 renders: 8 generators × 5 modes × 4
    // band sizes.
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(GenImageDialogTest, EachBandIsAProgressStepAndCancelEndsTheRender)
{
    MandelbrotDialog dialog(nullptr, distinct(256), nullptr);
    dialog.layout()->activate();
    // 300 by 100, continuous; with 30-row bands that is four bands of 30, 30, 30 and 10 rows.
    chooseImage(dialog, 300, 100, 1, false);
    const QString settings = dialog.getSettings();
    dialog.preview->setBandRows(30);

    // Cancel at the first step: no image, no box, the controls as they were.
    prompts_.cancelProgressAt = {0};
    EXPECT_EQ(nullptr, dialog.generate());
    EXPECT_TRUE(dialog.renderCancelled());
    EXPECT_TRUE(dialog.preview->renderError().isEmpty());
    EXPECT_TRUE(prompts_.prompts.empty()); // no "Render error"
    ASSERT_EQ(1u, prompts_.progresses.size());
    const ScriptedPrompts::ShownProgress& cancelled = prompts_.progresses[0];
    EXPECT_EQ("Mandelbrot fractals", cancelled.title);
    EXPECT_EQ("Rendering the image of 300 x 100 pixels...", cancelled.label);
    // Progress counts rows: the maximum is the height 100 and each step is the rows done, so the
    // cancelled render reached row 30.
    EXPECT_EQ(100, cancelled.maximum);
    EXPECT_EQ(std::vector<int> {30}, cancelled.steps);
    EXPECT_FALSE(cancelled.opened); // a small image waits for its steps
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.closed);
    EXPECT_EQ(settings, dialog.getSettings());

    // The next render runs to its end through a step after every band but
    // the last, and equals a single pass.
    std::unique_ptr<HMImage> banded(dialog.generate());
    ASSERT_TRUE(banded);
    EXPECT_FALSE(dialog.renderCancelled());
    ASSERT_EQ(2u, prompts_.progresses.size());
    // Four bands give the steps 30, 60 and 90, with none after the last band, which reaches 100.
    EXPECT_EQ((std::vector<int> {30, 60, 90}), prompts_.progresses[1].steps);
    EXPECT_FALSE(prompts_.progresses[1].cancelled);
    // One band of 100 rows then gives no step at all, though a progress is still recorded for the
    // render.
    dialog.preview->setBandRows(100);
    std::unique_ptr<HMImage> single(dialog.generate());
    ASSERT_TRUE(single);
    EXPECT_TRUE(prompts_.progresses[2].steps.empty());
    EXPECT_TRUE(pixelBytes(*single) == pixelBytes(*banded));

    // A render that fails is no cancelled one: a box tells why.
    prompts_.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    // Raising the maximum first lets a width of 20000 through, beyond what the driver renders in
    // one direction.
    dialog.widthSpin->setMaximum(20000);
    dialog.widthSpin->setValue(20000);
    EXPECT_EQ(nullptr, dialog.generate());
    EXPECT_FALSE(dialog.renderCancelled());
    ASSERT_EQ(1u, prompts_.prompts.size());
    EXPECT_EQ("Render error", prompts_.prompts[0].title);
}

TEST_F(GenImageDialogTest, ALargeImageShowsItsProgressBeforeTheBuffersAreMade)
{
    // 16 million pixels: setting up the buffers alone may take longer than
    // the progress waits. Cancelled at the first step.
    GradientDialog dialog(nullptr, distinct(256), nullptr);
    dialog.layout()->activate();
    // 4000 × 4000 is 16,000,000 pixels, which opens the progress at once. 3999 × 4000, just below
    // it, waits for its steps.
    chooseImage(dialog, 4000, 4000, 0, false);
    prompts_.cancelProgressAt = {0};
    EXPECT_EQ(nullptr, dialog.generate());
    ASSERT_EQ(1u, prompts_.progresses.size());
    EXPECT_TRUE(prompts_.progresses[0].opened);
    EXPECT_EQ("Rendering the image of 4000 x 4000 pixels...", prompts_.progresses[0].label);
    // Only one step, because the cancel comes at the first.
    EXPECT_EQ(1u, prompts_.progresses[0].steps.size());
    EXPECT_TRUE(prompts_.progresses[0].cancelled);

    chooseImage(dialog, 3999, 4000, 0, false);
    prompts_.cancelProgressAt = {0};
    EXPECT_EQ(nullptr, dialog.generate());
    ASSERT_EQ(2u, prompts_.progresses.size());
    EXPECT_FALSE(prompts_.progresses[1].opened);
}
