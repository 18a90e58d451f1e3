/*
 * Brightness and contrast controls, each -255..255 and starting at 0, feed valueChanged together
 * with the shared Selected only box. recompute hands both values and the entries to change to
 * brightnessContrast, working on a copy of the source.
 */
#include "huemill/pal_manip/BrightnessContrastDialog.h"

#include "huemill/algorithms/BrightnessContrast.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QVBoxLayout>

BrightnessContrastDialog::BrightnessContrastDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(parent, selection), source_(source)
{
    setWindowTitle(tr("Brightness / contrast"));
    // No built-in presets for this dialog.
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    brightness = new QCombinedSliderSpin(tr("Brightness"), -255, 255, 0, 1, 32, this);
    connect(brightness, &QCombinedSliderSpin::valueChanged, this,
        &BrightnessContrastDialog::valueChanged);
    layout->addWidget(brightness);
    layout->addSpacing(10);

    contrast = new QCombinedSliderSpin(tr("Contrast"), -255, 255, 0, 1, 32, this);
    connect(contrast, &QCombinedSliderSpin::valueChanged, this,
        &BrightnessContrastDialog::valueChanged);
    layout->addWidget(contrast);
    layout->addSpacing(10);

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);
    // stateChanged carries an int, so the box can share the controls' slot.
    connect(selectedOnly, &QCheckBox::stateChanged, this, &BrightnessContrastDialog::valueChanged);

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    rows_.add(QStringLiteral("brightness"), brightness)
        .add(QStringLiteral("contrast"), contrast)
        .add(QStringLiteral("sel_only"), selectedOnly);

    restoreLast();
}

void BrightnessContrastDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void BrightnessContrastDialog::recompute(bool force)
{
    // While the loading flag is up, control signals raised by restoring settings are ignored; a
    // forced call still computes.
    if (!force && loading_)
        return;
    // changedEntries supplies the entries to alter, so the same call serves both the whole palette
    // and a selection.
    emit paletteChanged(
        brightnessContrast(source_, brightness->value(), contrast->value(), changedEntries()));
}

bool BrightnessContrastDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
