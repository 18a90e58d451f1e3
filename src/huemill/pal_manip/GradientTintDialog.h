#pragma once
// Blends the entries of an index range of the current palette (or the
// selected ones among them) toward a tint that runs from a begin colour and
// opacity at the first index to an end colour and opacity at the last, the
// colour interpolated in a chosen colour model. Settings kind
// "gradienttint", seven built-in presets.
//
// The range is kept consistent: the begin index stays below the end index,
// and the end index may reach the palette size n, one past the last entry.

#include <set>

#include <QColor>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class ColorPushButton;
class QComboBox;
class QCombinedSliderSpin;
class QSqlDatabase;

class GradientTintDialog : public PaletteDialog {
    Q_OBJECT

public:
    GradientTintDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("gradienttint"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    const QColor& beginColor() const { return color1_; }
    const QColor& endColor() const { return color2_; }

    ColorPushButton* colorButton1 = nullptr;
    ColorPushButton* colorButton2 = nullptr;
    QCombinedSliderSpin* opacity1 = nullptr;
    QCombinedSliderSpin* opacity2 = nullptr;
    QCombinedSliderSpin* index1 = nullptr;
    QCombinedSliderSpin* index2 = nullptr;
    QComboBox* mode = nullptr;

public slots:
    /// The value slot of every control: keeps the index ranges consistent,
    /// recomputes and marks the settings changed.
    void valueChanged(int value);
    void setColor1();
    void setColor2();
    /// The colour dialogs' live choices: preview without marking the settings
    /// changed.
    void currentColor1Changed(const QColor& col);
    void currentColor2Changed(const QColor& col);

private:
    /// Begin range 0..min(end, n - 2), then end range max(begin + 1, 1)..n,
    /// each keeping or clamping its value. Call with the loading flag raised.
    void limitIndexRanges();
    int paletteSize() const { return static_cast<int>(source_.colors.size()); }

    QColor color1_;
    QColor color2_;
    Palette<unsigned int> source_;
    // The indices a settings text asks for, applied after the other rows.
    int storedIndex1_ = 0;
    int storedIndex2_ = 0;
    SettingsRows rows_;
};
