#pragma once
// An image change: the images before and after (owned deep copies, or none),
// with their file names and modified flags, and the palette the view showed
// before. A new image replaces the view's palette (with its own, or with none
// for an RGB image), so undo shows the old palette again; without it, undoing
// the open of an RGB image would leave an empty palette behind.

#include <QString>

#include "huemill/core/HuemillUndoAction.h"
#include "utils/palette/Palette.h"

class HMImage;

class HuemillUndoAction_ImageChange : public HuemillUndoAction {
public:
    /// Takes over both images.
    HuemillUndoAction_ImageChange(HuemillMainWindow* window, HMImage* oldImage,
        const QString& oldFileName, bool oldModified, const Palette<unsigned int>& oldPalette,
        HMImage* newImage, const QString& newFileName, bool newModified);
    ~HuemillUndoAction_ImageChange() override;

    bool undo() override;
    bool redo() override;

private:
    HMImage* oldImage_;
    QString oldFileName_;
    bool oldModified_;
    Palette<unsigned int> oldPalette_;
    HMImage* newImage_;
    QString newFileName_;
    bool newModified_;
};
