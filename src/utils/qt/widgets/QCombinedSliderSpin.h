#pragma once
// A labelled integer control: a spin box and a horizontal slider kept in
// step, reporting one value. A change of either part makes the other follow
// and emits valueChanged twice with the same value (once through each part).

#include <QString>
#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

class QCombinedSliderSpin : public QWidget {
    Q_OBJECT
public:
    /// A value outside min..max is clamped by both parts.
    QCombinedSliderSpin(const QString& label, int min, int max, int value, int step,
        int tickInterval, QWidget* parent);

    /// Keeps the value (clamped to the new range) and emits valueChanged
    /// with it, even when nothing changed.
    void setRange(int min, int max);
    /// Sets the spin box, then the slider; emits only when the value changes.
    void setValue(int value);
    void setText(const QString& text);
    /// The slider's value.
    int value() const;

signals:
    void valueChanged(int value);

public slots:
    /// Enables or disables the label, the slider and the spin box.
    void setEnabled(bool enabled);
    void sliderChanged(int value);
    void spinChanged(int value);

private:
    QLabel* label_;
    QSlider* slider_;
    QSpinBox* spin_;
};
