/*
 * Builds the cosine palette dialog: a grid of twelve coefficient boxes, the size control and the
 * "Keep aspect" box. A change in any of these controls goes through one of the two setValue
 * overloads to changed and then applyValueChange. recompute reads every control into a
 * CosinePaletteParams, stores the result in palette_ and emits it. SettingsRows maps the same
 * controls to settings keys, so getSettings and setSettings do no parsing of their own.
 */
#include "huemill/pal_gen/CosPaletteDialog.h"

#include "huemill/algorithms/CosinePalette.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// Kept outside the anonymous namespace, since Q_INIT_RESOURCE cannot be used inside a namespace;
// the static local makes the registration run only for the first dialog.
static void initPresetResources()
{
    // The presets live in this static library; referencing the resource's
    // initialiser keeps the linker from dropping it.
    static const bool done = [] {
        Q_INIT_RESOURCE(presets_cosini);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int kPredefinedPresets = 4;
constexpr int kSorvelPresets = 7;

// Eleven names, four "Predefined" and then seven "Sorvel", each numbered from 1; their count is
// the preset count beginLayout receives.
std::vector<QString> cosinePresetNames()
{
    std::vector<QString> names;
    for (int i = 1; i <= kPredefinedPresets; ++i)
        names.push_back(CosPaletteDialog::tr("Predefined #%1").arg(i));
    for (int i = 1; i <= kSorvelPresets; ++i)
        names.push_back(CosPaletteDialog::tr("Sorvel #%1").arg(i));
    return names;
}

} // namespace

CosPaletteDialog::CosPaletteDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize)
    : PaletteDialog(parent)
{
    initPresetResources();
    setWindowTitle(tr("Generate cosinus palette"));
    const std::vector<QString> names = cosinePresetNames();
    QVBoxLayout* layout = beginLayout(settingsDb, static_cast<int>(names.size()), names);

    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList columns = {tr("a"), tr("b"), tr("c"), tr("d")};
    const QStringList channels = {tr("Red"), tr("Green"), tr("Blue")};
    for (int column = 0; column < 4; ++column)
        grid->addWidget(new QLabel(columns[column], this), 0, column + 1);
    for (int channel = 0; channel < 3; ++channel) {
        grid->addWidget(new QLabel(channels[channel], this), channel + 1, 0);
        for (int column = 0; column < 4; ++column) {
            auto* box = new QDoubleSpinBox(this);
            // Each coefficient runs from -2 to 2 in steps of 0.1 and starts at 0.
            box->setRange(-2, 2);
            box->setDecimals(2);
            box->setSingleStep(0.1);
            box->setValue(0);
            box->setMaximumWidth(100);
            grid->addWidget(box, channel + 1, column + 1);
            // QOverload picks the double overload, since setValue has two.
            connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                QOverload<double>::of(&CosPaletteDialog::setValue));
            // Stored by channel, then by column: green c, for example, sits at 1 * 4 + 2 = 6.
            coefficients[static_cast<size_t>(channel * 4 + column)] = box;
        }
    }
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(40, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));

    size = new QCombinedSliderSpin(
        tr("Palette size:"), 1, maxPaletteSize, 256, 1, maxPaletteSize * 16 / 256, this);
    connect(size, &QCombinedSliderSpin::valueChanged, this,
        QOverload<int>::of(&CosPaletteDialog::setValue));
    layout->addWidget(size);

    keepAspect = new QCheckBox(tr("Keep aspect"), this);
    keepAspect->setChecked(false);
    connect(keepAspect, &QCheckBox::stateChanged, this,
        QOverload<int>::of(&CosPaletteDialog::setValue));
    layout->addWidget(keepAspect);

    addButtonBox(layout);

    resize(320, 184);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // keys[i] names coefficients[i], so this order must follow the grid's channel order: index 6
    // is c_g.
    const char* keys[]
        = {"a_r", "b_r", "c_r", "d_r", "a_g", "b_g", "c_g", "d_g", "a_b", "b_b", "c_b", "d_b"};
    for (size_t i = 0; i < coefficients.size(); ++i)
        rows_.add(QString::fromLatin1(keys[i]), coefficients[i]);
    // A text without a size (every built-in preset) goes back to 256 entries.
    rows_.add(QStringLiteral("size"), size).withDefault(QStringLiteral("256"));
    rows_.add(QStringLiteral("keep_aspect"), keepAspect);

    // Called last, since the settings it may apply go through rows_, which is complete only now.
    restoreLast();
}

void CosPaletteDialog::setValue(double value)
{
    (void)value;
    changed();
}

void CosPaletteDialog::setValue(int value)
{
    (void)value;
    changed();
}

// Both overloads end here and drop their value, since recompute reads every control again.
void CosPaletteDialog::changed() { applyValueChange(); }

void CosPaletteDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // Channel k reads the boxes at k * 4 to k * 4 + 3 as a, b, c, d.
    CosinePaletteParams params;
    for (size_t channel = 0; channel < 3; ++channel) {
        CosineChannel& k = params.channels[channel];
        k.a = coefficients[channel * 4]->value();
        k.b = coefficients[channel * 4 + 1]->value();
        k.c = coefficients[channel * 4 + 2]->value();
        k.d = coefficients[channel * 4 + 3]->value();
    }
    params.size = size->value();
    params.keepAspect = keepAspect->isChecked();
    // Kept so that getPalette can return it later.
    palette_ = cosinePalette(params);
    emit paletteChanged(palette_);
}

QString CosPaletteDialog::getSettings() const { return rows_.write(); }

bool CosPaletteDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Unlike the other palette dialogs, this one keeps its value slots quiet
    // while it sets its controls.
    QList<QObject*> controls;
    for (QDoubleSpinBox* box : coefficients)
        controls.append(box);
    controls << size << keepAspect;
    // Blocked so that setting twelve boxes, the size and the check box does not recompute once per
    // control; the single forced recompute below stands in for those calls.
    blockSignalsOf(true, controls);
    const bool read = rows_.read(settings);
    // Unblocked before the result is checked, so a refused text does not leave the controls muted.
    blockSignalsOf(false, controls);
    if (!read)
        return false;
    recompute(true);
    return true;
}

void CosPaletteDialog::getPalette(Palette<unsigned int>& out) const { out = palette_; }
