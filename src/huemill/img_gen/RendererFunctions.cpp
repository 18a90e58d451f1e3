// <GL/glew.h> comes first: Qt's OpenGL headers must not see gl.h before it.
#include <GL/glew.h>

#include "huemill/img_gen/RendererFunctions.h"

#include <QCoreApplication>

namespace {

// Every entry point beyond OpenGL 1.1 that the renderer (GenImageWidget,
// ShaderProgram and the generators' widgets) calls. GLEW fills these core
// names only from a driver that reports their version (2.0; 3.0 or
// ARB_framebuffer_object for the framebuffer ones), never from the
// extensions' own names: a driver that reports 1.5 with the shader
// extensions leaves them empty.
bool rendererEntryPointsLoaded()
{
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv
        && glGetShaderInfoLog && glDeleteShader && glCreateProgram && glAttachShader
        && glDetachShader && glLinkProgram && glGetProgramiv && glGetProgramInfoLog
        && glDeleteProgram && glUseProgram && glGetUniformLocation && glUniform1i && glUniform1f
        && glUniform1fv && glUniform2fv && glUniform3fv && glUniform4fv && glActiveTexture
        && glGenFramebuffers && glBindFramebuffer && glDeleteFramebuffers
        && glFramebufferRenderbuffer && glCheckFramebufferStatus && glGenRenderbuffers
        && glBindRenderbuffer && glRenderbufferStorage && glDeleteRenderbuffers;
}

QString glText(const GLubyte* text)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(text));
}

} // namespace

namespace RendererFunctions {

bool load(QString* reason)
{
    const GLenum status = glewInit();
    QString why;
    // Without a GLX display GLEW still loads the core entry points.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        why = QCoreApplication::translate(
            "OpenGLProbe", "The OpenGL functions cannot be loaded: %1.")
                  .arg(glText(glewGetErrorString(status)));
    } else if (!rendererEntryPointsLoaded()) {
        const GLubyte* version = glGetString(GL_VERSION);
        if (!GLEW_VERSION_2_0 && version != nullptr)
            why = QCoreApplication::translate("OpenGLProbe",
                "The OpenGL driver offers version %1; the generators need 2.0 or later.")
                      .arg(glText(version));
        else
            why = QCoreApplication::translate(
                "OpenGLProbe", "The OpenGL driver offers no shaders or no framebuffer objects.");
    }
    if (reason != nullptr)
        *reason = why;
    return why.isEmpty();
}

bool compilesGLSL120()
{
    const char* source = "#version 120\n"
                         "uniform sampler1D tex;\n"
                         "void main() { gl_FragColor = texture1D(tex, gl_TexCoord[0].x); }\n";
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    if (shader == 0)
        return false;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glDeleteShader(shader);
    return compiled == GL_TRUE;
}

} // namespace RendererFunctions
