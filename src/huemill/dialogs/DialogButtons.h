#pragma once
// The centred button row the dialogs end with.

#include <QDialogButtonBox>

class QBoxLayout;
class QDialog;

/// Centred buttons (OK and Cancel unless given) whose accept and reject
/// roles close the dialog, added to the layout.
QDialogButtonBox* addCenteredButtons(QDialog* dialog, QBoxLayout* layout,
    QDialogButtonBox::StandardButtons which = QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
