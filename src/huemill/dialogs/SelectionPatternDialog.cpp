/*
 * Collects begin, end, set and skip values, turns them into a set of palette indices through
 * selectionPattern, and emits that set from setParam on every change. The Full palette check box
 * replaces the end with the palette's size and disables the end box. Settings go through
 * SettingsRows, with the widget signals blocked while a text is read so that one setParam call
 * follows. After restoreLast, the end box is set back to the palette's size.
 */
#include "huemill/dialogs/SelectionPatternDialog.h"

#include "huemill/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "huemill/algorithms/SelectionPattern.h"

namespace {

// The number of preset entries passed to DialogSettingsIO, which gets no names here.
const int PRESET_COUNT = 7;
const int SELECTION_FIELD_WIDTH = 100;

QSpinBox* spinBox(QWidget* parent, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setMaximumWidth(SELECTION_FIELD_WIDTH);
    return box;
}

} // namespace

SelectionPatternDialog::SelectionPatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& palette, int maxPaletteSize)
    : QDialog(parent), paletteSize_(static_cast<int>(palette.colors.size()))
{
    setWindowTitle(tr("Selection pattern..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    settingsIO_ = new DialogSettingsIO(this, settingsDb, PRESET_COUNT);
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));

    auto* limits = new QGroupBox(tr("Limits"), this);
    auto* limitsForm = new QFormLayout(limits);
    // The begin index ranges up to 65535 whatever the palette's size.
    beginIndex = spinBox(limits, 0, 65535, 0);
    fullPalette = new QCheckBox(tr("Full palette"), limits);
    fullPalette->setChecked(true);
    // At most as wide as the spin boxes, unless the font needs more room
    // for the text: a clipped "Full palette" would read as another word.
    fullPalette->setMaximumWidth(std::max(SELECTION_FIELD_WIDTH, fullPalette->sizeHint().width()));
    // If the palette is larger than maxPaletteSize, the spin box clamps the starting value to that
    // maximum.
    endIndex = spinBox(limits, 0, maxPaletteSize, paletteSize_);
    endIndex->setEnabled(false);
    limitsForm->addRow(tr("Begin index:"), beginIndex);
    limitsForm->addRow(fullPalette);
    limitsForm->addRow(tr("End index:"), endIndex);

    auto* pattern = new QGroupBox(tr("Pattern"), this);
    auto* patternForm = new QFormLayout(pattern);
    setNumber = spinBox(pattern, 1, 65535, 1);
    skipNumber = spinBox(pattern, 0, 65535, 0);
    patternForm->addRow(tr("Set number:"), setNumber);
    patternForm->addRow(tr("Skip number:"), skipNumber);

    auto* groups = new QHBoxLayout;
    groups->addWidget(limits);
    groups->addWidget(pattern);
    layout->addLayout(groups);

    // Reset returns to the first settings entry.
    QDialogButtonBox* buttons = addCenteredButtons(
        this, layout, QDialogButtonBox::Reset | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
        &SelectionPatternDialog::reset);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QSpinBox* box : {beginIndex, endIndex, setNumber, skipNumber})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SelectionPatternDialog::setParam);
    // stateChanged carries an int, so the same setParam(int) slot serves it.
    connect(fullPalette, &QCheckBox::stateChanged, this, &SelectionPatternDialog::setParam);

    rows_.add(QStringLiteral("start_index"), beginIndex)
        .add(QStringLiteral("end_index"), endIndex)
        .add(QStringLiteral("full_palette"), fullPalette)
        .add(QStringLiteral("set_number"), setNumber)
        .add(QStringLiteral("skip_number"), skipNumber);

    restoreLast();
    // The end always starts at the palette's size, whatever was restored. The
    // box's signal stays blocked so the bar keeps the entry just restored.
    const QSignalBlocker blocker(endIndex);
    endIndex->setValue(paletteSize_);
}

std::set<int> SelectionPatternDialog::getSelection() const
{
    // For example, a palette of 10 with Full palette checked uses an end of 10 even if the box
    // shows 4.
    const int end = fullPalette->isChecked() ? paletteSize_ : endIndex->value();
    return selectionPattern(beginIndex->value(), end, setNumber->value(), skipNumber->value());
}

bool SelectionPatternDialog::setSettings(const std::vector<KeyValue>& settings)
{
    const QList<QObject*> widgets {beginIndex, endIndex, fullPalette, setNumber, skipNumber};
    // Blocking the signals keeps setParam from emitting once per widget while the rows are read.
    // It runs once below instead.
    blockSignalsOf(true, widgets);
    const bool ok = rows_.read(settings);
    blockSignalsOf(false, widgets);
    if (!ok)
        return false;
    // The argument is ignored.
    setParam(0);
    return true;
}

void SelectionPatternDialog::reset() { settingsIO_->selectFirstEntry(); }

void SelectionPatternDialog::setParam(int)
{
    // The selection is emitted before the end box's enabled state and the settings bar are
    // updated.
    emit selectionChanged(getSelection());
    {
        const QSignalBlocker blocker(endIndex);
        endIndex->setEnabled(!fullPalette->isChecked());
    }
    settingsChanged();
}
