#pragma once
// A palette change: the palettes before and after with their format ids, file
// names and both modified flags.

#include <QString>

#include "huemill/core/HuemillUndoAction.h"
#include "utils/palette/Palette.h"

class HuemillUndoAction_PaletteChange : public HuemillUndoAction {
public:
    HuemillUndoAction_PaletteChange(HuemillMainWindow* window,
        const Palette<unsigned int>& oldPalette, int oldFormat, const QString& oldFileName,
        bool oldPaletteModified, bool oldImageModified, const Palette<unsigned int>& newPalette,
        int newFormat, const QString& newFileName, bool newPaletteModified, bool newImageModified);

    bool undo() override;
    bool redo() override;

private:
    Palette<unsigned int> oldPalette_;
    int oldFormat_;
    QString oldFileName_;
    bool oldPaletteModified_;
    bool oldImageModified_;
    Palette<unsigned int> newPalette_;
    int newFormat_;
    QString newFileName_;
    bool newPaletteModified_;
    bool newImageModified_;
};
