#pragma once
// Stand-in for the brightness and contrast dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include <set>

#include "huemill/dialogs/PaletteDialog.h"

class QSqlDatabase;

class BrightnessContrastDialog : public PaletteDialog {
    Q_OBJECT

public:
    BrightnessContrastDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection);

private:
    QSqlDatabase* settingsDb_;
    std::set<int> selection_;
};
