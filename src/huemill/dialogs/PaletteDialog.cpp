/*
 * Implements the pieces the palette dialogs share: the settings bar and separator at the top, the
 * optional "Selected only" box, the centred buttons, and the value-slot and colour-button steps
 * that end in recompute and settingsChanged. The selection is copied at construction and never
 * changes, so the box's enabled state and changedEntries rest on that copy. selectedOnly_ stays
 * null until createSelectedOnlyBox runs.
 */
#include "huemill/dialogs/PaletteDialog.h"

#include "huemill/dialogs/DialogButtons.h"
#include "huemill/dialogs/ColorChoice.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/widgets/SettingsRows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QVBoxLayout>

// Delegates with an empty selection, so a "Selected only" box in such a dialog is created disabled
// and never applies.
PaletteDialog::PaletteDialog(QWidget* parent) : PaletteDialog(parent, std::set<int>()) { }

PaletteDialog::PaletteDialog(QWidget* parent, const std::set<int>& selection)
    : QDialog(parent), selection_(selection)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void PaletteDialog::initDialogResources()
{
    // A static local is initialised only once per process, even across many dialogs, so each
    // resource is registered a single time, and C++ makes that initialisation thread-safe.
    static const bool done = [] {
        Q_INIT_RESOURCE(presets_gendialogs);
        Q_INIT_RESOURCE(gendialogs_images);
        return true;
    }();
    (void)done;
}

QVBoxLayout* PaletteDialog::beginLayout(
    QSqlDatabase* settingsDb, int presetCount, const std::vector<QString>& presetNames)
{
    auto* layout = new QVBoxLayout(this);
    settingsIO_ = new DialogSettingsIO(this, settingsDb, presetCount, presetNames);
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));
    return layout;
}

QCheckBox* PaletteDialog::createSelectedOnlyBox()
{
    selectedOnly_ = new QCheckBox(tr("Selected only"), this);
    selectedOnly_->setChecked(false);
    selectedOnly_->setEnabled(!selection_.empty());
    return selectedOnly_;
}

QCheckBox* PaletteDialog::addSelectedOnlyBox(QVBoxLayout* layout)
{
    QCheckBox* box = createSelectedOnlyBox();
    layout->addWidget(box);
    layout->addSpacing(10);
    return box;
}

bool PaletteDialog::selectedOnlyApplies() const
{
    // The selection is checked again so that a box ticked from code while the selection is empty
    // still changes every entry.
    return selectedOnly_ != nullptr && selectedOnly_->isChecked() && !selection_.empty();
}

std::set<int> PaletteDialog::changedEntries() const
{
    return selectedOnlyApplies() ? selection_ : std::set<int>();
}

QDialogButtonBox* PaletteDialog::addButtonBox(QVBoxLayout* layout)
{
    return addCenteredButtons(this, layout);
}

void PaletteDialog::applyValueChange()
{
    recompute(false);
    settingsChanged();
}

bool PaletteDialog::readRowsAndRecompute(
    const SettingsRows& rows, const std::vector<KeyValue>& settings)
{
    if (!rows.read(settings))
        return false;
    // recompute(true) emits even while the bar is loading, so a whole settings text yields exactly
    // one palette.
    recompute(true);
    return true;
}

void PaletteDialog::chooseButtonColor(
    QColor* color, ColorPushButton* button, const std::function<void(const QColor&)>& live)
{
    // settingsChanged fires only on accept, but the button and preview are refreshed in both
    // cases, because the live callback may have changed *colour and the button while the dialog
    // was open.
    if (chooseColorLive(this, color, live))
        settingsChanged();
    button->setColor(*color);
    recompute(false);
}

void PaletteDialog::previewButtonColor(
    QColor* color, ColorPushButton* button, const QColor& pointed)
{
    *color = pointed;
    button->setColor(*color);
    recompute(false);
}

void PaletteDialog::fixSizeToLayout(QVBoxLayout* layout, int width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(width);
    // The height is taken from the layout's size hint at this moment, so controls added afterwards
    // do not enlarge the dialog.
    setFixedHeight(layout->sizeHint().height());
}
