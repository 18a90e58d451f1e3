#pragma once
// The base of the dialogs that compute a new palette for the main window. A
// palette dialog emits its resulting palette through paletteChanged on every
// recompute, so the window can show a live preview; the window's runner keeps
// the old palette, records the new one on OK and restores the old one on
// Cancel.
//
// Until the real dialogs replace them, the derived classes are stand-ins: an
// empty dialog with OK and Cancel whose result is its source palette.

#include <QDialog>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class PaletteDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    PaletteDialog(QWidget* parent, const QString& title, const QString& settingsName,
        const Palette<unsigned int>& source);

    /// Whether the previews recolour the image (every dialog but the sorting).
    virtual bool appliesToImage() const { return true; }
    /// Builds the resulting palette and emits it; with force false nothing
    /// happens while the dialog restores its settings.
    virtual void recompute(bool force);

    QString getSettingsName() const override { return settingsName_; }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

signals:
    void paletteChanged(const Palette<unsigned int>& palette);

protected:
    Palette<unsigned int> source_;

private:
    QString settingsName_;
};
