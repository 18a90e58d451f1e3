/*
 * Builds a dialog with a single offset control spanning minus to plus the source's entry count.
 * Each change goes through applyValueChange to recompute, which emits shiftOrder of the stored
 * source by the offset. Settings consist of the single "offset" row.
 */
#include "huemill/pal_manip/ShiftOrderDialog.h"

#include "huemill/algorithms/ShiftOrder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QSpacerItem>
#include <QVBoxLayout>

ShiftOrderDialog::ShiftOrderDialog(
    QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source)
    : PaletteDialog(parent), source_(source)
{
    setWindowTitle(tr("Shift order"));
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    const int n = static_cast<int>(source_.colors.size());
    // A sixteenth of n plus one unless n is a multiple of 256: n = 256 gives 16, and n = 100 gives
    // 6 + 1 = 7.
    const int tickInterval = n / 16 + (n % 256 != 0 ? 1 : 0);
    // An offset of ±n rotates the palette by a full turn, back to its own order.
    offset = new QCombinedSliderSpin(tr("Offset"), -n, n, 0, 1, tickInterval, this);
    connect(offset, &QCombinedSliderSpin::valueChanged, this, &ShiftOrderDialog::valueChanged);
    layout->addWidget(offset);
    layout->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    rows_.add(QStringLiteral("offset"), offset);

    restoreLast();
}

void ShiftOrderDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void ShiftOrderDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // Always shifts from source_, so successive previews do not add their offsets together.
    emit paletteChanged(shiftOrder(source_, offset->value()));
}

bool ShiftOrderDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
