/*
 * Builds the quantise panel: the shared palette widgets plus a method and size row, an empty
 * black-and-white row, and the dithering and format combo boxes. Each control's change is
 * re-emitted as a panel signal that the dialog turns into a rebuild. createQuantisizer reads the
 * controls into a new worker. getSettings and setSettings move the format, the palette choice and
 * the dithering through the shared key-value text.
 */
#include "huemill/img_manip/ImageQuantisizeSettingsWidget.h"

#include "huemill/img_manip/ImageQuantisizer.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Continues the shared positions 0 to 2 (grey, extended grey, last palette), so each value is the
// combo position of its item: 3 Quantized, 4 From DB, 5 From file, 6 From image, 7 B/W.
enum QuantizeSource {
    QUANTIZED = 3,
    QUANTIZE_FROM_DB,
    QUANTIZE_FROM_FILE,
    QUANTIZE_FROM_IMAGE,
    BLACK_WHITE
};

} // namespace

ImageQuantisizeSettingsWidget::ImageQuantisizeSettingsWidget(QWidget* parent, const PaletteDB* db,
    const Palette<unsigned int>& lastPalette, int maxPaletteSize)
    : ImagePaletteSettingsWidget(parent, db, lastPalette), maxPaletteSize_(maxPaletteSize)
{
    setObjectName(QStringLiteral("quantisizeSettings"));
    setFixedWidth(200);
    createPaletteWidgets({tr("Grayscale"), tr("Extended grayscale"), tr("Last palette"),
        tr("Quantized"), tr("From DB"), tr("From file"), tr("From image"), tr("B/W")});

    // Black and white has no settings of its own. Its row is an empty widget so that showOnly can
    // treat all four rows alike.
    bwRow = new QWidget(this);
    bwRow->setObjectName(QStringLiteral("bwRow"));
    bwRow->hide();

    methodRow = new QWidget(this);
    methodRow->setObjectName(QStringLiteral("methodRow"));
    auto* form = new QFormLayout(methodRow);
    form->setContentsMargins(0, 0, 0, 0);
    methodCombo = new QComboBox(methodRow);
    methodCombo->setObjectName(QStringLiteral("methodCombo"));
    methodCombo->addItems({tr("Median cut"), tr("Popularity"), tr("Wu"), tr("Distinct HSV")});
    sizeSpin = new QSpinBox(methodRow);
    sizeSpin->setObjectName(QStringLiteral("sizeSpin"));
    // Sizes run from 2 to maxPaletteSize, and the start value of 256 is clamped into that range.
    // The step is maxPaletteSize / 16, for example 16 for a limit of 256.
    sizeSpin->setRange(2, maxPaletteSize);
    sizeSpin->setValue(256);
    sizeSpin->setSingleStep(maxPaletteSize * 16 / 256);
    sizeSpin->setMaximumWidth(100);
    // A quantisation per typed digit would build palettes of 1, 12 and 128
    // entries for "128": the size counts once it is committed (Return, the
    // focus leaving, the arrows, the wheel).
    sizeSpin->setKeyboardTracking(false);
    // Return commits the size (one preview) without reaching the dialog's default button.
    keepReturnIn(sizeSpin);
    form->addRow(tr("Method:"), methodCombo);
    form->addRow(tr("Palette size:"), sizeSpin);
    methodRow->hide();

    // The rows go in bw, db, file, method order, and at most one of them shows.
    createPaletteGroup(120, {bwRow, dbRow, fileRow, methodRow});

    ditherGroup = new QGroupBox(tr("Dithering"), this);
    ditherGroup->setObjectName(QStringLiteral("ditherGroup"));
    auto* ditherLayout = new QVBoxLayout(ditherGroup);
    ditherCombo = new QComboBox(ditherGroup);
    ditherCombo->setObjectName(QStringLiteral("ditherCombo"));
    ditherCombo->addItems({tr("Nearest"), tr("Floyd-Steinberg"), tr("Burkes"),
        tr("Jarvis, Judice & Ninke"), tr("Stucki"), tr("Sierra"), tr("Two Row Sierra"),
        tr("Sierra Lite"), tr("Atkinson"), tr("Bayer2"), tr("Bayer3"), tr("Bayer4"), tr("Bayer8")});
    ditherLayout->addWidget(ditherCombo);

    formatGroup = new QGroupBox(tr("Destination format"), this);
    formatGroup->setObjectName(QStringLiteral("formatGroup"));
    auto* formatLayout = new QVBoxLayout(formatGroup);
    formatCombo = new QComboBox(formatGroup);
    formatCombo->setObjectName(QStringLiteral("formatCombo"));
    formatCombo->addItems({tr("Indexed"), tr("Continuous")});
    formatLayout->addWidget(formatCombo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paletteGroup);
    layout->addWidget(ditherGroup);
    layout->addWidget(formatGroup);
    layout->addStretch();

    connect(methodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ImageQuantisizeSettingsWidget::setQuantisizeMethod);
    connect(sizeSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &ImageQuantisizeSettingsWidget::setValueChanged);
    connect(ditherCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ImageQuantisizeSettingsWidget::setDitherMethod);
    connect(formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ImageQuantisizeSettingsWidget::setMode);
}

void ImageQuantisizeSettingsWidget::setPaletteMethod(int value)
{
    QWidget* shown = nullptr;
    // For example, value 4 (From DB) shows dbRow. Values 0, 1, 2 and 6 have no row, so shown stays
    // null and all four rows hide.
    if (value == QUANTIZED)
        shown = methodRow;
    else if (value == QUANTIZE_FROM_DB)
        shown = dbRow;
    else if (value == QUANTIZE_FROM_FILE)
        shown = fileRow;
    else if (value == BLACK_WHITE)
        shown = bwRow;
    showOnly({bwRow, dbRow, fileRow, methodRow}, shown);
    // Emitted even when the row does not change, so browseDB, chooseFile and setTextChanged each
    // lead to a new preview when they call this with the current index.
    emit paletteMethodChanged(value);
}

void ImageQuantisizeSettingsWidget::setMode(int value)
{
    (void)value;
    // The argument is ignored: position 1 gives continuous, and any other position gives indexed
    // 8-bit.
    emit formatChanged(
        formatCombo->currentIndex() == 1 ? HMImage::MODE_CONTINUOUS : HMImage::MODE_INDEXED_8BIT);
}

void ImageQuantisizeSettingsWidget::setDitherMethod(int value) { emit ditherMethodChanged(value); }

void ImageQuantisizeSettingsWidget::setQuantisizeMethod(int value)
{
    emit quantisizeMethodChanged(value);
}

void ImageQuantisizeSettingsWidget::setValueChanged(int value) { emit valueChanged(value); }

ImageQuantisizer* ImageQuantisizeSettingsWidget::createQuantisizer()
{
    auto* worker = new ImageQuantisizer(db_);
    // The texts are recorded here, from the same fields that setSharedSource reads just below for
    // this worker.
    noteBuiltTexts();
    // setSharedSource handles positions 0 to 2 and the DB and file positions; the switch covers
    // the three sources only this panel has.
    if (!setSharedSource(*worker, QUANTIZE_FROM_DB, QUANTIZE_FROM_FILE)) {
        switch (paletteCombo->currentIndex()) {
        case QUANTIZED:
            worker->setPaletteQuantized(methodCombo->currentIndex(), sizeSpin->value());
            break;
        case QUANTIZE_FROM_IMAGE:
            worker->setPaletteFromImage();
            break;
        case BLACK_WHITE:
            worker->setPaletteBlackWhite();
            break;
        default:
            break; // no source chosen: the worker keeps its grey palette
        }
    }
    worker->setDitherMethod(ditherCombo->currentIndex());
    // Position 0 gives indexed 8-bit, and any other position gives continuous.
    worker->setFormat(
        formatCombo->currentIndex() == 0 ? HMImage::MODE_INDEXED_8BIT : HMImage::MODE_CONTINUOUS);
    // The limit is checked by the From image source, which refuses an image with more colours than
    // this.
    worker->setMaxPaletteSize(maxPaletteSize_);
    return worker;
}

QString ImageQuantisizeSettingsWidget::getSettings() const
{
    QString text;
    // The method and the palette size are not written, so restoring settings leaves those controls
    // as they are.
    QTextStream out(&text);
    out << "format:" << formatCombo->currentIndex() << "\n";
    writePaletteChoice(out);
    out << "dither:" << ditherCombo->currentIndex() << "\n";
    return text;
}

bool ImageQuantisizeSettingsWidget::setSettings(const std::vector<KeyValue>& settings)
{
    // Starting from the current values means a key missing from the list keeps its control as it
    // is.
    int format = formatCombo->currentIndex();
    PaletteChoice choice = currentPaletteChoice();
    int dither = ditherCombo->currentIndex();
    bool ok = true;
    for (const KeyValue& pair : settings) {
        const QString& key = pair.first;
        const QString& value = pair.second;
        if (key == QLatin1String("format"))
            format = value.toInt(&ok, 10);
        else if (key == QLatin1String("dither"))
            dither = value.toInt(&ok, 10);
        else if (key == QLatin1String("bw_threshold"))
            value.toInt(&ok, 10);
        else
            readPaletteChoice(key, value, choice, ok);
        // Nothing has been applied yet when a value fails, so a refused list leaves the panel
        // unchanged.
        if (!ok)
            return false;
    }
    // Each combo box announces only when its index actually changes.
    formatCombo->setCurrentIndex(format);
    applyPaletteChoice(choice);
    ditherCombo->setCurrentIndex(dither);
    return true;
}
