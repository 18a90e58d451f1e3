#pragma once
// Stand-in for the component manipulation dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include <set>

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class ComponentManipDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    ComponentManipDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

private:
    QSqlDatabase* settingsDb_;
    std::set<int> selection_;
};
