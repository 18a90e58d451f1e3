#include "huemill/img_gen/OpenGLProbe.h"

#include "huemill/img_gen/RendererFunctions.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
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
        // The renderer's own loader and entry points: Qt's functions would
        // also take the extensions' names, which the renderer never calls.
        if (context.isOpenGLES())
            why = tr("The OpenGL driver offers no shaders or no framebuffer objects.");
        else if (RendererFunctions::load(&why) && !RendererFunctions::compilesGLSL120())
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
