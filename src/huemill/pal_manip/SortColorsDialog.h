#pragma once
// Stand-in for the colour sorting dialog: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include <vector>

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class SortColorsDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    SortColorsDialog(
        QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source);

    bool appliesToImage() const override { return false; }
    void recompute(bool force) override;

    /// Old-to-new index table of the last recompute: entry i is the position
    /// that source entry i takes in the sorted palette.
    std::vector<int> indexMap;

private:
    QSqlDatabase* settingsDb_;
};
