#include "utils/qt/colorwidgets/SelectColorButton.h"

#include "utils/qt/widgets/Prompts.h"

SelectColorButton::SelectColorButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &SelectColorButton::changeColor);
}

void SelectColorButton::setColor(const QColor& color)
{
    myColor = color;
    updateColor();
    emit colorChanged(myColor);
}

void SelectColorButton::updateColor()
{
    setStyleSheet(QStringLiteral("background-color: ") + myColor.name());
}

void SelectColorButton::colorChanged2(QColor color)
{
    myColor = color;
    updateColor();
    emit colorChanged(myColor);
}

void SelectColorButton::changeColor()
{
    const QColor kept = myColor;
    const QColor picked = Prompts::current().getColor(
        parentWidget(), myColor, QString(), [this](const QColor& c) { colorChanged2(c); });
    myColor = picked.isValid() ? picked : kept;
    updateColor();
    // Also on Cancel, so that listeners that followed the preview return to
    // the old colour.
    emit colorChanged(myColor);
}
