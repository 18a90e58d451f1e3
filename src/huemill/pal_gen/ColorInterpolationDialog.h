#pragma once
// Stand-in for the colour interpolation generator: its constructor and the palette dialog
// interface, an empty dialog with OK and Cancel whose result is its source
// palette. The dialog's own issue replaces it.

#include <utility>
#include <vector>

#include "huemill/dialogs/PaletteDialogStandIn.h"

class QSqlDatabase;

class ColorInterpolationDialog : public PaletteDialogStandIn {
    Q_OBJECT

public:
    ColorInterpolationDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize);

    /// The (index, 0xRRGGBB) pairs become the dialog's colour ticks.
    void setTicks(const std::vector<std::pair<int, int>>& ticks);
    const std::vector<std::pair<int, int>>& getTicks() const { return ticks_; }

private:
    QSqlDatabase* settingsDb_;
    int maxPaletteSize_;
    std::vector<std::pair<int, int>> ticks_;
};
