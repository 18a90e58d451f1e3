#pragma once
// Changes the number of entries of the current palette: a larger size applies
// the chosen extension method, a smaller one the chosen reduction method.
// Settings kind "set_palette_size"; no presets.

#include <vector>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QComboBox;
class QSpinBox;
class QSqlDatabase;

class PaletteSizeDialog : public PaletteDialog {
    Q_OBJECT

public:
    PaletteSizeDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const RGBAColor<unsigned int>& defaultColor,
        int maxPaletteSize);

    /// The n positions in the source that the stretching and sampling
    /// methods read: i * (N - 1) / (n - 1), from 0 to N - 1 (0 when n = 1).
    std::vector<double> samplePositions(int n) const;

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("set_palette_size"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    /// The background colour of the background methods.
    const RGBAColor<unsigned int>& defaultColor() const { return defaultColor_; }

    QComboBox* extensionMethod = nullptr;
    QComboBox* reductionMethod = nullptr;
    QSpinBox* size = nullptr;

public slots:
    /// The value slot of both combos and the size.
    void setParam(int value);

private:
    Palette<unsigned int> source_;
    RGBAColor<unsigned int> defaultColor_;
    SettingsRows rows_;
};
