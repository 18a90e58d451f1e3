/*
 * Offsets the components of a chosen colour model. The mode combo lists colorModels in table
 * order, so its index is the model number passed to componentManipulation. Picking a mode goes to
 * setMode, which relabels the four offset controls and recomputes; the offsets, Wrap and Selected
 * only go to valueChanged. The offset values survive a mode change, so the same numbers apply to
 * the new model's components.
 */
#include "huemill/pal_manip/ComponentManipDialog.h"

#include "huemill/algorithms/ComponentManipulation.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

ComponentManipDialog::ComponentManipDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(parent, selection), source_(source)
{
    setWindowTitle(tr("Component manipulation"));
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("Mode:"), this), 0, 0);
    mode = new QComboBox(this);
    for (const ColorModelInfo& model : colorModels)
        mode->addItem(QIcon(), QString::fromLatin1(model.name));
    grid->addWidget(mode, 0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ComponentManipDialog::setMode);

    wrap = new QCheckBox(tr("Wrap"), this);
    wrap->setChecked(false);
    connect(wrap, &QCheckBox::stateChanged, this, &ComponentManipDialog::valueChanged);
    layout->addWidget(wrap);
    layout->addSpacing(10);

    // Created unlabelled; setMode below names them after the first model.
    for (QCombinedSliderSpin*& offset : offsets) {
        offset = new QCombinedSliderSpin(QString(), -100, 100, 0, 1, 20, this);
        connect(
            offset, &QCombinedSliderSpin::valueChanged, this, &ComponentManipDialog::valueChanged);
        layout->addWidget(offset);
        layout->addSpacing(10);
    }

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);
    connect(selectedOnly, &QCheckBox::stateChanged, this, &ComponentManipDialog::valueChanged);

    addButtonBox(layout);

    // Labels the offsets for model 0 before any settings are restored.
    setMode(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(400, 200);
    // The layout then fixes the dialog at its size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A mode outside the table is kept as "no model" (written back as -1)
    // rather than refused, and computes as RGB.
    rows_.add(QStringLiteral("mode"), mode, SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("comp1"), offsets[0])
        .add(QStringLiteral("comp2"), offsets[1])
        .add(QStringLiteral("comp3"), offsets[2])
        .add(QStringLiteral("comp4"), offsets[3])
        .add(QStringLiteral("wrap"), wrap)
        .add(QStringLiteral("sel_only"), selectedOnly);

    restoreLast();
}

void ComponentManipDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void ComponentManipDialog::setMode(int model)
{
    // An index outside the table, such as -1 when the combo has no current entry, falls back to
    // CM_RGB for the labels.
    const ColorModelInfo& info
        = colorModels[model >= 0 && model < static_cast<int>(colorModels.size()) ? model : CM_RGB];
    for (int k = 0; k < 3; ++k)
        offsets[k]->setText(QString::fromLatin1(info.components[k]));
    const QString fourth = QString::fromLatin1(info.components[3]);
    offsets[3]->setText(fourth);
    // Only a model with a non-empty fourth name enables the fourth offset; its value is left as
    // is, not reset.
    offsets[3]->setEnabled(!fourth.isEmpty());
    // The new mode changes the result, so it recomputes like any other control.
    applyValueChange();
}

void ComponentManipDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // All four offsets are sent, even when the fourth is disabled.
    const std::array<int, 4> values
        = {offsets[0]->value(), offsets[1]->value(), offsets[2]->value(), offsets[3]->value()};
    emit paletteChanged(componentManipulation(
        source_, mode->currentIndex(), values, wrap->isChecked(), changedEntries()));
}

bool ComponentManipDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
