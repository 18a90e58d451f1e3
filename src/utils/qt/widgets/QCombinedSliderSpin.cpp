#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

QCombinedSliderSpin::QCombinedSliderSpin(
    const QString& text, int min, int max, int value, int step, int tickInterval, QWidget* parent)
    : QWidget(parent), label(new QLabel(text, this)), slider(new QSlider(this)),
      spin(new QSpinBox(this))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addSpacing(16);
    row->addStretch();
    row->addWidget(spin);
    column->addWidget(top);
    column->addWidget(slider);

    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    spin->setMaximumWidth(100);

    slider->setOrientation(Qt::Horizontal);
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setRange(min, max);
    slider->setValue(value);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(tickInterval);
    slider->setSingleStep(1);

    connect(
        spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &QCombinedSliderSpin::spinChanged);
    connect(slider, &QSlider::valueChanged, this, &QCombinedSliderSpin::sliderChanged);
}

void QCombinedSliderSpin::setEnabled(bool enabled)
{
    label->setEnabled(enabled);
    slider->setEnabled(enabled);
    spin->setEnabled(enabled);
}

void QCombinedSliderSpin::sliderChanged(int value)
{
    spin->setValue(value);
    emit valueChanged(value);
}

void QCombinedSliderSpin::spinChanged(int value)
{
    slider->setValue(value);
    emit valueChanged(value);
}

void QCombinedSliderSpin::setRange(int min, int max)
{
    const int kept = spin->value();
    spin->setRange(min, max);
    slider->setRange(min, max);
    spin->setValue(kept);
    slider->setValue(kept);
    emit valueChanged(spin->value());
}

void QCombinedSliderSpin::setValue(int value)
{
    spin->setValue(value);
    slider->setValue(value);
}

void QCombinedSliderSpin::setText(const QString& text) { label->setText(text); }

int QCombinedSliderSpin::value() const { return slider->value(); }
