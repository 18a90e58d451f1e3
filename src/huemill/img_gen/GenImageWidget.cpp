#include "huemill/img_gen/GenImageWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSurfaceFormat>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "huemill/img_gen/RenderDecoder.h"
#include "huemill/img_gen/RendererFunctions.h"

static void initGeneratorResources()
{
    // The shaders and presets live in this static library; naming their
    // initialisers keeps the linker from dropping them.
    static const bool done = [] {
        Q_INIT_RESOURCE(generator_shaders);
        Q_INIT_RESOURCE(generator_presets);
        return true;
    }();
    (void)done;
}

GenImageWidget::GenImageWidget(QWidget* parent, const Palette<unsigned int>& palette,
    const std::string& fragmentSource, const std::string& vertexSource)
    : QOpenGLWidget(parent), program_(fragmentSource, vertexSource)
{
    initGeneratorResources();
    setPalette(palette.colors.empty() ? Palette<unsigned int>::createGray256() : palette);
    setCursor(Qt::CrossCursor);
}

GenImageWidget::~GenImageWidget()
{
    delete paletteImage_;
    releaseGL();
}

void GenImageWidget::releaseGL()
{
    // Only a widget that ever had a context owns GL objects.
    if (!glTouched_ || context() == nullptr)
        return;
    makeCurrent();
    if (glAvailable_) {
        program_.release();
        if (paletteTexture_ != 0)
            glDeleteTextures(1, &paletteTexture_);
        paletteTexture_ = 0;
    }
    doneCurrent();
}

void GenImageWidget::setDefaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

std::string GenImageWidget::readShaderSource(const std::string& path)
{
    initGeneratorResources();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

void GenImageWidget::setPalette(const Palette<unsigned int>& palette)
{
    palette_ = palette;
    delete paletteImage_;
    const int size = static_cast<int>(palette_.colors.size());
    paletteImage_ = new QImage(std::max(size, 1), 1, QImage::Format_RGBA8888);
    paletteImage_->fill(Qt::black);
    uchar* texel = paletteImage_->bits();
    for (const auto& c : palette_.colors) {
        *texel++ = static_cast<uchar>(c.r >> 8);
        *texel++ = static_cast<uchar>(c.g >> 8);
        *texel++ = static_cast<uchar>(c.b >> 8);
        *texel++ = 255;
    }
}

void GenImageWidget::setFragmentSource(const std::string& source)
{
    program_.setFragmentSource(source);
    glInitialized_ = false;
}

void GenImageWidget::resizeGL(int w, int h) { glViewport(0, 0, w, h); }

void GenImageWidget::initGL()
{
    glTouched_ = true;
    // The same loading and the same entry points as the check before a
    // generator's dialog opens.
    glAvailable_ = RendererFunctions::load(nullptr);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GenImageWidget::prepareGL()
{
    if (glInitialized_ || !glAvailable_)
        return;
    // A shader switch rebuilds both; the old ones go first.
    if (paletteTexture_ != 0)
        glDeleteTextures(1, &paletteTexture_);
    paletteTexture_ = 0;
    initPaletteTexture();
    program_.build();
    drawTexture_ = paletteTexture_;
    glInitialized_ = true;
}

namespace {

void uploadTexture1D(unsigned int texture, int width, const unsigned char* texels)
{
    glBindTexture(GL_TEXTURE_1D, texture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

} // namespace

void GenImageWidget::initPaletteTexture()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int size = paletteImage_->width();
    textureWidth_ = std::min(size, std::max<int>(maxSize, 1));
    glGenTextures(1, &paletteTexture_);
    if (textureWidth_ == size) {
        uploadTexture1D(paletteTexture_, size, paletteImage_->constBits());
    } else {
        // A palette wider than the driver's textures: texel j shows entry
        // floor(j * size / width); the render then takes the value pass.
        std::vector<unsigned char> texels(static_cast<size_t>(textureWidth_) * 4);
        const uchar* entries = paletteImage_->constBits();
        for (int j = 0; j < textureWidth_; ++j) {
            const size_t entry = static_cast<size_t>(j) * size / textureWidth_;
            std::copy(entries + entry * 4, entries + entry * 4 + 4, texels.begin() + j * 4);
        }
        uploadTexture1D(paletteTexture_, textureWidth_, texels.data());
    }
    glEnable(GL_TEXTURE_1D);
}

bool GenImageWidget::paletteTextureExact() const
{
    return textureWidth_ == static_cast<int>(palette_.colors.size());
}

unsigned int GenImageWidget::makeIndexTexture() const
{
    std::vector<unsigned char> texels(static_cast<size_t>(textureWidth_) * 4);
    for (int i = 0; i < textureWidth_; ++i) {
        texels[i * 4] = static_cast<unsigned char>(i >> 16);
        texels[i * 4 + 1] = static_cast<unsigned char>((i >> 8) & 255);
        texels[i * 4 + 2] = static_cast<unsigned char>(i & 255);
        texels[i * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    uploadTexture1D(texture, textureWidth_, texels.data());
    return texture;
}

void GenImageWidget::bindPaletteTexture()
{
    glEnable(GL_TEXTURE_1D);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_1D, drawTexture_);
}

void GenImageWidget::drawQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// Keeps the widget's context current for one render and releases it on
// every way out.
class GenImageWidget::CurrentContext {
public:
    explicit CurrentContext(GenImageWidget& widget) : widget_(widget) { widget_.makeCurrent(); }
    ~CurrentContext() { widget_.doneCurrent(); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    GenImageWidget& widget_;
};

// The off-screen buffer of one render, in the current context: the colour
// buffer alone (the picture is one quad, which the depth test passes with or
// without a depth buffer) and the index texture of an index pass. While it
// exists the preview does not paint, since the bands let the program run
// between them. On every way out, a failure, a cancel or an exception, it
// frees the buffer and the texture and gives the preview back its
// framebuffer and drawing state.
class GenImageWidget::OffscreenBuffer {
public:
    OffscreenBuffer(GenImageWidget& widget, int width, int height) : widget_(widget)
    {
        while (glGetError() != GL_NO_ERROR) { }
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        ready_ = glGetError() == GL_NO_ERROR;
        glFramebufferRenderbuffer(
            GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        ready_ = ready_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        updates_ = widget_.updatesEnabled();
        widget_.setUpdatesEnabled(false);
    }

    ~OffscreenBuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, widget_.defaultFramebufferObject());
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &framebuffer_);
        if (indexTexture_ != 0)
            glDeleteTextures(1, &indexTexture_);
        // A driver may keep the last framebuffer it drew to until its next
        // clear or draw (Mesa's llvmpipe does); a clear of no pixels lets it go.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        widget_.restorePreview();
        widget_.setUpdatesEnabled(updates_);
    }

    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    // False when the driver could not make a complete buffer of the size.
    bool ready() const { return ready_; }
    GLuint framebuffer() const { return framebuffer_; }
    // The pass draws the entries' numbers instead of their colours.
    void drawIndexes()
    {
        indexTexture_ = widget_.makeIndexTexture();
        widget_.drawTexture_ = indexTexture_;
    }

private:
    GenImageWidget& widget_;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint indexTexture_ = 0;
    bool ready_ = false;
    bool updates_ = true;
};

HMImage* GenImageWidget::renderImage(
    int width, int height, HMImage::ImageMode mode, bool stretch, const RenderProgress& progress)
{
    renderError_.clear();
    renderCancelled_ = false;
    // The off-screen buffer is gone before the image is made, so that the
    // two are never held at once.
    const std::unique_ptr<RenderDecoder> decoder
        = renderOffscreen(width, height, mode, stretch, progress);
    if (!decoder)
        return nullptr;
    try {
        return decoder->finish();
    } catch (const std::bad_alloc&) {
        renderError_ = tr("There is not enough memory for an image of this size.");
        return nullptr;
    }
}

std::unique_ptr<RenderDecoder> GenImageWidget::renderOffscreen(
    int width, int height, HMImage::ImageMode mode, bool stretch, const RenderProgress& progress)
{
    // A preview that never painted has no context yet; grabbing it makes one.
    if (!isValid())
        grabFramebuffer();
    if (!isValid() || context() == nullptr) {
        renderError_ = tr("No OpenGL context is available.");
        return nullptr;
    }
    CurrentContext current(*this);
    if (!glAvailable_) {
        renderError_ = tr("No OpenGL context is available.");
        return nullptr;
    }
    prepareGL();
    if (!renderSizeSupported(width, height))
        return nullptr;

    OffscreenBuffer buffer(*this, width, height);
    if (!buffer.ready()) {
        renderError_
            = tr("The graphics driver could not prepare an off-screen buffer of this size.");
        return nullptr;
    }
    try {
        const HMImage::ImageMode target = RenderDecoder::resolveMode(mode, palette_.colors.size());
        const RenderDecoder::Pass pass
            = RenderDecoder::passFor(target, previewUsesPalette() && paletteTextureExact());
        auto decoder
            = std::make_unique<RenderDecoder>(width, height, target, stretch, pass, palette_);
        if (pass == RenderDecoder::INDEX_PASS)
            buffer.drawIndexes();
        if (!drawBands(buffer.framebuffer(), width, height, pass == RenderDecoder::VALUE_PASS,
                *decoder, progress)) {
            renderCancelled_ = true;
            return nullptr;
        }
        return decoder;
    } catch (const std::bad_alloc&) {
        renderError_ = tr("There is not enough memory for an image of this size.");
        return nullptr;
    }
}

bool GenImageWidget::renderSizeSupported(int width, int height)
{
    GLint maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int maxWidth = std::min(maxRenderbuffer, maxViewport[0]);
    const int maxHeight = std::min(maxRenderbuffer, maxViewport[1]);
    if (width >= 1 && height >= 1 && width <= maxWidth && height <= maxHeight)
        return true;
    renderError_ = tr("The graphics driver renders at most %1 pixels in each direction.")
                       .arg(std::min(maxWidth, maxHeight));
    return false;
}

void GenImageWidget::setUpPass(unsigned int framebuffer, int width, int height, bool valuePass)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glUseProgram(program());
    glUniform1i(glGetUniformLocation(program(), "gray"), valuePass ? 1 : 0);
    resizeGL(width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The longer side covers what the square preview shows.
    if (width < height)
        glScaled(static_cast<double>(height) / width, 1.0, 1.0);
    else if (height < width)
        glScaled(1.0, static_cast<double>(width) / height, 1.0);
}

namespace {

// The first band's pixels, and the time a band should take: short enough
// for the program to repaint and to stop soon after "Cancel".
constexpr int FIRST_BAND_PIXELS = 1 << 14;
constexpr double BAND_SECONDS = 0.1;
// The read-back buffer's size.
constexpr int BAND_BYTES = 4 << 20;

} // namespace

bool GenImageWidget::drawBands(unsigned int framebuffer, int width, int height, bool valuePass,
    RenderDecoder& decoder, const RenderProgress& progress)
{
    const int widest = std::max(1, BAND_BYTES / (width * 4));
    const int maxRows = bandRows_ > 0 ? std::min(bandRows_, height) : std::min(widest, height);
    int rows = bandRows_ > 0 ? maxRows : std::clamp(FIRST_BAND_PIXELS / width, 1, maxRows);
    std::vector<unsigned char> band(static_cast<size_t>(maxRows) * width * 4);

    initializeGL();
    setUpPass(framebuffer, width, height, valuePass);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Each band draws the whole quad clipped to its rows, so every pixel is
    // computed as in a single pass.
    glEnable(GL_SCISSOR_TEST);
    bool complete = true;
    QElapsedTimer clock;
    for (int row = 0; row < height;) {
        const int count = std::min(rows, height - row);
        clock.start();
        glScissor(0, row, width, count);
        paintGL();
        glReadPixels(0, row, width, count, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        decoder.addRows(row, count, band.data());
        row += count;
        if (bandRows_ == 0) {
            // The next band takes about BAND_SECONDS, growing at most fourfold.
            const double seconds = std::max(clock.nsecsElapsed() * 1e-9, 1e-4);
            const double next = count * BAND_SECONDS / seconds;
            rows = static_cast<int>(std::clamp(next, 1.0, std::min(4.0 * count, double(maxRows))));
        }
        if (progress && row < height) {
            if (!progress(row)) {
                complete = false;
                break;
            }
            // The program ran: the context comes back on the preview's own
            // framebuffer.
            makeCurrent();
            setUpPass(framebuffer, width, height, valuePass);
            glEnable(GL_SCISSOR_TEST);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return complete;
}

void GenImageWidget::restorePreview()
{
    // Back to the preview: its framebuffer, viewport, matrix and colouring.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    drawTexture_ = paletteTexture_;
    const qreal ratio = devicePixelRatioF();
    glViewport(
        0, 0, static_cast<int>(this->width() * ratio), static_cast<int>(this->height() * ratio));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glUseProgram(program());
    glUniform1i(glGetUniformLocation(program(), "gray"), 0);
}
