#pragma once
// An image change: the images before and after (owned deep copies, or none),
// with their file names and modified flags.

#include <QString>

#include "huemill/HuemillUndoAction.h"

class HMImage;

class HuemillUndoAction_ImageChange : public HuemillUndoAction {
public:
    /// Takes over both images.
    HuemillUndoAction_ImageChange(HuemillMainWindow* window, HMImage* oldImage,
        const QString& oldFileName, bool oldModified, HMImage* newImage, const QString& newFileName,
        bool newModified);
    ~HuemillUndoAction_ImageChange() override;

    bool undo() override;
    bool redo() override;

private:
    HMImage* oldImage_;
    QString oldFileName_;
    bool oldModified_;
    HMImage* newImage_;
    QString newFileName_;
    bool newModified_;
};
