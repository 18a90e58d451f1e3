#pragma once
// Stand-in for the palette database browser: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialogStandIn.h"

class PaletteDB;

class PaletteDBDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    PaletteDBDialog(QWidget* parent, const PaletteDB* db);

private:
    const PaletteDB* db_;
};
