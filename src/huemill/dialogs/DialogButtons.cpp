/*
 * Creates a centred button box owned by the dialog, connects its accepted and rejected signals to
 * the dialog's accept and reject, and appends it to the layout.
 */
#include "huemill/dialogs/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>

QDialogButtonBox* addCenteredButtons(
    QDialog* dialog, QBoxLayout* layout, QDialogButtonBox::StandardButtons which)
{
    auto* buttons = new QDialogButtonBox(which, dialog);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}
