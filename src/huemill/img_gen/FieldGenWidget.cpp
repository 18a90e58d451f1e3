/*
 * Drives the shared preview of the field generators: it keeps the current method, offsets and
 * steps, draws them with the chosen fragment shader, and turns mouse, wheel and key input into new
 * offsets or steps. Every shader source is read once in the constructor, and setMethod only swaps
 * which one is used. Navigation changes the values here first and then emits offsetChanged and/or
 * stepsChanged. setOffset and setSteps take values from outside and repaint. paintGL hands the
 * offsets and steps to the shader as uniforms, and drawBands in GenImageWidget also calls it band
 * by band for off-screen renders.
 */
#include "huemill/img_gen/FieldGenWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

// For example, the name "noise" becomes ":res/shader/noise.glsl".
std::string shaderPath(const std::string& name) { return ":res/shader/" + name + ".glsl"; }

} // namespace

FieldGenWidget::FieldGenWidget(QWidget* parent, const Palette<unsigned int>& palette, Traits traits)
    : GenImageWidget(parent, palette, readShaderSource(shaderPath(traits.shaders.at(0))),
        readShaderSource(":res/shader/default_vshader.glsl")),
      traits_(std::move(traits))
{
    for (const std::string& name : traits_.shaders)
        fragmentSources_.push_back(readShaderSource(shaderPath(name)));
}

int FieldGenWidget::sourceIndex(int method) const
{
    const int count = static_cast<int>(fragmentSources_.size());
    constexpr int METHODS = 6; // the dialogs' entries
    // With 3 sources: methods 0 to 2 map to themselves, 4 gives 1 and 5 gives 2. Both -1 and 7
    // give 0.
    if (method >= 0 && method < count)
        return method;
    if (method >= count && method < METHODS)
        return method % count;
    return 0;
}

void FieldGenWidget::setMethod(int index)
{
    method_ = index;
    // setFragmentSource clears the base widget's initialised flag, so prepareGL rebuilds the
    // program and palette texture at the next paint.
    setFragmentSource(fragmentSources_[static_cast<size_t>(sourceIndex(index))]);
    repaint();
}

void FieldGenWidget::setOffset(double xoff, double yoff, double zoff)
{
    xoff_ = xoff;
    yoff_ = yoff;
    zoff_ = zoff;
    repaint();
}

void FieldGenWidget::setSteps(double xAdd, double yAdd)
{
    xAdd_ = xAdd;
    yAdd_ = yAdd;
    repaint();
}

void FieldGenWidget::initializeGL() { initGL(); }

void FieldGenWidget::paintGL()
{
    prepareGL();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!glAvailable())
        return;
    // The program may have been rebuilt by prepareGL after a method change, so the uniform
    // locations are looked up on every paint.
    const GLuint id = program();
    glUseProgram(id);
    const GLfloat off[4] = {
        static_cast<GLfloat>(xoff_), static_cast<GLfloat>(yoff_), static_cast<GLfloat>(zoff_), 0};
    glUniform4fv(glGetUniformLocation(id, "off"), 1, off);
    if (traits_.noise) {
        // Only x and y carry steps. z is fixed at 1 and w at 0.
        const GLfloat scale[4] = {static_cast<GLfloat>(xAdd_), static_cast<GLfloat>(yAdd_), 1, 0};
        glUniform4fv(glGetUniformLocation(id, "scale"), 1, scale);
    }
    bindPaletteTexture();
    drawQuad();
}

void FieldGenWidget::dragOffset(QPoint pos)
{
    using JuliaNavigation::clampValue;
    if (width() <= 0 || height() <= 0)
        return;
    // The drag is scaled by the current step, so the picture moves with the pointer at any zoom.
    // For example, 32 pixels right on a 320 pixel widget with xAdd 2 gives dx 0.2: xoff rises by
    // 0.2 for a gradient and falls by 0.2 for noise.
    const double dx = static_cast<double>(pos.x() - lastPos_.x()) / width() * xAdd_;
    const double dy = static_cast<double>(pos.y() - lastPos_.y()) / height() * yAdd_;
    // The picture follows the mouse: the gradient moves its centre with it,
    // the noise moves its sample point against it.
    const double sign = traits_.noise ? -1 : 1;
    xoff_ = clampValue(xoff_ + sign * dx, -DRAG_OFFSET_LIMIT, DRAG_OFFSET_LIMIT);
    // Screen y grows downward, so the y term takes the opposite sign from x.
    yoff_ = clampValue(yoff_ - sign * dy, -DRAG_OFFSET_LIMIT, DRAG_OFFSET_LIMIT);
    lastPos_ = pos;
    emit offsetChanged(xoff_, yoff_, zoff_);
    update();
}

void FieldGenWidget::dragSteps(QPoint pos)
{
    using JuliaNavigation::clampValue;
    if (width() <= 0 || height() <= 0)
        return;
    const double dx = static_cast<double>(pos.x() - lastPos_.x()) / width();
    const double dy = static_cast<double>(pos.y() - lastPos_.y()) / height();
    // A drag across the full width changes the step by 4. Dragging right shrinks xAdd, dragging
    // down grows yAdd, and both stay within 0.1 to 100.
    xAdd_ = clampValue(xAdd_ - dx * 4, STEP_MIN, STEP_MAX);
    yAdd_ = clampValue(yAdd_ + dy * 4, STEP_MIN, STEP_MAX);
    lastPos_ = pos;
    emit stepsChanged(xAdd_, yAdd_);
    update();
}

void FieldGenWidget::mousePressEvent(QMouseEvent* event)
{
    // Only these two buttons restart a drag; the middle button leaves lastPos_ untouched.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        lastPos_ = event->pos();
}

void FieldGenWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With both buttons held, one move changes both the offsets and the steps.
    if (event->buttons() & Qt::LeftButton)
        dragOffset(event->pos());
    if (event->buttons() & Qt::RightButton)
        dragSteps(event->pos());
}

void FieldGenWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release applies the last stretch of movement since the previous move event.
    if (event->button() == Qt::LeftButton)
        dragOffset(event->pos());
    else if (event->button() == Qt::RightButton)
        dragSteps(event->pos());
}

void FieldGenWidget::wheelEvent(QWheelEvent* event)
{
    using JuliaNavigation::clampValue;
    // Whole notches only: less than a notch changes nothing.
    const int notches = wheel_.add(event->angleDelta().y());
    if (notches == 0)
        return;
    // One notch up turns a step of 2 into 2.4, and one notch down turns it into about 1.67. Two
    // notches use a factor of 2.4. Any step below 1, such as the starting 0.1, becomes 1 after a
    // notch.
    const double factor = std::abs(notches) * 1.2;
    if (notches < 0) {
        xAdd_ /= factor;
        yAdd_ /= factor;
    } else {
        xAdd_ *= factor;
        yAdd_ *= factor;
    }
    xAdd_ = clampValue(xAdd_, WHEEL_STEP_MIN, STEP_MAX);
    yAdd_ = clampValue(yAdd_, WHEEL_STEP_MIN, STEP_MAX);
    emit stepsChanged(xAdd_, yAdd_);
    update();
}

void FieldGenWidget::keyPressEvent(QKeyEvent* event)
{
    using JuliaNavigation::clampValue;
    switch (event->key()) {
    case Qt::Key_Left:
        xoff_ -= 0.1;
        break;
    case Qt::Key_Right:
        xoff_ += 0.1;
        break;
    case Qt::Key_Up:
        yoff_ += 0.1;
        break;
    case Qt::Key_Down:
        yoff_ -= 0.1;
        break;
    default:
        GenImageWidget::keyPressEvent(event);
        break;
    }
    // Every key reaches this point, arrow or not. Offsets that a drag pushed past ±10 are pulled
    // back to ±10, and both signals go out even when nothing changed.
    xoff_ = clampValue(xoff_, -KEY_OFFSET_LIMIT, KEY_OFFSET_LIMIT);
    yoff_ = clampValue(yoff_, -KEY_OFFSET_LIMIT, KEY_OFFSET_LIMIT);
    emit offsetChanged(xoff_, yoff_, zoff_);
    emit stepsChanged(xAdd_, yAdd_);
}
