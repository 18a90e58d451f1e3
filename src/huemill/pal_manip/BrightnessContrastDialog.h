#pragma once
// Changes the brightness and contrast of the current palette's entries (or of
// the selected ones). Settings kind "brightness_contrast"; no presets.

#include <set>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCombinedSliderSpin;
class QSqlDatabase;

class BrightnessContrastDialog : public PaletteDialog {
    Q_OBJECT

public:
    BrightnessContrastDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("brightness_contrast"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QCombinedSliderSpin* brightness = nullptr;
    QCombinedSliderSpin* contrast = nullptr;

public slots:
    /// The value slot of both controls and of "Selected only".
    void valueChanged(int value);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
