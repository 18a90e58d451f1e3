#pragma once
// Shifts the hue, saturation and value of the current palette's entries (or
// of the selected ones); with "Colorize" the hue is replaced instead.
// Settings kind "hue_saturation_value"; no presets.

#include <set>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QCombinedSliderSpin;
class QSqlDatabase;

class HueSaturationValueDialog : public PaletteDialog {
    Q_OBJECT

public:
    HueSaturationValueDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("hue_saturation_value"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QCombinedSliderSpin* hue = nullptr;
    QCombinedSliderSpin* saturation = nullptr;
    QCombinedSliderSpin* value = nullptr;
    QCheckBox* colorize = nullptr;

public slots:
    /// The value slot of the three controls, "Colorize" and "Selected only".
    void valueChanged(int value);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
