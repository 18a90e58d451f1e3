/*
 * Puts a label and a spin box on one row above a horizontal slider, with both parts sharing one
 * range and value. A change in either part sets the other part and emits valueChanged. value()
 * reads the slider.
 */
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

QCombinedSliderSpin::QCombinedSliderSpin(
    const QString& text, int min, int max, int value, int step, int tickInterval, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text, this)), slider_(new QSlider(this)),
      spin_(new QSpinBox(this))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_);
    row->addSpacing(16);
    row->addStretch();
    row->addWidget(spin_);
    column->addWidget(top);
    column->addWidget(slider_);

    spin_->setRange(min, max);
    spin_->setSingleStep(step);
    spin_->setValue(value);
    spin_->setMaximumWidth(100);

    slider_->setOrientation(Qt::Horizontal);
    slider_->setFocusPolicy(Qt::StrongFocus);
    slider_->setRange(min, max);
    slider_->setValue(value);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(tickInterval);
    slider_->setSingleStep(1);

    // Connected only after both parts hold their initial value, so the constructor emits nothing.
    connect(spin_, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &QCombinedSliderSpin::spinChanged);
    connect(slider_, &QSlider::valueChanged, this, &QCombinedSliderSpin::sliderChanged);
}

void QCombinedSliderSpin::setEnabled(bool enabled)
{
    label_->setEnabled(enabled);
    slider_->setEnabled(enabled);
    spin_->setEnabled(enabled);
}

void QCombinedSliderSpin::sliderChanged(int value)
{
    // Setting the spin box re-enters through spinChanged, but the slider already holds the value,
    // so the loop stops there.
    spin_->setValue(value);
    emit valueChanged(value);
}

void QCombinedSliderSpin::spinChanged(int value)
{
    slider_->setValue(value);
    emit valueChanged(value);
}

void QCombinedSliderSpin::setRange(int min, int max)
{
    // Example: value 50 and new range 0..20. Setting the range clamps the spin box to 20, setting
    // 50 again clamps to 20 in both parts, and 20 is emitted.
    const int kept = spin_->value();
    spin_->setRange(min, max);
    slider_->setRange(min, max);
    spin_->setValue(kept);
    slider_->setValue(kept);
    emit valueChanged(spin_->value());
}

void QCombinedSliderSpin::setValue(int value)
{
    spin_->setValue(value);
    // The spin box's signal has usually moved the slider already, so this call then changes
    // nothing.
    slider_->setValue(value);
}

void QCombinedSliderSpin::setText(const QString& text) { label_->setText(text); }

int QCombinedSliderSpin::value() const { return slider_->value(); }
