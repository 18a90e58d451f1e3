#include "utils/qt/colorwidgets/ColorPushButton.h"

#include <QPainter>
#include <QPixmap>

ColorPushButton::ColorPushButton(
    const QIcon& icon, const QColor& colour, int iconSize, QWidget* parent)
    : QPushButton(icon, QString(), parent), myColor(colour), iconSize(iconSize)
{ }

void ColorPushButton::setColor(QColor c)
{
    myColor = c;
    updateIcon();
}

void ColorPushButton::updateIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels; outside the square stays clear.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBrush(QBrush(myColor, Qt::SolidPattern));
        painter.setPen(myColor);
        painter.drawRect(1, 1, iconSize - 2, iconSize - 2);
    }
    setIcon(QIcon(pixmap));
}
