#pragma once
// Stand-in for the image quantise dialog: its constructor and operations, an empty
// dialog with OK and Cancel whose result is a copy of its source image. The
// dialog's own issue replaces it.

#include <QDialog>

#include <memory>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class HMImage;
class PaletteDB;
class QSqlDatabase;

class ImageQuantisizeDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    ImageQuantisizeDialog(QWidget* parent, const PaletteDB* db, QSqlDatabase* settingsDb,
        const HMImage* image, const Palette<unsigned int>& lastPalette, int maxPaletteSize);
    ~ImageQuantisizeDialog() override;

    /// The result, owned by the dialog; null when there is none.
    const HMImage* resultImage() const { return result_.get(); }

    QString getSettingsName() const override { return QStringLiteral("image_quantisize"); }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

private:
    const PaletteDB* db_;
    QSqlDatabase* settingsDb_;
    Palette<unsigned int> lastPalette_;
    int maxPaletteSize_;
    std::unique_ptr<HMImage> result_;
};
