/*
 * Undo and redo hand the stored image, file name and modified flag back to the main window, and
 * undo also restores the old palette. The action deletes both images when it is destroyed.
 */
#include "huemill/HuemillUndoAction_ImageChange.h"

#include "huemill/HuemillMainWindow.h"
#include "utils/image/HMImage.h"

HuemillUndoAction_ImageChange::HuemillUndoAction_ImageChange(HuemillMainWindow* window,
    HMImage* oldImage, const QString& oldFileName, bool oldModified,
    const Palette<unsigned int>& oldPalette, HMImage* newImage, const QString& newFileName,
    bool newModified)
    : HuemillUndoAction(window), oldImage_(oldImage), oldFileName_(oldFileName),
      oldModified_(oldModified), oldPalette_(oldPalette), newImage_(newImage),
      newFileName_(newFileName), newModified_(newModified)
{ }

HuemillUndoAction_ImageChange::~HuemillUndoAction_ImageChange()
{
    delete oldImage_;
    delete newImage_;
}

bool HuemillUndoAction_ImageChange::undo()
{
    // setImage has to come first because a new image replaces the view's palette. Restoring the
    // old palette before it would be overwritten.
    window_->setImage(oldImage_, oldFileName_, oldModified_, true);
    window_->adaptPaletteOnly(oldPalette_);
    return true;
}

bool HuemillUndoAction_ImageChange::redo()
{
    window_->setImage(newImage_, newFileName_, newModified_, true);
    return true;
}
