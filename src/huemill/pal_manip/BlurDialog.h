#pragma once
// Stand-in for the blur dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include <set>

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class BlurDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    BlurDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const std::set<int>& selection);

private:
    QSqlDatabase* settingsDb_;
    std::set<int> selection_;
};
