#include "huemill/dialogs/SelectionPatternDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

SelectionPatternDialog::SelectionPatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& palette, int maxPaletteSize)
    : QDialog(parent), settingsDb_(settingsDb), palette_(palette), maxPaletteSize_(maxPaletteSize)
{
    setWindowTitle(tr("Selection pattern..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool SelectionPatternDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
