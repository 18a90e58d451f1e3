#pragma once
// The base of the image generator dialogs: the window runs one modal and, after
// OK, takes the image that generate() renders.
//
// Until the real generators replace them, the derived classes are stand-ins:
// an empty dialog with OK and Cancel that generates a 256 by 256 pixel 8-bit
// ramp through the palette.

#include <QDialog>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class HMImage;
class QSqlDatabase;

class GenImageDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    GenImageDialog(QWidget* parent, const QString& title, const QString& settingsName,
        const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);

    /// A new image that the caller owns, rendered with the dialog's parameters.
    virtual HMImage* generate();

    QString getSettingsName() const override { return settingsName_; }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

protected:
    Palette<unsigned int> palette_;
    QSqlDatabase* settingsDb_;

private:
    QString settingsName_;
};
