#pragma once
// The label that shows the current image as a pixmap, scaled by its own size.
// A wheel turn over it asks for a zoom instead of scrolling; clicks are
// swallowed. The image dialogs use it for their previews too.

#include <QLabel>

class QMouseEvent;
class QWheelEvent;

class ImageLabel : public QLabel {
    Q_OBJECT

public:
    explicit ImageLabel(QWidget* parent = nullptr, Qt::WindowFlags f = {});

    /// The zoom step a wheel event asks for: notches of 120 angle units as
    /// whole steps (forward positive); a pixel delta (touchpads) only when the
    /// event has no angle delta; 0 when it has neither.
    static double wheelSteps(const QPoint& angleDelta, const QPoint& pixelDelta);

signals:
    void zoomChanged(double val);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
