#include "huemill/core/ImageLabel.h"

#include <QMouseEvent>
#include <QWheelEvent>

ImageLabel::ImageLabel(QWidget* parent, Qt::WindowFlags f) : QLabel(parent, f) { }

double ImageLabel::wheelSteps(const QPoint& angleDelta, const QPoint& pixelDelta)
{
    // Touchpads send both deltas; the pixel one counts single pixels of
    // scrolling and would zoom several times per event, so the angle delta
    // (fractions of a notch) comes first.
    if (!angleDelta.isNull())
        return angleDelta.y() * 0.125 / 15.0;
    if (!pixelDelta.isNull())
        return pixelDelta.y();
    return 0.0;
}

void ImageLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ImageLabel::wheelEvent(QWheelEvent* event)
{
    if (!event->angleDelta().isNull() || !event->pixelDelta().isNull())
        emit zoomChanged(wheelSteps(event->angleDelta(), event->pixelDelta()));
    event->accept();
}
