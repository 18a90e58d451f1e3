#pragma once
// Shifts the components of the current palette's entries (or of the selected
// ones) in a chosen colour model by fixed offsets, clamping the results to
// [0, 1] or wrapping them around it. Settings kind "component_manipulation";
// no presets.

#include <array>
#include <set>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QComboBox;
class QCombinedSliderSpin;
class QSqlDatabase;

class ComponentManipDialog : public PaletteDialog {
    Q_OBJECT

public:
    ComponentManipDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("component_manipulation"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QComboBox* mode = nullptr;
    QCheckBox* wrap = nullptr;
    /// The offsets of the model's four components, -100..100 (hundredths).
    std::array<QCombinedSliderSpin*, 4> offsets {};

public slots:
    /// The value slot of the offsets, "Wrap" and "Selected only".
    void valueChanged(int value);
    /// Labels the offsets after the model's components; the fourth is
    /// enabled only for a model that has one (CMYK). A model outside the
    /// table (no current entry) is labelled as RGB. The values stay.
    void setMode(int mode);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
