#pragma once
// Rotates the current palette's entries by an offset: 1 moves the first
// entry to the end, -1 the last to the front. Settings kind "shift_order";
// no presets.

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCombinedSliderSpin;
class QSqlDatabase;

class ShiftOrderDialog : public PaletteDialog {
    Q_OBJECT

public:
    ShiftOrderDialog(
        QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("shift_order"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QCombinedSliderSpin* offset = nullptr;

public slots:
    void valueChanged(int value);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
