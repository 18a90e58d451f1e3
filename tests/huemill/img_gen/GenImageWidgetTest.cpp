// The off-screen render on Mesa: exact indices in both passes, limits,
// repeated renders and the preview after them, and the shader messages.
#include "huemill/img_gen/GenImageWidget.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

// Draws t.y, t.x or the constant 1 through the family's value encoding.
const char* const TEST_SHADER = R"(#version 120
uniform sampler1D tex;
uniform int gray = 0;
uniform int kind = 0;
vec4 encodeValue(float value)
{
    if (gray == 0)
        return texture1D(tex, min(value, 0.99999994));
    float v = value * 65536.0;
    float h = floor(v / 65536.0);
    float m = floor((v - h * 65536.0) / 256.0);
    float l = floor(v - h * 65536.0 - m * 256.0);
    return vec4(h / 255.0, m / 255.0, l / 255.0, 1.0);
}
void main()
{
    vec2 t = gl_TexCoord[0].xy;
    float value = kind == 0 ? t.y : (kind == 1 ? t.x : 1.0);
    gl_FragColor = encodeValue(value);
}
)";

// A minimal generator widget. Its shader draws the vertical ramp (kind 0), the horizontal ramp
// (kind 1) or the constant 1 (kind 2). Whether the preview uses the palette is set per instance to
// choose between the index pass and the value pass.
class TestWidget : public GenImageWidget {
public:
    TestWidget(const Palette<unsigned int>& palette, int kind, bool usesPalette = true)
        : GenImageWidget(
            nullptr, palette, TEST_SHADER, readShaderSource(":res/shader/default_vshader.glsl")),
          kind_(kind), usesPalette_(usesPalette)
    {
        // A 64 by 64 preview.
        resize(64, 64);
    }
    bool previewUsesPalette() const override { return usesPalette_; }

protected:
    void initializeGL() override { initGL(); }
    // The program is bound before kind is set, because glUniform writes to the program currently
    // in use.
    void paintGL() override
    {
        prepareGL();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program());
        glUniform1i(glGetUniformLocation(program(), "kind"), kind_);
        bindPaletteTexture();
        drawQuad();
    }

private:
    int kind_;
    bool usesPalette_;
};

// Red and blue come from the index's low byte and green from its higher bits, each shifted into
// the upper byte of a 16-bit channel, with alpha full.
Palette<unsigned int> spreadPalette(int n)
{
    Palette<unsigned int> palette;
    for (int i = 0; i < n; ++i)
        palette.addColor((i & 255) << 8, ((i >> 8) * 40) << 8, ((i * 3) & 255) << 8, 65535);
    return palette;
}

// 8-bit indices are read through scan lines because QImage rows may be padded; 32-bit index data
// is a packed width-by-height array.
uint32_t indexAt(const HMImage& image, int x, int y)
{
    if (image.getMode() == HMImage::MODE_INDEXED_8BIT)
        return image.getQImage()->constScanLine(y)[x];
    return image.getIndexData()[static_cast<size_t>(y) * image.getWidth() + x];
}

} // namespace

TEST(GenImageWidgetTest, ARampGivesEveryRowItsEntryInBothPasses)
{
    // Palette sizes below, at and above 256. The height equals the size, so each row should get
    // its own entry.
    for (int s : {100, 256, 1000}) {
        for (bool indexPass : {true, false}) {
            TestWidget widget(spreadPalette(s), 0, indexPass);
            std::unique_ptr<HMImage> image(
                widget.renderImage(3, s, HMImage::MODE_INDEXED_8BIT, false));
            ASSERT_TRUE(image) << widget.renderError().toStdString();
            // More than 256 entries give a 32-bit index image even though 8-bit was asked for.
            EXPECT_EQ(s > 256 ? HMImage::MODE_INDEXED_32BIT : HMImage::MODE_INDEXED_8BIT,
                image->getMode());
            int wrong = 0;
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < 3; ++x)
                    wrong += indexAt(*image, x, y) != static_cast<uint32_t>(s - 1 - y);
            EXPECT_EQ(0, wrong) << "s = " << s << (indexPass ? ", index pass" : ", value pass");
        }
    }
}

TEST(GenImageWidgetTest, PalettesWiderThanTheDriversTexturesTakeTheValuePass)
{
    TestWidget widget(spreadPalette(70000), 0);
    // The first grab sets up the widget's context before the limit is queried.
    widget.grabFramebuffer();
    GLint maxSize = 0;
    widget.makeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    widget.doneCurrent();
    // A texture limit below 70000 forces the value pass.
    ASSERT_LT(maxSize, 70000);
    std::unique_ptr<HMImage> image(widget.renderImage(2, 100, HMImage::MODE_INDEXED_8BIT, false));
    ASSERT_TRUE(image) << widget.renderError().toStdString();
    ASSERT_EQ(HMImage::MODE_INDEXED_32BIT, image->getMode());
    for (int y = 0; y < 100; ++y) {
        // row y shows the value (99 - y + 0.5) / 100, read back to 16 bits
        const double expected = (99 - y + 0.5) / 100 * 70000;
        // Row 0, for example, expects 0.995 × 70000 = 69650; the tolerance of 2 covers the 16-bit
        // read-back.
        EXPECT_NEAR(expected, indexAt(*image, 0, y), 2.0) << "row " << y;
    }
}

TEST(GenImageWidgetTest, ValueOneIsTheLastEntryAndContinuous65536)
{
    // Rendered before the preview ever painted.
    TestWidget widget(spreadPalette(100), 2);
    std::unique_ptr<HMImage> indexed(widget.renderImage(8, 8, HMImage::MODE_INDEXED_8BIT, false));
    std::unique_ptr<HMImage> rgb(widget.renderImage(8, 8, HMImage::MODE_RGB, false));
    std::unique_ptr<HMImage> continuous(widget.renderImage(8, 8, HMImage::MODE_CONTINUOUS, false));
    ASSERT_TRUE(indexed && rgb && continuous);
    // Value 1 maps to entry 99, the last one; the shader's clamp below 1 keeps the lookup inside
    // the texture.
    const QRgb last = HMImage::paletteToARGB(widget.palette())[99];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(99u, indexAt(*indexed, x, y));
            EXPECT_EQ(last, rgb->getQImage()->pixel(x, y));
            // The continuous image stores 1 × 65536, one past the 16-bit range.
            EXPECT_EQ(65536.0f, continuous->getContinuousData()[y * 8 + x]);
        }
    // The preview shows the same last entry.
    const QImage preview = widget.grabFramebuffer();
    EXPECT_EQ(last, preview.pixel(10, 10));
}

TEST(GenImageWidgetTest, ProportionsStretchAndLimits)
{
    // 100 x 50 of the square picture: full width, the middle half in height.
    TestWidget ramp(spreadPalette(16), 0);
    std::unique_ptr<HMImage> wide(ramp.renderImage(100, 50, HMImage::MODE_CONTINUOUS, false));
    ASSERT_TRUE(wide);
    const float* data = wide->getContinuousData();
    EXPECT_NEAR(0.75 * 65536, data[0], 0.01 * 65536); // top row
    EXPECT_NEAR(0.25 * 65536, data[49 * 100], 0.01 * 65536); // bottom row
    // Stretched, the whole ramp fills the image: the top row holds 65536 and the bottom row 0.
    std::unique_ptr<HMImage> stretched(ramp.renderImage(100, 50, HMImage::MODE_CONTINUOUS, true));
    ASSERT_TRUE(stretched);
    EXPECT_FLOAT_EQ(65536.0f, stretched->getContinuousData()[0]);
    EXPECT_FLOAT_EQ(0.0f, stretched->getContinuousData()[49 * 100]);

    // The horizontal ramp at 20 × 40 shows the middle half in width: 0.25 at the left edge and
    // 0.75 at the right.
    TestWidget across(spreadPalette(16), 1);
    std::unique_ptr<HMImage> tall(across.renderImage(20, 40, HMImage::MODE_CONTINUOUS, false));
    ASSERT_TRUE(tall);
    EXPECT_NEAR(0.25 * 65536, tall->getContinuousData()[0], 0.02 * 65536); // left edge
    EXPECT_NEAR(0.75 * 65536, tall->getContinuousData()[19], 0.02 * 65536); // right edge

    GLint limit = 0;
    ramp.makeCurrent();
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    ramp.doneCurrent();
    // 20000 wide exceeds the renderbuffer limit read above, and the message names that limit.
    EXPECT_EQ(nullptr, ramp.renderImage(20000, 8, HMImage::MODE_INDEXED_8BIT, false));
    EXPECT_EQ(
        QString("The graphics driver renders at most %1 pixels in each direction.").arg(limit),
        ramp.renderError());
    // The preview and the render go on after a failure.
    std::unique_ptr<HMImage> after(ramp.renderImage(8, 8, HMImage::MODE_INDEXED_8BIT, false));
    EXPECT_TRUE(after);
    // A successful render clears the previous error text.
    EXPECT_TRUE(ramp.renderError().isEmpty());
}

TEST(GenImageWidgetTest, RendersRepeatAndThePreviewDrawsOn)
{
    TestWidget widget(spreadPalette(64), 0);
    widget.show();
    // Grabbed before any render, as the reference for the preview afterwards.
    const QImage before = widget.grabFramebuffer();
    std::unique_ptr<HMImage> first(widget.renderImage(33, 17, HMImage::MODE_RGB, false));
    std::unique_ptr<HMImage> second(widget.renderImage(33, 17, HMImage::MODE_RGB, false));
    ASSERT_TRUE(first && second);
    // Two renders of the same size give equal images, so nothing from the first alters the second.
    EXPECT_EQ(*first->getQImage(), *second->getQImage());
    widget.update();
    const QImage after = widget.grabFramebuffer();
    EXPECT_EQ(before, after);
    // After a shader switch the render builds the new program first.
    widget.setFragmentSource(std::string(TEST_SHADER) + "\n");
    std::unique_ptr<HMImage> switched(widget.renderImage(33, 17, HMImage::MODE_RGB, false));
    ASSERT_TRUE(switched);
    EXPECT_EQ(*first->getQImage(), *switched->getQImage());
    // The preview's bottom row shows entry 0, its top row the last entry.
    const auto argb = HMImage::paletteToARGB(widget.palette());
    EXPECT_EQ(argb[63], after.pixel(5, 0));
    EXPECT_EQ(argb[0], after.pixel(5, after.height() - 1));
}

// However a render ends, the preview gets its framebuffer, drawing state and
// painting back: after a cancel, after a failure and after an exception from
// the progress, the preview draws as before and the next render works.
TEST(GenImageWidgetTest, EveryEndOfARenderGivesThePreviewBack)
{
    TestWidget widget(spreadPalette(64), 0);
    widget.show();
    // 4-row bands make the 17-row render reach its progress several times before it ends.
    widget.setBandRows(4);
    const QImage before = widget.grabFramebuffer();
    std::unique_ptr<HMImage> reference(widget.renderImage(33, 17, HMImage::MODE_RGB, false));
    ASSERT_TRUE(reference);

    struct Thrown { };
    // Returning false from the progress cancels the render. The failure case lets the render go on
    // but asks for 1 << 20 = 1048576 pixels in width, and the third case throws from inside the
    // render.
    const struct {
        const char* what;
        int width;
        GenImageWidget::RenderProgress progress;
    } cases[] = {
        {"cancel", 33, [](int) { return false; }},
        {"failure", 1 << 20, [](int) { return true; }},
        {"exception", 33, [](int) -> bool { throw Thrown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::unique_ptr<HMImage> none(
                widget.renderImage(c.width, 17, HMImage::MODE_RGB, false, c.progress));
            EXPECT_FALSE(none);
        } catch (const Thrown&) {
            // Only the exception case may arrive here.
            EXPECT_STREQ("exception", c.what);
        }
        // Painting must be switched back on however the render ended.
        EXPECT_TRUE(widget.updatesEnabled());
        widget.update();
        EXPECT_EQ(before, widget.grabFramebuffer());
        std::unique_ptr<HMImage> next(widget.renderImage(33, 17, HMImage::MODE_RGB, false));
        ASSERT_TRUE(next);
        EXPECT_EQ(*reference->getQImage(), *next->getQImage());
    }
}

TEST(GenImageWidgetTest, ShaderMessagesGoToStandardOutput)
{
    // Each shipped fragment shader must load and compile without an error line on standard output.
    for (const char* name :
        {"julia_fshader.glsl", "mandelbrot_fshader.glsl", "plasma_fshader.glsl"}) {
        const std::string source
            = GenImageWidget::readShaderSource(std::string(":res/shader/") + name);
        ASSERT_FALSE(source.empty()) << name;
        // Sets the shipped source in the constructor, so the first grab builds it.
        class Shipped : public TestWidget {
        public:
            Shipped(const std::string& fragment) : TestWidget(spreadPalette(4), 0)
            {
                setFragmentSource(fragment);
            }
        } widget(source);
        // The program is built on the first grab, so standard output is captured around that grab.
        testing::internal::CaptureStdout();
        widget.grabFramebuffer();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string::npos, out.find("ERROR::SHADER::")) << name << ": " << out;
    }

    TestWidget broken(spreadPalette(4), 0);
    broken.setFragmentSource("#version 120\nvoid main() { gl_FragColor = undefinedThing; }\n");
    testing::internal::CaptureStdout();
    broken.grabFramebuffer();
    const std::string out = testing::internal::GetCapturedStdout();
    // The compile error carries the fragment tag and the driver's log, which names the bad
    // identifier.
    EXPECT_NE(std::string::npos, out.find("ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n")) << out;
    EXPECT_NE(std::string::npos, out.find("undefinedThing")) << out;
    // The vertex shader is unchanged, so no vertex error may appear.
    EXPECT_EQ(std::string::npos, out.find("VERTEX")) << out;
}
