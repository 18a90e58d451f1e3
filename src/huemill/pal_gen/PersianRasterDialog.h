#pragma once
// The Persian raster: a palette of a chosen size walked through the current
// palette in fins, runs of entries taken at a fixed step, each run starting
// a fixed step after the previous one. Settings kind "persian_raster", nine
// built-in presets.

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCombinedSliderSpin;
class QSqlDatabase;

class PersianRasterDialog : public PaletteDialog {
    Q_OBJECT

public:
    PersianRasterDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, int maxPaletteSize);

    /// The index reduced into the source, 0 .. N - 1 (0 for an empty source).
    int wrapIndex(int index) const;

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("persian_raster"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QCombinedSliderSpin* finHeight = nullptr;
    QCombinedSliderSpin* betweenIncrement = nullptr;
    QCombinedSliderSpin* innerIncrement = nullptr;
    QCombinedSliderSpin* offset = nullptr;
    QCombinedSliderSpin* size = nullptr;

public slots:
    /// The value slot of the five controls.
    void valueChanged(int value);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
