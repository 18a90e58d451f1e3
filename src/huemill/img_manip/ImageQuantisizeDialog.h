#pragma once
// Maps the current image onto a palette, with a chosen dithering, into an
// indexed or continuous image, with a live preview. Each change of the panel
// builds a new preview with a fresh ImageQuantisizer. It shares its frame,
// its settings kind and its presets with the image convert dialog.

#include "huemill/img_manip/ImageDialogFrame.h"

class ImageQuantisizeSettingsWidget;

class ImageQuantisizeDialog : public ImageDialogFrame {
    Q_OBJECT

public:
    /// The image must exist. `maxPaletteSize` bounds the palette size spin
    /// box and the palette an image may give.
    ImageQuantisizeDialog(QWidget* parent, const PaletteDB* db, QSqlDatabase* settingsDb,
        const HMImage* image, const Palette<unsigned int>& lastPalette, int maxPaletteSize);
    ~ImageQuantisizeDialog() override;

    QString getSettings() const override;

    ImageQuantisizeSettingsWidget* panel = nullptr;

public slots:
    void setFormat(HMImage::ImageMode f);
    void setPaletteMethod(int value);
    void setDitherMethod(int value);
    void setQuantisizeMethod(int value);
    void setValue(int value);

protected:
    bool applyPanelSettings(const std::vector<KeyValue>& settings) override;
    HMImage* runWorker(std::vector<ConversionError>& errors) override;
    int maxPaletteSize() const override { return maxPaletteSize_; }

private:
    int maxPaletteSize_;
};
