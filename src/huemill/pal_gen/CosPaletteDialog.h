#pragma once
// Stand-in for the cosine palette generator: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialog.h"

class QSqlDatabase;

class CosPaletteDialog : public PaletteDialog {
    Q_OBJECT

public:
    CosPaletteDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize);

private:
    QSqlDatabase* settingsDb_;
    int maxPaletteSize_;
};
