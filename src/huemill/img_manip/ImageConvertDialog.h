#pragma once
// Converts the current image by brightness into an indexed or continuous
// image on a chosen palette, with a live preview. Each change of the panel
// builds a new preview with a fresh ImageConverter.

#include "huemill/img_manip/ImageDialogFrame.h"

class ImageConvertSettingsWidget;

class ImageConvertDialog : public ImageDialogFrame {
    Q_OBJECT

public:
    /// The image must exist; the dialog reads its display image and palette.
    ImageConvertDialog(QWidget* parent, const PaletteDB* db, QSqlDatabase* settingsDb,
        const HMImage* image, const Palette<unsigned int>& lastPalette);
    ~ImageConvertDialog() override;

    QString getSettings() const override;

    ImageConvertSettingsWidget* panel = nullptr;

public slots:
    void setMode(HMImage::ImageMode f);
    void setPaletteMethod(int value);

protected:
    bool applyPanelSettings(const std::vector<KeyValue>& settings) override;
    HMImage* runWorker(std::vector<ConversionError>& errors) override;
};
