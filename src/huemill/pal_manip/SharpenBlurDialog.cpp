/*
 * Builds the shared body of the sharpen and blur dialogs: a model combo, a method combo, wrap, a
 * master size, four component sizes and "Selected only". Every change reaches recompute, which
 * passes the source, model index, method index, the four sizes, wrap and changedEntries() to the
 * filter_ given by the subclass, then emits the result. The master copies its value into the four
 * sizes while loading_ is raised, so only one preview follows. setSettings places the current
 * sizes ahead of the text, so a size the text omits keeps its value.
 */
#include "huemill/pal_manip/SharpenBlurDialog.h"

#include "huemill/algorithms/SharpenBlur.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

SharpenBlurDialog::SharpenBlurDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection, const QString& kind,
    const QString& title, const QString& firstMethod, Filter filter)
    : PaletteDialog(parent, selection), source_(source), kind_(kind), filter_(filter)
{
    setWindowTitle(title);
    QVBoxLayout* layout = beginLayout(settingsDb, 0);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("Mode:"), this), 0, 0);
    mode = new QComboBox(this);
    // A combo index is an index into colorModels; setMode and the filter read it as the model
    // number.
    for (const ColorModelInfo& model : colorModels)
        mode->addItem(QIcon(), QString::fromLatin1(model.name));
    grid->addWidget(mode, 0, 1);
    grid->addWidget(new QLabel(tr("Method:"), this), 1, 0);
    method = new QComboBox(this);
    // Method 0 is the subclass's own first method and method 1 the Gaussian, matching the 0..1
    // range the rows accept.
    method->addItem(firstMethod);
    method->addItem(tr("normal (Gauss)"));
    grid->addWidget(method, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SharpenBlurDialog::setMode);
    connect(method, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SharpenBlurDialog::setMethod);

    wrap = new QCheckBox(tr("Wrap"), this);
    wrap->setChecked(false);
    connect(wrap, &QCheckBox::stateChanged, this, &SharpenBlurDialog::wrapChanged);
    layout->addWidget(wrap);

    // The master and every component size run 0..255 and start at 0 until the last settings are
    // restored.
    master = new QCombinedSliderSpin(tr("Master size"), 0, 255, 0, 1, 10, this);
    connect(master, &QCombinedSliderSpin::valueChanged, this, &SharpenBlurDialog::mainValueChanged);
    layout->addWidget(master);

    // Labelled for RGB until the mode changes; the fourth has no component.
    const QString labels[4] = {tr("Red"), tr("Green"), tr("Blue"), QString()};
    for (int k = 0; k < 4; ++k) {
        sizes[k] = new QCombinedSliderSpin(labels[k], 0, 255, 0, 1, 10, this);
        connect(
            sizes[k], &QCombinedSliderSpin::valueChanged, this, &SharpenBlurDialog::valueChanged);
        layout->addWidget(sizes[k]);
        layout->addSpacing(10);
    }
    // Stays disabled until setMode meets a model with a fourth component.
    sizes[3]->setEnabled(false);

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);
    connect(selectedOnly, &QCheckBox::stateChanged, this, &SharpenBlurDialog::valueChanged);

    addButtonBox(layout);

    fixSizeToLayout(layout, 320);

    // "value" is registered first so that the master sets all four sizes before comp1..comp4
    // override them.
    rows_
        .add(QStringLiteral("value"), master)
        // A mode outside the table is kept as "no model" (written back as
        // -1) and computes as RGB; a method outside 0..1 is refused, since it
        // would leave nothing to compute.
        .add(QStringLiteral("mode"), mode, SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("method"), method)
        .add(QStringLiteral("comp1"), sizes[0])
        .add(QStringLiteral("comp2"), sizes[1])
        .add(QStringLiteral("comp3"), sizes[2])
        .add(QStringLiteral("comp4"), sizes[3])
        .add(QStringLiteral("wrap"), wrap)
        .add(QStringLiteral("sel_only"), selectedOnly);

    // Runs last, once every row is registered.
    restoreLast();
}

// Static entry point that forwards to the free function.
double SharpenBlurDialog::filterComponent(const std::vector<ComponentVector>& components, int i,
    int k, int n, bool wrap, const std::vector<double>& kernel)
{
    return ::filterComponent(components, i, k, n, wrap, kernel);
}

// Raising loading_ turns each size's own valueChanged → applyValueChange into a no-op preview;
// settingsChanged and a single recompute follow.
void SharpenBlurDialog::mainValueChanged(int value)
{
    // The four size slots see the flag and leave the single preview to us.
    const bool wasLoading = loading_;
    loading_ = true;
    for (QCombinedSliderSpin* size : sizes)
        size->setValue(value);
    // Restores rather than clears the flag, so a call made while settings are loading still
    // produces no preview.
    loading_ = wasLoading;
    settingsChanged();
    recompute(false);
}

void SharpenBlurDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void SharpenBlurDialog::setMode(int model)
{
    // An index outside the table, such as -1 when nothing is selected, falls back to the RGB
    // entry.
    const ColorModelInfo& info
        = colorModels[model >= 0 && model < static_cast<int>(colorModels.size()) ? model : CM_RGB];
    for (int k = 0; k < 4; ++k) {
        const QString name = QString::fromLatin1(info.components[k]);
        sizes[k]->setText(name.isEmpty() ? QString() : tr("%1 size").arg(name));
    }
    // The fourth size is enabled only when the model names a fourth component, i.e. its name is
    // non-empty.
    sizes[3]->setEnabled(info.components[3][0] != '\0');
    applyValueChange();
}

void SharpenBlurDialog::setMethod(int value)
{
    (void)value;
    applyValueChange();
}

void SharpenBlurDialog::wrapChanged(int state)
{
    (void)state;
    applyValueChange();
}

void SharpenBlurDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    // All four sizes are read, including a disabled fourth, and the filter receives them all.
    const std::array<int, 4> values
        = {sizes[0]->value(), sizes[1]->value(), sizes[2]->value(), sizes[3]->value()};
    emit paletteChanged(filter_(source_, mode->currentIndex(), method->currentIndex(), values,
        wrap->isChecked(), changedEntries()));
}

bool SharpenBlurDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Every size starts from its value before the text: the master, applied
    // first, sets all four, and the sizes then go back to what they were
    // unless the text names them.
    std::vector<KeyValue> all;
    // Room for the four prepended sizes plus every pair of the text.
    all.reserve(settings.size() + sizes.size());
    for (size_t k = 0; k < sizes.size(); ++k)
        all.emplace_back(QStringLiteral("comp%1").arg(k + 1), QString::number(sizes[k]->value()));
    // The text follows the current sizes. For example, with sizes 3,3,3,3 and the text "value:7,
    // comp2:9", the master first sets all four to 7, and the result is 3,9,3,3.
    all.insert(all.end(), settings.begin(), settings.end());
    return readRowsAndRecompute(rows_, all);
}
