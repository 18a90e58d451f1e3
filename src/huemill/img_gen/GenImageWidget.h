#pragma once
// The base of the generator previews: an OpenGL widget that draws one quad
// through a fragment shader and colours it through a one-dimensional palette
// texture, and renders the same picture off-screen into a new image.
//
// Contract with a derived widget:
//   initializeGL  initGL() (GLEW, clear colour, depth test, culling, identity)
//   paintGL       prepareGL() first (palette texture and program, once per
//                 shader), then clear, use program(), set the uniforms by name
//                 (never "gray"), bindPaletteTexture(), drawQuad().
// A shader's value v (0..1) is coloured through the texture while the int
// uniform "gray" is 0; renderImage() sets "gray" to 1 for the value pass and
// puts it back to 0 afterwards.
//
// <GL/glew.h> comes first: Qt's OpenGL headers must not see gl.h before it.
#include <GL/glew.h>

#include <QOpenGLWidget>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "huemill/img_gen/ShaderProgram.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

class QImage;
class RenderDecoder;

class GenImageWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    // An empty palette is replaced by 256 greys. Makes no GL call.
    GenImageWidget(QWidget* parent, const Palette<unsigned int>& palette,
        const std::string& fragmentSource, const std::string& vertexSource);
    ~GenImageWidget() override;

    // The generators draw with fixed-function matrices and GLSL 1.20: every
    // program that shows one sets this before its QApplication exists.
    static void setDefaultSurfaceFormat();
    // The file or resource content, or "" when it cannot be opened.
    static std::string readShaderSource(const std::string& path);

    void setPalette(const Palette<unsigned int>& palette);
    const Palette<unsigned int>& palette() const { return palette_; }
    // Takes effect at the next paint (new program and palette texture).
    void setFragmentSource(const std::string& source);

    // Told the number of rows rendered so far after each band; false stops
    // the render.
    using RenderProgress = std::function<bool(int rowsDone)>;

    // Draws the picture off-screen at width x height and reads it into a new
    // image of `mode` (see RenderDecoder). The picture is drawn and read in
    // bands of rows, each short enough to keep the program answering through
    // `progress`. Null on failure, with the reason in renderError(), and
    // when `progress` stopped it (renderCancelled(), no error).
    HMImage* renderImage(int width, int height, HMImage::ImageMode mode, bool stretch,
        const RenderProgress& progress = RenderProgress());
    const QString& renderError() const { return renderError_; }
    bool renderCancelled() const { return renderCancelled_; }
    // Rows per band; 0 (the default) sizes the bands by the time they take.
    // The image is the same for every band height.
    void setBandRows(int rows) { bandRows_ = rows; }

    // False for a generator whose preview colours its pixels itself: its
    // images take the value pass in every mode.
    virtual bool previewUsesPalette() const { return true; }

protected:
    void resizeGL(int w, int h) override;

    void initGL();
    void prepareGL();
    void initPaletteTexture();
    void bindPaletteTexture();
    void drawQuad();
    unsigned int program() const { return program_.program(); }
    // True when GLEW found every entry point the renderer calls
    // (RendererFunctions::load).
    bool glAvailable() const { return glAvailable_; }

    Palette<unsigned int> palette_;
    QPoint lastPos_;
    unsigned int paletteTexture_ = 0;
    QImage* paletteImage_ = nullptr;
    bool glInitialized_ = false;
    ShaderProgram program_;

private:
    class CurrentContext;
    class OffscreenBuffer;

    void releaseGL();
    bool paletteTextureExact() const;
    unsigned int makeIndexTexture() const;
    // The picture of renderImage() drawn off-screen and read into a decoder
    // that has every row; null on failure (renderError()) or Cancel.
    std::unique_ptr<RenderDecoder> renderOffscreen(int width, int height, HMImage::ImageMode mode,
        bool stretch, const RenderProgress& progress);
    // False, with the reason in renderError(), for a size the driver
    // cannot render.
    bool renderSizeSupported(int width, int height);
    // The off-screen pass: the state its bands draw with, and the bands
    // themselves; false when `progress` stopped them.
    void setUpPass(unsigned int framebuffer, int width, int height, bool valuePass);
    bool drawBands(unsigned int framebuffer, int width, int height, bool valuePass,
        RenderDecoder& decoder, const RenderProgress& progress);
    void restorePreview();

    bool glAvailable_ = false;
    bool glTouched_ = false; // a context was made current for this widget
    unsigned int drawTexture_ = 0; // the texture the paint colours through
    int textureWidth_ = 0; // texels of the palette texture
    int bandRows_ = 0;
    QString renderError_;
    bool renderCancelled_ = false;
};
