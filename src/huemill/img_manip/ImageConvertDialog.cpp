/*
 * Connects the convert settings panel to the shared image dialog frame. Panel changes call
 * rebuild, and each preview comes from a new ImageConverter that the panel configures; the
 * worker's palette announcement updates the result strip.
 */
#include "huemill/img_manip/ImageConvertDialog.h"

#include "huemill/img_manip/ImageConvertSettingsWidget.h"
#include "huemill/img_manip/ImageConverter.h"

ImageConvertDialog::ImageConvertDialog(QWidget* parent, const PaletteDB* db,
    QSqlDatabase* settingsDb, const HMImage* image, const Palette<unsigned int>& lastPalette)
    : ImageDialogFrame(parent, db, image)
{
    panel = new ImageConvertSettingsWidget(this, db, lastPalette);
    connect(panel, &ImageConvertSettingsWidget::modeChanged, this, &ImageConvertDialog::setMode);
    connect(panel, &ImageConvertSettingsWidget::paletteMethodChanged, this,
        &ImageConvertDialog::setPaletteMethod);
    buildFrame(panel, settingsDb, 5);
}

ImageConvertDialog::~ImageConvertDialog() = default;

QString ImageConvertDialog::getSettings() const { return panel->getSettings(); }

bool ImageConvertDialog::applyPanelSettings(const std::vector<KeyValue>& settings)
{
    return panel->setSettings(settings);
}

// createConverter reads the mode from the panel again, so only the rebuild matters here.
void ImageConvertDialog::setMode(HMImage::ImageMode f)
{
    (void)f;
    rebuild();
}

void ImageConvertDialog::setPaletteMethod(int value)
{
    (void)value;
    rebuild();
}

// The connection is made before the error check so the palette that convert announces reaches
// setNewPalette; the worker is deleted on return, on either path.
HMImage* ImageConvertDialog::runWorker(std::vector<ConversionError>& errors)
{
    std::unique_ptr<ImageConverter> worker(panel->createConverter());
    connect(
        worker.get(), &ImageConverter::paletteChanged, this, &ImageConvertDialog::setNewPalette);
    if (!worker->getErrors().empty()) {
        errors = worker->getErrors();
        return nullptr;
    }
    return worker->convert(*source_);
}
