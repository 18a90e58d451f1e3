/*
 * A dialog with only a label and OK and Cancel that hands its source palette on unchanged: its
 * settings text is empty and any settings list is accepted without effect.
 */
#include "huemill/dialogs/PaletteDialogStandIn.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

PaletteDialogStandIn::PaletteDialogStandIn(QWidget* parent, const QString& title,
    const QString& settingsName, const Palette<unsigned int>& source)
    : PaletteDialog(parent), source_(source), settingsName_(settingsName)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    addButtonBox(layout);
}

void PaletteDialogStandIn::recompute(bool force)
{
    // Unless the call is forced, nothing is emitted while loading is set.
    if (!force && loading)
        return;
    emit paletteChanged(source_);
}

bool PaletteDialogStandIn::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
