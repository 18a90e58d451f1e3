/*
 * Undo and redo of a palette change both go through the main window's setPalette. Each passes one
 * stored snapshot: palette, format id, file name, and the palette and image modified flags. The
 * two directions differ only in which half of the fields they use, and both always report success.
 */
#include "huemill/HuemillUndoAction_PaletteChange.h"

#include "huemill/HuemillMainWindow.h"

HuemillUndoAction_PaletteChange::HuemillUndoAction_PaletteChange(HuemillMainWindow* window,
    const Palette<unsigned int>& oldPalette, int oldFormat, const QString& oldFileName,
    bool oldPaletteModified, bool oldImageModified, const Palette<unsigned int>& newPalette,
    int newFormat, const QString& newFileName, bool newPaletteModified, bool newImageModified)
    : HuemillUndoAction(window), oldPalette_(oldPalette), oldFormat_(oldFormat),
      oldFileName_(oldFileName), oldPaletteModified_(oldPaletteModified),
      oldImageModified_(oldImageModified), newPalette_(newPalette), newFormat_(newFormat),
      newFileName_(newFileName), newPaletteModified_(newPaletteModified),
      newImageModified_(newImageModified)
{ }

bool HuemillUndoAction_PaletteChange::undo()
{
    // Both modified flags are put back together, so undo returns the window to exactly the flags
    // it had before the change.
    window_->setPalette(
        oldPalette_, oldFormat_, oldFileName_, oldPaletteModified_, oldImageModified_, true);
    return true;
}

bool HuemillUndoAction_PaletteChange::redo()
{
    window_->setPalette(
        newPalette_, newFormat_, newFileName_, newPaletteModified_, newImageModified_, true);
    return true;
}
