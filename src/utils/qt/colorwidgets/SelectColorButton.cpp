#include "utils/qt/colorwidgets/SelectColorButton.h"

#include <QColorDialog>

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
    QColorDialog dialog(myColor, parentWidget());
    connect(&dialog, &QColorDialog::currentColorChanged, this, &SelectColorButton::colorChanged2);
    if (dialog.exec() == QDialog::Accepted)
        myColor = dialog.currentColor();
    else
        myColor = kept;
    updateColor();
    // Also on Cancel, so that listeners that followed the preview return to
    // the old colour.
    emit colorChanged(myColor);
}
