/*
 * Builds the convert panel on the shared palette-settings widget and adds the destination mode
 * controls. A change of palette source shows the matching input row and emits
 * paletteMethodChanged, and a mode or interpolation change emits modeChanged; the dialog turns
 * both into a rebuild. createConverter copies the panel state into a new worker, and getSettings
 * and setSettings move the same state to and from key:value text.
 */
#include "huemill/img_manip/ImageConvertSettingsWidget.h"

#include "huemill/img_manip/ImageConverter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// 3 and 4 are the positions of "From DB" and "From file" in the source list given to
// createPaletteWidgets.
enum ConvertSource { CONVERT_FROM_DB = 3, CONVERT_FROM_FILE };

} // namespace

ImageConvertSettingsWidget::ImageConvertSettingsWidget(
    QWidget* parent, const PaletteDB* db, const Palette<unsigned int>& lastPalette)
    : ImagePaletteSettingsWidget(parent, db, lastPalette)
{
    setObjectName(QStringLiteral("convertSettings"));
    createPaletteWidgets({tr("Grayscale"), tr("Extended grayscale"), tr("Last palette"),
        tr("From DB"), tr("From file")});

    // A row of two blank labels, shown instead of the database or file row when the source needs
    // no input.
    blankRow = new QWidget(this);
    blankRow->setObjectName(QStringLiteral("blankRow"));
    auto* blankLayout = new QHBoxLayout(blankRow);
    blankLayout->setContentsMargins(0, 0, 0, 0);
    blankLayout->addWidget(new QLabel(QStringLiteral(" "), blankRow));
    blankLayout->addWidget(new QLabel(QStringLiteral(" "), blankRow));
    blankRow->hide();

    createPaletteGroup(86, {blankRow, dbRow, fileRow});

    modeGroup = new QGroupBox(tr("Destination mode"), this);
    modeGroup->setObjectName(QStringLiteral("modeGroup"));
    auto* modeLayout = new QVBoxLayout(modeGroup);
    modeCombo = new QComboBox(modeGroup);
    modeCombo->setObjectName(QStringLiteral("modeCombo"));
    modeCombo->addItems({tr("Indexed"), tr("Continuous")});
    interpolateBox = new QCheckBox(tr("Interpolate colors"), modeGroup);
    interpolateBox->setObjectName(QStringLiteral("interpolateBox"));
    interpolateBox->setEnabled(false);
    modeLayout->addWidget(modeCombo);
    modeLayout->addWidget(interpolateBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paletteGroup);
    layout->addWidget(modeGroup);
    layout->addStretch();

    // Both the combo and the check box go to setMode, so toggling interpolation also emits
    // modeChanged and rebuilds the preview although the mode is unchanged.
    connect(modeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ImageConvertSettingsWidget::setMode);
    connect(interpolateBox, &QCheckBox::stateChanged, this, &ImageConvertSettingsWidget::setMode);
}

void ImageConvertSettingsWidget::showRowOf(int source)
{
    QWidget* shown = nullptr;
    if (source == GRAY || source == EXTENDED_GRAY || source == LAST)
        shown = blankRow;
    else if (source == CONVERT_FROM_DB)
        shown = dbRow;
    else if (source == CONVERT_FROM_FILE)
        shown = fileRow;
    showOnly({blankRow, dbRow, fileRow}, shown);
}

void ImageConvertSettingsWidget::setPaletteMethod(int value)
{
    showRowOf(value);
    emit paletteMethodChanged(value);
}

void ImageConvertSettingsWidget::setMode(int value)
{
    (void)value;
    const bool continuous = modeCombo->currentIndex() == 1;
    interpolateBox->setEnabled(continuous);
    emit modeChanged(continuous ? HMImage::MODE_CONTINUOUS : HMImage::MODE_INDEXED_8BIT);
}

ImageConverter* ImageConvertSettingsWidget::createConverter()
{
    auto* worker = new ImageConverter(db_);
    noteBuiltTexts();
    // Without a source chosen the worker keeps its grey palette.
    setSharedSource(*worker, CONVERT_FROM_DB, CONVERT_FROM_FILE);
    // Index 0 gives MODE_INDEXED_8BIT and any other index gives continuous; the check box state is
    // passed even for indexed output.
    worker->setMode(
        modeCombo->currentIndex() == 0 ? HMImage::MODE_INDEXED_8BIT : HMImage::MODE_CONTINUOUS,
        interpolateBox->isChecked());
    return worker;
}

QString ImageConvertSettingsWidget::getSettings() const
{
    QString text;
    QTextStream out(&text);
    // For "Continuous" with interpolation checked, the text begins "mode:1\ninterpolate:1\n",
    // followed by the palette choice.
    out << "mode:" << modeCombo->currentIndex() << "\n";
    out << "interpolate:" << (interpolateBox->isChecked() ? 1 : 0) << "\n";
    writePaletteChoice(out);
    return text;
}

bool ImageConvertSettingsWidget::setSettings(const std::vector<KeyValue>& settings)
{
    // Parsing starts from the current state, so keys missing from the list keep their present
    // values.
    int mode = modeCombo->currentIndex();
    bool interpolate = interpolateBox->isChecked();
    PaletteChoice choice = currentPaletteChoice();
    bool ok = true;
    for (const KeyValue& pair : settings) {
        const QString& key = pair.first;
        const QString& value = pair.second;
        if (key == QLatin1String("mode"))
            mode = value.toInt(&ok, 10);
        else if (key == QLatin1String("interpolate"))
            interpolate = value.toInt(&ok, 10) != 0;
        else if (key == QLatin1String("extension"))
            value.toInt(&ok, 10);
        else
            readPaletteChoice(key, value, choice, ok);
        // ok is checked after each key, so nothing reaches the widgets until every value has
        // parsed.
        if (!ok)
            return false;
    }
    // Setting the combo and the box may fire setMode; inside the dialog's setSettings that only
    // marks a rebuild as due.
    modeCombo->setCurrentIndex(mode);
    interpolateBox->setChecked(interpolate);
    applyPaletteChoice(choice);
    // Set directly because setCurrentIndex emits nothing when the index is unchanged.
    interpolateBox->setEnabled(modeCombo->currentIndex() == 1);
    showRowOf(paletteCombo->currentIndex());
    // Emitted even when the source is unchanged, so the dialog always gets a rebuild request after
    // a load.
    emit paletteMethodChanged(paletteCombo->currentIndex());
    return true;
}
