#pragma once
// Stand-in for the Persian raster generator: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class PersianRasterDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    PersianRasterDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, int maxPaletteSize);

private:
    QSqlDatabase* settingsDb_;
    int maxPaletteSize_;
};
