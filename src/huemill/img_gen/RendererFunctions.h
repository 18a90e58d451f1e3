#pragma once
// The OpenGL functions the generators' renderer calls, loaded through the
// one loader it calls them through (GLEW). The renderer loads them here
// when its context starts, and the check before a generator's dialog opens
// (OpenGLProbe) asks here too, so the two cannot disagree.
//
// Both need a current context; neither needs a header of OpenGL, so the
// probe, which makes its context with Qt's OpenGL headers, can call them.

#include <QString>

namespace RendererFunctions {

// Loads the renderer's entry points in the current context. False when one
// of them is missing, with the reason in *reason (may be null).
bool load(QString* reason);

// Whether the current context compiles a fragment shader in the generators'
// dialect (GLSL 1.20). Only after load() succeeded.
bool compilesGLSL120();

} // namespace RendererFunctions
