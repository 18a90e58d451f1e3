/*
 * Builds the Persian raster dialog: five slider-spin controls whose values are turned into a
 * palette by persianRaster, working on a stored copy of the source. Every control's change goes
 * through valueChanged, which ignores the value. recompute then reads all five controls afresh, so
 * the order of changes doesn't matter. While settings load, recompute does nothing unless forced,
 * and setSettings reads the rows named in the constructor before recomputing.
 */
#include "huemill/pal_gen/PersianRasterDialog.h"

#include "huemill/algorithms/PersianRaster.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The count of built-in presets handed to beginLayout.
constexpr int kPersianPresets = 9;

} // namespace

PersianRasterDialog::PersianRasterDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, int maxPaletteSize)
    : PaletteDialog(parent), source_(source)
{
    initDialogResources();
    setWindowTitle(tr("Persian raster"));
    QVBoxLayout* layout = beginLayout(settingsDb, kPersianPresets);

    auto addControl = [this, layout](
                          const QString& label, int min, int max, int value, int tickInterval) {
        auto* control = new QCombinedSliderSpin(label, min, max, value, 1, tickInterval, this);
        connect(
            control, &QCombinedSliderSpin::valueChanged, this, &PersianRasterDialog::valueChanged);
        layout->addWidget(control);
        return control;
    };
    offset = addControl(tr("Offset"), -255, 255, 0, 32);
    finHeight = addControl(tr("Fin height"), 1, 255, 1, 16);
    betweenIncrement = addControl(tr("Between fin increment"), -255, 255, 0, 32);
    innerIncrement = addControl(tr("Inner fin increment"), -255, 255, 0, 32);
    // The tick spacing scales with the maximum: 4096 gives 4096 * 16 / 256 = 256, one tick per
    // sixteenth of the range.
    size = addControl(tr("Palette size"), 1, maxPaletteSize, 256, maxPaletteSize * 16 / 256);
    layout->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    rows_.add(QStringLiteral("offset"), offset)
        .add(QStringLiteral("finheight"), finHeight)
        .add(QStringLiteral("betweeninc"), betweenIncrement)
        .add(QStringLiteral("innerinc"), innerIncrement)
        .add(QStringLiteral("size"), size);

    // Runs last, after every control is registered in rows_, so a restored settings text can reach
    // all five.
    restoreLast();
}

int PersianRasterDialog::wrapIndex(int index) const
{
    return ::wrapIndex(index, static_cast<int>(source_.colors.size()));
}

void PersianRasterDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void PersianRasterDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    PersianRasterParams params;
    params.finHeight = finHeight->value();
    params.betweenIncrement = betweenIncrement->value();
    params.innerIncrement = innerIncrement->value();
    params.offset = offset->value();
    params.size = size->value();
    emit paletteChanged(persianRaster(source_, params));
}

bool PersianRasterDialog::setSettings(const std::vector<KeyValue>& settings)
{
    return readRowsAndRecompute(rows_, settings);
}
