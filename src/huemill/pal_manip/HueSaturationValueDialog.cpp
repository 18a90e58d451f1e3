/*
 * Hue, saturation and value sliders, Colorize and Selected only all feed valueChanged. recompute
 * passes the three shifts, the colorize state and the entries to alter to hueSaturationValue,
 * working on a copy of the source.
 */
#include "huemill/pal_manip/HueSaturationValueDialog.h"

#include "huemill/algorithms/HueSaturationValue.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QVBoxLayout>

HueSaturationValueDialog::HueSaturationValueDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(parent, selection), source_(source)
{
    setWindowTitle(tr("Hue / saturation / value"));
    // No built-in presets for this dialog.
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    // Each control starts at 0 with ticks every 20 and is wired and spaced the same way.
    auto addControl = [this, layout](const QString& label, int min, int max) {
        auto* control = new QCombinedSliderSpin(label, min, max, 0, 1, 20, this);
        connect(control, &QCombinedSliderSpin::valueChanged, this,
            &HueSaturationValueDialog::valueChanged);
        layout->addWidget(control);
        layout->addSpacing(10);
        return control;
    };
    hue = addControl(tr("Hue"), -180, 180);
    saturation = addControl(tr("Saturation"), -100, 100);
    value = addControl(tr("Value"), -100, 100);

    // Unchecked by default, so the hue is shifted rather than replaced.
    colorize = new QCheckBox(tr("Colorize"), this);
    colorize->setChecked(false);
    connect(colorize, &QCheckBox::stateChanged, this, &HueSaturationValueDialog::valueChanged);
    layout->addWidget(colorize);
    layout->addSpacing(10);

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);
    connect(selectedOnly, &QCheckBox::stateChanged, this, &HueSaturationValueDialog::valueChanged);

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    // The keys are the names used in the settings text; sel_only is the same key the other palette
    // dialogs use.
    rows_.add(QStringLiteral("hue"), hue)
        .add(QStringLiteral("saturation"), saturation)
        .add(QStringLiteral("value"), value)
        .add(QStringLiteral("colorize"), colorize)
        .add(QStringLiteral("sel_only"), selectedOnly);

    restoreLast();
}

// Named changedValue because value is the Value control member.
void HueSaturationValueDialog::valueChanged(int changedValue)
{
    (void)changedValue;
    applyValueChange();
}

void HueSaturationValueDialog::recompute(bool force)
{
    // Signals raised while settings load don't recompute unless forced.
    if (!force && loading_)
        return;
    // A partially checked box counts as checked.
    const bool colorizing = colorize->checkState() != Qt::Unchecked;
    emit paletteChanged(hueSaturationValue(
        source_, hue->value(), saturation->value(), value->value(), colorizing, changedEntries()));
}

bool HueSaturationValueDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
