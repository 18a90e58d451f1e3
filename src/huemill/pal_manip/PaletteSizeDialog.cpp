/*
 * Builds a dialog that previews the source palette resized to a new number of entries. Each of the
 * three controls (extension method, reduction method, size) calls setParam, which goes through
 * applyValueChange to recompute. recompute passes the source, the size, both method indices and
 * defaultColor_ to resizePalette and emits the result. Every preview starts again from the stored
 * source_, never from the previous preview. Settings are the rows plus a default_color line, and
 * setSettings reads the rows first, then the colour, then forces a preview.
 */
#include "huemill/pal_manip/PaletteSizeDialog.h"

#include "huemill/algorithms/PaletteResize.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Drops the low byte of each 16-bit channel, so r = 0xFF80 gives 255, and ignores alpha; the
// result is a "#rrggbb" name.
QString colorName(const RGBAColor<unsigned int>& c)
{
    return QColor(int(c.r >> 8), int(c.g >> 8), int(c.b >> 8)).name();
}

} // namespace

PaletteSizeDialog::PaletteSizeDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const RGBAColor<unsigned int>& defaultColor,
    int maxPaletteSize)
    : PaletteDialog(parent), source_(source), defaultColor_(defaultColor)
{
    setWindowTitle(tr("Resize the palette"));
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("Extension method:"), this), 0, 0);
    extensionMethod = new QComboBox(this);
    extensionMethod->addItems({tr("Stretch by interpolation"), tr("Stretch by duplication"),
        tr("Stretch with background"), tr("Append last"), tr("Prepend first"),
        tr("Center with first/last"), tr("Append background"), tr("Prepend background"),
        tr("Center with background")});
    grid->addWidget(extensionMethod, 0, 1);
    grid->addWidget(new QLabel(tr("Reduction method:"), this), 1, 0);
    reductionMethod = new QComboBox(this);
    reductionMethod->addItems({tr("Nearest"), tr("Average"), tr("Prune back"), tr("Prune front"),
        tr("Prune sides"), tr("Prune center")});
    grid->addWidget(reductionMethod, 1, 1);
    grid->addWidget(new QLabel(tr("Palette size:"), this), 2, 0);
    size = new QSpinBox(this);
    size->setRange(1, maxPaletteSize);
    // The step is a sixteenth of the maximum: 256 gives 16, 1024 gives 64.
    size->setSingleStep(maxPaletteSize * 16 / 256);
    size->setMaximumWidth(100);
    // Starting at the source's own size means the first preview neither extends nor reduces.
    size->setValue(static_cast<int>(source_.colors.size()));
    grid->addWidget(size, 2, 1);
    layout->addLayout(grid);

    // All three controls share one slot; the value it receives is ignored because recompute reads
    // every control again.
    connect(extensionMethod, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PaletteSizeDialog::setParam);
    connect(reductionMethod, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PaletteSizeDialog::setParam);
    connect(size, QOverload<int>::of(&QSpinBox::valueChanged), this, &PaletteSizeDialog::setParam);

    addButtonBox(layout);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The keys are written in this order; KeepAsNone keeps a combo index outside the items as no
    // selection instead of refusing the text.
    rows_
        .add(QStringLiteral("extension_method"), extensionMethod,
            SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("reduction_method"), reductionMethod,
            SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("size"), size);

    // Must come after the rows are registered, since the last settings are applied through them.
    restoreLast();
}

// Forwards to the free function with the source's entry count as N.
std::vector<double> PaletteSizeDialog::samplePositions(int n) const
{
    return ::samplePositions(static_cast<int>(source_.colors.size()), n);
}

void PaletteSizeDialog::setParam(int value)
{
    (void)value;
    applyValueChange();
}

// While settings are being applied, only a forced call emits, so a restore that touches several
// controls gives one preview.
void PaletteSizeDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // The combo item order above is the method numbering resizePalette receives, so reordering the
    // items changes what stored settings mean.
    emit paletteChanged(resizePalette(source_, size->value(), extensionMethod->currentIndex(),
        reductionMethod->currentIndex(), defaultColor_));
}

QString PaletteSizeDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    out << rows_.write();
    // Written after the rows, for example "default_color:#ff0000".
    out << "default_color:" << colorName(defaultColor_) << "\n";
    out.flush();
    return text;
}

bool PaletteSizeDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // A refused text returns before the colour is touched and without a forced preview.
    if (!rows_.read(settings))
        return false;
    // The colour starts from the current colour's name, so a text without
    // the key still passes it through the name (and alpha 65280). A name
    // never refuses the text: one that does not parse is black.
    QString name = colorName(defaultColor_);
    // If the key appears more than once, the last pair wins.
    for (const KeyValue& pair : settings) {
        if (pair.first == QLatin1String("default_color"))
            name = pair.second;
    }
    const QColor color(name);
    // Alpha 255 << 8, as the stored settings have always had it.
    defaultColor_ = RGBAColor<unsigned int>(unsigned(color.red()) << 8,
        unsigned(color.green()) << 8, unsigned(color.blue()) << 8, 65280);
    // Forced because loading_ may still be set while settings are applied.
    recompute(true);
    return true;
}
