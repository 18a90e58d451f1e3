#include "huemill/dialogs/PaletteDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

PaletteDialog::PaletteDialog(QWidget* parent, const QString& title, const QString& settingsName,
    const Palette<unsigned int>& source)
    : QDialog(parent), source_(source), settingsName_(settingsName)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PaletteDialog::recompute(bool force)
{
    if (!force && loading)
        return;
    emit paletteChanged(source_);
}

bool PaletteDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
