/*
 * Implements the colour button: a click runs the colour dialog through the current Prompts, and
 * each live choice is stored, painted and emitted. When the dialog closes, the final colour, or
 * the kept one on Cancel, is painted and emitted once more.
 */
#include "utils/qt/colorwidgets/SelectColorButton.h"

#include "utils/qt/widgets/Prompts.h"

SelectColorButton::SelectColorButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &SelectColorButton::changeColor);
}

void SelectColorButton::setColor(const QColor& color)
{
    color_ = color;
    updateColor();
    emit colorChanged(color_);
}

void SelectColorButton::updateColor()
{
    setStyleSheet(QStringLiteral("background-color: ") + color_.name());
}

void SelectColorButton::colorChanged2(QColor color)
{
    color_ = color;
    updateColor();
    emit colorChanged(color_);
}

void SelectColorButton::changeColor()
{
    const QColor kept = color_;
    const QColor picked = Prompts::current().getColor(
        parentWidget(), color_, QString(), [this](const QColor& c) { colorChanged2(c); });
    // An invalid colour from the dialog counts as Cancel.
    color_ = picked.isValid() ? picked : kept;
    updateColor();
    // Also on Cancel, so that listeners that followed the preview return to
    // the old colour.
    emit colorChanged(color_);
}
