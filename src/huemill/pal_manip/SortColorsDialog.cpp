/*
 * Builds a dialog that reorders a copy of the source palette by weights over the components of one
 * colour model, with an invert option. The weights and "Invert" go through valueChanged, and the
 * mode goes through setMode, which first relabels the weights. recompute calls sortColors with the
 * raw mode index, stores the returned indexMap and then emits the sorted palette. indexMap always
 * belongs to the palette most recently emitted.
 */
#include "huemill/pal_manip/SortColorsDialog.h"

#include "huemill/algorithms/SortColors.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

SortColorsDialog::SortColorsDialog(
    QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source)
    : PaletteDialog(parent), source_(source)
{
    setWindowTitle(tr("Sort colors"));
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    auto* grid = new QGridLayout;
    mode = new QComboBox(this);
    for (const ColorModelInfo& model : colorModels)
        mode->addItem(QIcon(), QString::fromLatin1(model.name));
    grid->addWidget(new QLabel(tr("Mode:"), this), 0, 0);
    grid->addWidget(mode, 0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // The labels start from RGB; setMode relabels them once a mode is chosen.
    const ColorModelInfo& rgb = colorModels[CM_RGB];
    for (int k = 0; k < 4; ++k) {
        weights[k] = new QCombinedSliderSpin(
            QString::fromLatin1(rgb.components[size_t(k)]), 0, 100, 0, 1, 10, this);
        connect(
            weights[k], &QCombinedSliderSpin::valueChanged, this, &SortColorsDialog::valueChanged);
        layout->addWidget(weights[k]);
        layout->addSpacing(10);
    }
    // Enabled later only for a model with a fourth component.
    weights[3]->setEnabled(false);

    invert = new QCheckBox(tr("Invert"), this);
    connect(invert, &QCheckBox::stateChanged, this, &SortColorsDialog::valueChanged);
    layout->addWidget(invert);
    layout->addSpacing(10);

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    // Connected only after the weights exist, since filling the combo earlier already changed its
    // current index and setMode dereferences the weights.
    connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SortColorsDialog::setMode);

    // The keys are written in this order; a mode outside the models is kept as no selection, not
    // refused.
    rows_.add(QStringLiteral("comp1"), weights[0])
        .add(QStringLiteral("comp2"), weights[1])
        .add(QStringLiteral("comp3"), weights[2])
        .add(QStringLiteral("comp4"), weights[3])
        .add(QStringLiteral("mode"), mode, SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("invert"), invert);

    restoreLast();
}

void SortColorsDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void SortColorsDialog::setMode(int index)
{
    // Without a chosen model (a settings text's mode outside 0..11) the sort
    // works in RGB, so the controls say so; colorModels is never read there.
    const bool known = index >= 0 && size_t(index) < colorModels.size();
    const ColorModelInfo& model = colorModels[known ? size_t(index) : size_t(CM_RGB)];
    for (int k = 0; k < 3; ++k)
        weights[k]->setText(QString::fromLatin1(model.components[size_t(k)]));
    const QString fourth = known ? QString::fromLatin1(model.components[3]) : QString();
    weights[3]->setText(fourth);
    // A fourth weight left at a non-zero value is still passed to sortColors while it is disabled.
    weights[3]->setEnabled(!fourth.isEmpty());
    applyValueChange();
}

void SortColorsDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // The weights are 0..100 each, and the mode may be -1, which the sort treats as RGB.
    SortedPalette sorted = sortColors(source_, mode->currentIndex(),
        {weights[0]->value(), weights[1]->value(), weights[2]->value(), weights[3]->value()},
        invert->isChecked());
    // Stored before the emit, so any receiver of paletteChanged that reads indexMap already sees
    // the map for this palette.
    indexMap = std::move(sorted.indexMap);
    emit paletteChanged(sorted.palette);
}

bool SortColorsDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
