#include "huemill/img_gen/OpenGLProbe.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QStringList>

#include <utility>

namespace {

std::function<bool(QString*)>& replacement()
{
    static std::function<bool(QString*)> probe;
    return probe;
}

QString tr(const char* text) { return QCoreApplication::translate("OpenGLProbe", text); }

// Qt's messages while a context is tried (the platform tells there why it
// has none): they go into the reason instead of standard error.
QStringList* caught = nullptr;

void catchMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (caught != nullptr)
        caught->append(message);
}

// A fragment shader in the generators' dialect.
bool compilesGLSL120(QOpenGLFunctions& gl)
{
    const char* source = "#version 120\n"
                         "uniform sampler1D tex;\n"
                         "void main() { gl_FragColor = texture1D(tex, gl_TexCoord[0].x); }\n";
    const GLuint shader = gl.glCreateShader(GL_FRAGMENT_SHADER);
    if (shader == 0)
        return false;
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    gl.glDeleteShader(shader);
    return compiled == GL_TRUE;
}

bool probe(QString* reason)
{
    QStringList messages;
    caught = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    QOpenGLContext context;
    QOffscreenSurface surface;
    const bool created = context.create();
    if (created) {
        surface.setFormat(context.format());
        surface.create();
    }
    const bool current = created && surface.isValid() && context.makeCurrent(&surface);
    qInstallMessageHandler(previous);
    caught = nullptr;

    QString why;
    if (!created) {
        why = tr("No OpenGL context can be made on this display.");
    } else if (!current) {
        why = tr("The OpenGL context cannot be used on this display.");
    } else {
        QOpenGLFunctions* gl = context.functions();
        if (context.isOpenGLES() || !gl->hasOpenGLFeature(QOpenGLFunctions::Shaders)
            || !gl->hasOpenGLFeature(QOpenGLFunctions::Framebuffers))
            why = tr("The OpenGL driver offers no shaders or no framebuffer objects.");
        else if (!compilesGLSL120(*gl))
            why = tr("The OpenGL driver does not compile GLSL 1.20 shaders.");
        context.doneCurrent();
    }
    if (!why.isEmpty() && !messages.isEmpty())
        why += QLatin1Char('\n') + messages.join(QLatin1Char('\n'));
    if (reason != nullptr)
        *reason = why;
    return why.isEmpty();
}

} // namespace

namespace OpenGLProbe {

bool usable(QString* reason)
{
    if (replacement())
        return replacement()(reason);
    return probe(reason);
}

void setProbe(std::function<bool(QString*)> probe) { replacement() = std::move(probe); }

} // namespace OpenGLProbe
