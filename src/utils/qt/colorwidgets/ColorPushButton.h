#pragma once
// A push button with an icon that becomes a small square of its colour once
// a colour is set. It opens no colour chooser itself.

#include <QColor>
#include <QIcon>
#include <QPushButton>

class ColorPushButton : public QPushButton {
    Q_OBJECT
public:
    /// Shows the given icon until the first setColor.
    ColorPushButton(const QIcon& icon, const QColor& color, int iconSize, QWidget* parent);

    /// Draws the icon from the stored colour: a square from (1, 1), icon size
    /// - 2 wide and high, on a transparent 16 by 16 pixmap.
    void updateIcon();
    const QColor& getColor() const { return color_; }

public slots:
    void setColor(QColor c);

private:
    QColor color_;
    int iconSize_;
};
