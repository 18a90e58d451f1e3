/*
 * Keeps a colour for a push button and, on each setColor, redraws the button's icon as a filled
 * square of that colour.
 */
#include "utils/qt/colorwidgets/ColorPushButton.h"

#include <QPainter>
#include <QPixmap>

ColorPushButton::ColorPushButton(
    const QIcon& icon, const QColor& color, int iconSize, QWidget* parent)
    : QPushButton(icon, QString(), parent), color_(color), iconSize_(iconSize)
{ }

void ColorPushButton::setColor(QColor c)
{
    color_ = c;
    updateIcon();
}

void ColorPushButton::updateIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels; outside the square stays clear.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBrush(QBrush(color_, Qt::SolidPattern));
        // Pen and brush share the colour, so the rectangle's outline matches its fill.
        painter.setPen(color_);
        painter.drawRect(1, 1, iconSize_ - 2, iconSize_ - 2);
    }
    setIcon(QIcon(pixmap));
}
