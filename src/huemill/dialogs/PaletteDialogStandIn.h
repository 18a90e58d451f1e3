#pragma once
// The common body of the palette dialogs that are not built yet: an empty
// dialog with OK and Cancel, without a settings bar, whose result is its
// source palette. Each dialog's own work replaces its stand-in by a class
// derived from PaletteDialog; this file goes when the last one is replaced.

#include "huemill/dialogs/PaletteDialog.h"

class PaletteDialogStandIn : public PaletteDialog {
    Q_OBJECT

public:
    PaletteDialogStandIn(QWidget* parent, const QString& title, const QString& settingsName,
        const Palette<unsigned int>& source);

    /// Emits the source palette.
    void recompute(bool force) override;

    QString getSettingsName() const override { return settingsName_; }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

protected:
    Palette<unsigned int> source_;

private:
    QString settingsName_;
};
