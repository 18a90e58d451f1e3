#pragma once
// Stand-in for the pattern generator: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class PatternDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    PatternDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const RGBAColor<unsigned int>& fillColor, bool fixedSize, int maxPaletteSize);

private:
    QSqlDatabase* settingsDb_;
    RGBAColor<unsigned int> fillColor_;
    bool fixedSize_;
    int maxPaletteSize_;
};
