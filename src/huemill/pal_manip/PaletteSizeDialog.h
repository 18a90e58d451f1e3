#pragma once
// Stand-in for the palette size dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class PaletteSizeDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    PaletteSizeDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const RGBAColor<unsigned int>& defaultColor,
        int maxPaletteSize);

private:
    QSqlDatabase* settingsDb_;
    RGBAColor<unsigned int> defaultColor_;
    int maxPaletteSize_;
};
