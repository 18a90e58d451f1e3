#pragma once
// Generates a palette from one cosine curve per channel,
// a + b cos(2 pi (c t + d)), with the coefficients, the palette size and
// "Keep aspect" (t spans [0, 1) whatever the size) as controls. Settings kind
// "cosini"; eleven built-in presets.

#include <array>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QCombinedSliderSpin;
class QDoubleSpinBox;
class QSqlDatabase;

class CosPaletteDialog : public PaletteDialog {
    Q_OBJECT

public:
    CosPaletteDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("cosini"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    /// Copies the last computed palette into out.
    void getPalette(Palette<unsigned int>& out) const;

    /// Red a, b, c, d, green a, b, c, d, blue a, b, c, d.
    std::array<QDoubleSpinBox*, 12> coefficients {};
    QCombinedSliderSpin* size = nullptr;
    QCheckBox* keepAspect = nullptr;

public slots:
    // Value slots of the coefficients, and of the size and "Keep aspect".
    void setValue(double value);
    void setValue(int value);

private:
    void changed();

    SettingsRows rows_;
    Palette<unsigned int> palette_;
};
