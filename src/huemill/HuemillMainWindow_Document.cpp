// The document's change methods, the routing of the palette view's signals,
// undo and redo, and the macro recorder.
#include "huemill/HuemillMainWindow.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>

#include <memory>

#include "huemill/HuemillUndoAction_ImageChange.h"
#include "huemill/HuemillUndoAction_PaletteChange.h"
#include "huemill/HuemillUndoAction_SettingsChange.h"
#include "huemill/core/ImageLabel.h"
#include "huemill/dialogs/HuemillAboutDialog.h"
#include "huemill/core/HuemillMacroAction.h"
#include "huemill/propertybrowser/HMPropertyWidget.h"
#include "huemill/propertybrowser/QtTreePropertyBrowser.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"

void HuemillMainWindow::setImage(
    HMImage* image, const QString& fileName, bool modified, bool fromUndo)
{
    // Every copy is made before anything changes: memory that runs out
    // leaves the document, the history and the caller's image as they were.
    if (!fromUndo) {
        std::unique_ptr<HMImage> oldCopy(image_ ? new HMImage(*image_) : nullptr);
        std::unique_ptr<HMImage> newCopy(image ? new HMImage(*image) : nullptr);
        std::unique_ptr<HuemillUndoAction> record(
            new HuemillUndoAction_ImageChange(this, oldCopy.release(), imageFileName_,
                imageModified_, paletteView_->getPalette(), newCopy.release(), fileName, modified));
        undoSystem_.addUndoAction(record.get());
        record.release();
    }
    HMImage* const shown = image && fromUndo ? new HMImage(*image) : image;
    delete image_;
    image_ = nullptr;
    if (image) {
        image_ = shown;
        if (image_->getMode() == HMImage::MODE_RGB) {
            paletteView_->setPalette(Palette<unsigned int>());
        } else {
            Palette<unsigned int> palette;
            image_->getPalette(palette);
            paletteView_->setPalette(palette);
        }
    }
    updateImageLabel();
    scale_ = 1.0;
    updateProperties(fileName);
    myImageLabel_->adjustSize();
    imageFileName_ = fileName;
    imageModified_ = modified;
    updateActions();
    updateWindowTitle();
}

void HuemillMainWindow::changePalette(const Palette<unsigned int>& oldPalette,
    const Palette<unsigned int>& newPalette, int format, const QString& fileName,
    bool paletteModified, bool imageModified, bool fromUndo)
{
    // A command marks an existing image modified whatever it passes; the
    // record keeps the state really reached, so a redo without an image does
    // not mark a missing image modified.
    const bool newImageModified = fromUndo ? imageModified : image_ != nullptr;
    if (!fromUndo) {
        undoSystem_.addUndoAction(new HuemillUndoAction_PaletteChange(this, oldPalette,
            paletteFormat_, paletteFileName_, paletteModified_, imageModified_, newPalette, format,
            fileName, paletteModified, newImageModified));
    }
    paletteView_->setPalette(newPalette);
    if (image_) {
        image_->setPalette(newPalette);
    }
    updateImageLabel();
    imageModified_ = newImageModified;
    paletteScrollArea_->adjustSize();
    paletteScrollArea_->updateGeometry();
    updateProperties(imageFileName_);
    paletteFileName_ = fileName;
    paletteModified_ = paletteModified;
    paletteFormat_ = format;
    updateWindowTitle();
    updateActions();
}

void HuemillMainWindow::setPalette(const Palette<unsigned int>& newPalette, int format,
    const QString& fileName, bool paletteModified, bool imageModified, bool fromUndo)
{
    changePalette(paletteView_->getPalette(), newPalette, format, fileName, paletteModified,
        imageModified, fromUndo);
}

void HuemillMainWindow::setSettings(
    const std::set<int>& selection, bool fixedSize, int maximumSize, bool fromUndo)
{
    // A lower maximum cuts the view's palette. Recorded by itself, undo would
    // bring the size back but never the cut entries, so the cut is recorded
    // as a palette change in the same step.
    const Palette<unsigned int> before = paletteView_->getPalette();
    const bool cuts = maximumSize != maximumPaletteSize_ && maximumSize >= 0
        && before.colors.size() > static_cast<size_t>(maximumSize);
    const bool recordCut = !fromUndo && cuts;
    if (recordCut)
        undoSystem_.beginCombined(this);
    if (!fromUndo) {
        undoSystem_.addUndoAction(new HuemillUndoAction_SettingsChange(this, selection_,
            fixPaletteSize_, maximumPaletteSize_, selection, fixedSize, maximumSize));
    }
    paletteView_->setSelected(selection);
    paletteView_->setFixedSize(fixedSize);
    fixSizeAct_->setChecked(fixedSize);
    if (maximumSize != maximumPaletteSize_) {
        maximumPaletteSize_ = maximumSize;
        paletteView_->setMaxPaletteSize(maximumSize);
        // The view may have cut its palette: the panel shows the new size.
        updateProperties(imageFileName_);
    }
    // The menu's mark follows the maximum in undo and redo too; a maximum
    // that no entry offers marks none.
    for (QAction* action : maximumSizeActions_)
        action->setChecked(action->data().toInt() == maximumSize);
    if (recordCut) {
        // Only the record: the image and both modified flags stay as they are.
        undoSystem_.addUndoAction(new HuemillUndoAction_PaletteChange(this, before, paletteFormat_,
            paletteFileName_, paletteModified_, imageModified_, paletteView_->getPalette(),
            paletteFormat_, paletteFileName_, paletteModified_, imageModified_));
        undoSystem_.endCombined();
    }
    paletteView_->repaint();
    selection_ = selection;
    fixPaletteSize_ = fixedSize;
    updateWindowTitle();
    updateActions();
}

Palette<unsigned int> HuemillMainWindow::currentPalette() const
{
    if (image_ && image_->getMode() == HMImage::MODE_RGB)
        return Palette<unsigned int>();
    return paletteView_->getPalette();
}

void HuemillMainWindow::updateProperties(const QString& imageFileName)
{
    propertyWidget_->updateProperties(paletteView_->getPalette(), image_, imageFileName);
}

// ---- routing of live changes ----

void HuemillMainWindow::paletteViewPaletteChange()
{
    paletteModified_ = true;
    if (image_ && image_->getMode() != HMImage::MODE_RGB) {
        image_->setPalette(paletteView_->getPalette());
        updateImageLabel();
    }
    updateProperties(imageFileName_);
    updateActions();
}

void HuemillMainWindow::paletteViewSelectionChange()
{
    setSettings(paletteView_->getSelection(), fixSizeAct_->isChecked(), maximumPaletteSize_, false);
}

void HuemillMainWindow::adaptPalette(const Palette<unsigned int>& pal)
{
    paletteView_->setPalette(pal);
    paletteViewPaletteChange();
    updateProperties(imageFileName_);
}

void HuemillMainWindow::adaptPaletteOnly(const Palette<unsigned int>& pal)
{
    paletteView_->setPalette(pal);
    updateProperties(imageFileName_);
}

// ---- undo ----

void HuemillMainWindow::undo()
{
    undoSystem_.undo();
    recordMacroAction(QStringLiteral("undo"), QString(), QString());
    updateActions();
}

void HuemillMainWindow::redo()
{
    undoSystem_.redo();
    recordMacroAction(QStringLiteral("redo"), QString(), QString());
    updateActions();
}

void HuemillMainWindow::clearHistory()
{
    undoSystem_.clear();
    recordMacroAction(QStringLiteral("reset_undo"), QString(), QString());
    updateActions();
}

// ---- macros ----

void HuemillMainWindow::recordMacroAction(
    const QString& name, const QString& parameters, QString extra)
{
    if (!macroRecording_)
        return;
    macroSystem_.addMacroAction(new HuemillMacroAction(this, name, parameters, extra));
}

void HuemillMainWindow::macroRecord()
{
    macroRecording_ = true;
    auto* label = new QLabel;
    label->setPixmap(QPixmap(QStringLiteral(":/res/images/record16x16.png")));
    statusBar()->addWidget(label, 0);
    statusBar()->repaint();
}

// Nothing replays, stores or edits a macro yet, and there are no accounts.
void HuemillMainWindow::macroRun() { }
void HuemillMainWindow::macroStop() { }
void HuemillMainWindow::macroEdit() { }
void HuemillMainWindow::socialManageAccounts() { }
void HuemillMainWindow::socialBrowse() { }
void HuemillMainWindow::socialAdd() { }

void HuemillMainWindow::about()
{
    auto* dialog = new HuemillAboutDialog(this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->exec();
    delete dialog;
}
