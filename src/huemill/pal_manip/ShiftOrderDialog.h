#pragma once
// Stand-in for the shifted-order dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class ShiftOrderDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    ShiftOrderDialog(
        QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source);

private:
    QSqlDatabase* settingsDb_;
};
