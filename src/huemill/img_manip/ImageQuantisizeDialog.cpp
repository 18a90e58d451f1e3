/*
 * Quantise dialog built on the shared frame. The constructor creates the panel, routes its five
 * change signals to slots that only call rebuild, and calls buildFrame last to restore the
 * settings and build the first preview. Each preview asks the panel for a fresh ImageQuantisizer,
 * so the slots ignore their arguments.
 */
#include "huemill/img_manip/ImageQuantisizeDialog.h"

#include "huemill/img_manip/ImageQuantisizeSettingsWidget.h"
#include "huemill/img_manip/ImageQuantisizer.h"

ImageQuantisizeDialog::ImageQuantisizeDialog(QWidget* parent, const PaletteDB* db,
    QSqlDatabase* settingsDb, const HMImage* image, const Palette<unsigned int>& lastPalette,
    int maxPaletteSize)
    : ImageDialogFrame(parent, db, image), maxPaletteSize_(maxPaletteSize)
{
    panel = new ImageQuantisizeSettingsWidget(this, db, lastPalette, maxPaletteSize);
    connect(panel, &ImageQuantisizeSettingsWidget::formatChanged, this,
        &ImageQuantisizeDialog::setFormat);
    connect(panel, &ImageQuantisizeSettingsWidget::paletteMethodChanged, this,
        &ImageQuantisizeDialog::setPaletteMethod);
    connect(panel, &ImageQuantisizeSettingsWidget::ditherMethodChanged, this,
        &ImageQuantisizeDialog::setDitherMethod);
    connect(panel, &ImageQuantisizeSettingsWidget::quantisizeMethodChanged, this,
        &ImageQuantisizeDialog::setQuantisizeMethod);
    connect(panel, &ImageQuantisizeSettingsWidget::valueChanged, this,
        &ImageQuantisizeDialog::setValue);
    buildFrame(panel, settingsDb, 11);
}

ImageQuantisizeDialog::~ImageQuantisizeDialog() = default;

QString ImageQuantisizeDialog::getSettings() const { return panel->getSettings(); }

bool ImageQuantisizeDialog::applyPanelSettings(const std::vector<KeyValue>& settings)
{
    return panel->setSettings(settings);
}

void ImageQuantisizeDialog::setFormat(HMImage::ImageMode f)
{
    (void)f;
    rebuild();
}

void ImageQuantisizeDialog::setPaletteMethod(int value)
{
    (void)value;
    rebuild();
}

void ImageQuantisizeDialog::setDitherMethod(int value)
{
    (void)value;
    rebuild();
}

void ImageQuantisizeDialog::setQuantisizeMethod(int value)
{
    (void)value;
    rebuild();
}

void ImageQuantisizeDialog::setValue(int value)
{
    (void)value;
    rebuild();
}

HMImage* ImageQuantisizeDialog::runWorker(std::vector<ConversionError>& errors)
{
    std::unique_ptr<ImageQuantisizer> worker(panel->createQuantisizer());
    // The connection is made before the run, so the palette the worker announces on success
    // reaches setNewPalette. The worker is destroyed on return, which ends the connection.
    connect(worker.get(), &ImageQuantisizer::paletteChanged, this,
        &ImageQuantisizeDialog::setNewPalette);
    // Errors left by the panel's setup, such as a database or file palette that failed to load,
    // stop the run before any quantising.
    if (!worker->getErrors().empty()) {
        errors = worker->getErrors();
        return nullptr;
    }
    HMImage* result = worker->quantisize(*source_, sourcePalette_);
    // The errors a failed run leaves are handed back. The frame then keeps its earlier result and
    // preview.
    if (!result)
        errors = worker->getErrors();
    return result;
}
