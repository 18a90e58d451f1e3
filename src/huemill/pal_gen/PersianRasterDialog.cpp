#include "huemill/pal_gen/PersianRasterDialog.h"

#include "huemill/pal_gen/PersianRaster.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QSpacerItem>
#include <QVBoxLayout>

static void initPresetResources()
{
    // The presets live in this static library; referencing the resource's
    // initialiser keeps the linker from dropping it.
    static const bool done = [] {
        Q_INIT_RESOURCE(presets_gendialogs);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int kPresets = 9;

std::vector<QString> presetNames()
{
    std::vector<QString> names;
    for (int i = 1; i <= kPresets; ++i)
        names.push_back(PersianRasterDialog::tr("Predefined #%1").arg(i));
    return names;
}

} // namespace

PersianRasterDialog::PersianRasterDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, int maxPaletteSize)
    : PaletteDialog(parent), source_(source)
{
    initPresetResources();
    setWindowTitle(tr("Persian raster"));
    QVBoxLayout* layout = beginLayout(settingsDb, kPresets, presetNames());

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
    size = addControl(tr("Palette size"), 1, maxPaletteSize, 256, maxPaletteSize * 16 / 256);
    layout->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));

    addButtonBox(layout);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(320);
    setFixedHeight(layout->sizeHint().height());

    rows_.add(QStringLiteral("offset"), offset)
        .add(QStringLiteral("finheight"), finHeight)
        .add(QStringLiteral("betweeninc"), betweenIncrement)
        .add(QStringLiteral("innerinc"), innerIncrement)
        .add(QStringLiteral("size"), size);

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
    if (!force && loading)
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
