#pragma once
// Whether the generators can draw on this display at all. Their dialogs
// paint through OpenGL, so without a usable context a dialog would open
// blank; the window asks here before it builds one.

#include <QString>

#include <functional>

namespace OpenGLProbe {

// Whether a context of the default surface format can be made and used
// with what the generators' renderer needs: its own entry points
// (RendererFunctions: OpenGL 2.0 and framebuffer objects) and GLSL 1.20.
// When not, *reason (may be null) says why, with the platform's
// own messages on the lines after it.
bool usable(QString* reason);

// Replaces the probe (tests); an empty function restores it.
void setProbe(std::function<bool(QString*)> probe);

} // namespace OpenGLProbe
