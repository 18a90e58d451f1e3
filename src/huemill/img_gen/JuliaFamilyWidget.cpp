/*
 * Holds the view, c and iteration state of a Julia-family preview and turns mouse, wheel and key
 * input into changes of that state. Each paint hands the state to the fragment shader as the
 * uniforms iter, norm, c, off and zoom. The dialog's setters repaint at once. The input handlers
 * change view_ themselves, emit viewChanged or cChanged and schedule an update, and the dialog
 * echoes the values back through the setters.
 */
#include "huemill/img_gen/JuliaFamilyWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

JuliaFamilyWidget::JuliaFamilyWidget(QWidget* parent, const Palette<unsigned int>& palette,
    const std::string& fragmentResource, Traits traits)
    : GenImageWidget(parent, palette, readShaderSource(fragmentResource),
        readShaderSource(":res/shader/default_vshader.glsl")),
      traits_(traits)
{ }

void JuliaFamilyWidget::setC(double real, double imag)
{
    view_.cr = real;
    view_.ci = imag;
    repaint();
}

void JuliaFamilyWidget::setIterations(int iterations, float norm)
{
    iterations_ = iterations;
    norm_ = norm;
    repaint();
}

void JuliaFamilyWidget::setView(double xoff, double yoff, double zoom)
{
    view_.xoff = xoff;
    view_.yoff = yoff;
    view_.zoom = zoom;
    repaint();
}

void JuliaFamilyWidget::initializeGL() { initGL(); }

void JuliaFamilyWidget::paintGL()
{
    prepareGL();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without the GL entry points the preview stays cleared.
    if (!glAvailable())
        return;
    const GLuint id = program();
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "iter"), iterations_);
    glUniform1f(glGetUniformLocation(id, "norm"), norm_);
    // A generator without c gets no c uniform.
    if (traits_.hasC) {
        const GLfloat c[2] = {static_cast<GLfloat>(view_.cr), static_cast<GLfloat>(view_.ci)};
        glUniform2fv(glGetUniformLocation(id, "c"), 1, c);
    }
    const GLfloat off[2] = {static_cast<GLfloat>(view_.xoff), static_cast<GLfloat>(view_.yoff)};
    glUniform2fv(glGetUniformLocation(id, "off"), 1, off);
    glUniform1f(glGetUniformLocation(id, "zoom"), static_cast<GLfloat>(view_.zoom));
    bindPaletteTexture();
    drawQuad();
}

void JuliaFamilyWidget::pickC(QPoint pos)
{
    // cFromPosition writes the c under the cursor into view_.cr and view_.ci.
    JuliaNavigation::cFromPosition(view_, pos, width(), height());
    emit cChanged(view_.cr, view_.ci);
    update();
}

void JuliaFamilyWidget::panTo(QPoint pos)
{
    JuliaNavigation::pan(view_, lastPos_, pos, width(), height(), traits_.verticalUnits);
}

void JuliaFamilyWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        lastPos_ = event->pos();
    else if (event->button() == Qt::RightButton && traits_.hasC)
        pickC(event->pos());
}

void JuliaFamilyWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The pan runs from lastPos_ to the cursor, then lastPos_ moves to the cursor, so each move
    // adds only its own step.
    if (event->buttons() & Qt::LeftButton) {
        panTo(event->pos());
        lastPos_ = event->pos();
        emit viewChanged(view_.xoff, view_.yoff, view_.zoom);
        update();
    }
    if ((event->buttons() & Qt::RightButton) && traits_.hasC)
        pickC(event->pos());
}

void JuliaFamilyWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Pans the stretch since the last move; lastPos_ then goes back to (0,0).
        panTo(event->pos());
        emit viewChanged(view_.xoff, view_.yoff, view_.zoom);
        lastPos_ = QPoint(0, 0);
    } else if (event->button() == Qt::RightButton && traits_.hasC) {
        pickC(event->pos());
    }
}

void JuliaFamilyWidget::wheelEvent(QWheelEvent* event)
{
    // wheel_ gathers angle deltas and returns whole notches; a delta too small for a notch leaves
    // the view unchanged.
    const int notches = wheel_.add(event->angleDelta().y());
    if (notches == 0)
        return;
    JuliaNavigation::zoomByNotches(view_, notches);
    emit viewChanged(view_.xoff, view_.yoff, view_.zoom);
    update();
}

void JuliaFamilyWidget::keyPressEvent(QKeyEvent* event)
{
    if (!JuliaNavigation::applyKey(view_, event->key()))
        GenImageWidget::keyPressEvent(event);
    // viewChanged goes out even for a key that applyKey does not handle.
    emit viewChanged(view_.xoff, view_.yoff, view_.zoom);
}
