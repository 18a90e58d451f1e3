// The settings commands, the palette dialog runner and the palette and
// selection dialogs.
#include "huemill/HuemillMainWindow.h"

#include <QAction>

#include "huemill/dialogs/PaletteDialog.h"
#include "huemill/dialogs/PaletteTextEncoderDialog.h"
#include "huemill/dialogs/SelectionPatternDialog.h"
#include "huemill/pal_gen/ColorInterpolationDialog.h"
#include "huemill/pal_gen/CosPaletteDialog.h"
#include "huemill/pal_gen/PatternDialog.h"
#include "huemill/pal_gen/PersianRasterDialog.h"
#include "huemill/pal_manip/BlurDialog.h"
#include "huemill/pal_manip/BrightnessContrastDialog.h"
#include "huemill/pal_manip/ComponentManipDialog.h"
#include "huemill/pal_manip/GradientTintDialog.h"
#include "huemill/pal_manip/HueSaturationValueDialog.h"
#include "huemill/pal_manip/SharpenDialog.h"
#include "huemill/pal_manip/SortColorsDialog.h"
#include "huemill/pal_manip/TintDialog.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

// The value a list action carries, and the action itself.
QAction* triggeringAction(QObject* sender) { return qobject_cast<QAction*>(sender); }

} // namespace

void HuemillMainWindow::settingsSetCopyFormat()
{
    QAction* action = triggeringAction(sender());
    if (!action)
        return;
    paletteView_->setSingleColorFormat(action->data().toInt());
    checkOnly(copyFormatActions_, action);
}

// Stores the chosen entry's data as an integer in rgbOnLoadAction_ and moves the menu's check mark
// to that entry alone.
void HuemillMainWindow::settingsOpenRGBImage()
{
    QAction* action = triggeringAction(sender());
    if (!action)
        return;
    rgbOnLoadAction_ = action->data().toInt();
    checkOnly(rgbOnLoadActions_, action);
}

// Lowering the maximum while a 32-bit indexed image is open is refused. For example, with a
// maximum of 256, choosing 16 shows the prompt and leaves everything unchanged. Choosing 256 or
// more passes, as does any choice when no image or another mode is open.
void HuemillMainWindow::settingsMaxPaletteSize()
{
    QAction* action = triggeringAction(sender());
    if (!action)
        return;
    const int size = action->data().toInt();
    if (size < maximumPaletteSize_ && image_ && image_->getMode() == HMImage::MODE_INDEXED_32BIT) {
        Prompts::current().information(this, tr("Image conflict"),
            tr("The current image may use more colors than the new maximum value.\nPlease "
               "close the image first."),
            QMessageBox::Ok, QMessageBox::NoButton);
        // Qt has already moved the check mark to the triggered action.
        action->setChecked(!action->isChecked());
        // Leaving here skips setSettings, so no undo step is recorded and the maximum stays as it
        // was.
        return;
    }
    // setSettings records the change as an undo step. When the new maximum cuts the view's
    // palette, it also records the cut palette in the same step. The current selection and
    // fix-size state are passed on unchanged.
    checkOnly(maximumSizeActions_, action);
    setSettings(paletteView_->getSelection(), fixSizeAct_->isChecked(), size, false);
}

// The checkable action already holds its new state when this runs. Passing the current maximum
// means setSettings never cuts the palette here. The macro records the state as "1" or "0".
void HuemillMainWindow::paletteFixSize()
{
    setSettings(paletteView_->getSelection(), fixSizeAct_->isChecked(), maximumPaletteSize_, false);
    recordMacroAction(QStringLiteral("palette_fix_size"),
        fixSizeAct_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), QString());
}

// A rejected dialog (exec() returning 0) leaves the view's text format untouched. Only an accepted
// one hands the four parts over.
void HuemillMainWindow::settingsPaletteCopyFormat()
{
    PaletteTextEncoderDialog dialog(this, tr("Edit palette clipboard representation"), &database_,
        paletteView_->getPalette(), false);
    if (dialog.exec() == 0)
        return;
    QString header, entry, divider, footer;
    dialog.getTextFormat(header, entry, divider, footer);
    paletteView_->setTextFormat(header, entry, divider, footer);
}

// ---- the palette dialog runner ----

bool HuemillMainWindow::execPaletteDialog(PaletteDialog* dialog)
{
    // Dialogs that apply to the image preview through adaptPalette, which also repaints an indexed
    // image and marks the palette modified. The others preview through adaptPaletteOnly, which
    // touches only the view.
    const bool toImage = dialog->appliesToImage();
    const QMetaObject::Connection preview = toImage
        ? connect(dialog, &PaletteDialog::paletteChanged, this, &HuemillMainWindow::adaptPalette)
        : connect(
            dialog, &PaletteDialog::paletteChanged, this, &HuemillMainWindow::adaptPaletteOnly);
    // The palette before any preview is both the undo record's old state and what Cancel puts
    // back.
    const Palette<unsigned int> kept = paletteView_->getPalette();
    // The previews go through the view's live route, which marks the palette
    // modified; the marks are put back before anything is recorded, so that
    // Cancel leaves them as they were and undo restores them.
    const bool keptPaletteModified = paletteModified_;
    const bool keptImageModified = imageModified_;
    dialog->recompute(false);
    dialog->setWindowModality(Qt::WindowModal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The preview is disconnected before the flags are restored, so no later paletteChanged signal
    // can mark them again.
    disconnect(preview);
    // This is true when a preview passed through paletteViewPaletteChange, or when the palette was
    // already modified before the dialog.
    const bool previewModified = paletteModified_;
    paletteModified_ = keptPaletteModified;
    imageModified_ = keptImageModified;
    if (accepted) {
        if (toImage) {
            // changePalette records one undo step from the kept palette to the previewed one. It
            // marks an existing image modified. Dialogs that do not apply to the image record no
            // palette step here.
            changePalette(kept, paletteView_->getPalette(), paletteFormat_, paletteFileName_,
                previewModified, imageModified_, false);
        }
        dialog->storeSettings();
        recordMacroAction(dialog->getSettingsName(), dialog->getSettings(), QString());
    } else {
        // On Cancel, the view gets the kept palette back. An indexed image does too; an RGB image
        // has no palette to restore.
        paletteView_->setPalette(kept);
        if (image_ && image_->getMode() != HMImage::MODE_RGB) {
            image_->setPalette(kept);
            updateImageLabel();
        }
        updateProperties(imageFileName_);
    }
    // The title and actions follow the restored flags. The result lets callers such as
    // paletteSortColors act only on acceptance.
    updateWindowTitle();
    updateActions();
    return accepted;
}

// ---- palette dialogs ----

void HuemillMainWindow::paletteGenerateInterpolation()
{
    // The generator dialogs start without the current palette and are bounded by the current
    // maximum size.
    ColorInterpolationDialog dialog(this, &database_, maximumPaletteSize_);
    execPaletteDialog(&dialog);
}

void HuemillMainWindow::paletteGenerateUsingCosini()
{
    CosPaletteDialog dialog(this, &database_, maximumPaletteSize_);
    execPaletteDialog(&dialog);
}

void HuemillMainWindow::paletteGeneratePersianRaster()
{
    const Palette<unsigned int> source = paletteView_->getPalette();
    PersianRasterDialog dialog(this, &database_, source, maximumPaletteSize_);
    execPaletteDialog(&dialog);
}

void HuemillMainWindow::paletteGenerateUsingPattern()
{
    const Palette<unsigned int> source = paletteView_->getPalette();
    // A palette of more than 16 colours asks first; 17 colours prompts, 16 does not. Anything but
    // Ok, including closing the prompt, cancels the command before a dialog is built.
    if (source.colors.size() > 16
        && Prompts::current().information(this, tr("Size warning"),
               tr("Please note that applying patterns to palettes yields in very\nbig "
                  "palettes.\nYou should test this functionality with smaller palettes first."),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
            != QMessageBox::Ok)
        return;
    PatternDialog dialog(this, &database_, source, paletteView_->getFillColor(),
        paletteView_->isFixedSize(), maximumPaletteSize_);
    execPaletteDialog(&dialog);
}

namespace {

// The manipulation dialogs share their arguments: the view's palette and
// selection, which they copy.
template <typename D>
void runManipulation(HuemillMainWindow* window, QSqlDatabase* settingsDb, const PaletteView* view)
{
    // The dialog lives on this function's stack, so it is destroyed after execPaletteDialog
    // returns, whatever the outcome.
    D dialog(window, settingsDb, view->getPalette(), view->getSelection());
    window->execPaletteDialog(&dialog);
}

} // namespace

void HuemillMainWindow::paletteManipulateBrightnessContrast()
{
    runManipulation<BrightnessContrastDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateHueSaturationValue()
{
    runManipulation<HueSaturationValueDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateComponents()
{
    runManipulation<ComponentManipDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateTint()
{
    runManipulation<TintDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateGradientTint()
{
    runManipulation<GradientTintDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateBlur()
{
    runManipulation<BlurDialog>(this, &database_, paletteView_);
}

void HuemillMainWindow::paletteManipulateSharpen()
{
    runManipulation<SharpenDialog>(this, &database_, paletteView_);
}

// The palette before sorting is kept because execPaletteDialog itself records no palette step for
// this dialog. The undo record is made below, after acceptance.
void HuemillMainWindow::paletteSortColors()
{
    const Palette<unsigned int> kept = paletteView_->getPalette();
    SortColorsDialog dialog(this, &database_, paletteView_->getPalette());
    if (!execPaletteDialog(&dialog))
        return;
    // Without an image, the sorted palette is the only change to record.
    if (!image_) {
        changePalette(kept, paletteView_->getPalette(), paletteFormat_, paletteFileName_,
            paletteModified_, imageModified_, false);
        return;
    }
    // The palette change and the renumbered image are one undo step; the
    // combined step is closed on every way out.
    undoSystem_.beginCombined(this);
    // Ends the combined undo step on every way out, including an exception thrown by changePalette
    // or remapIndexes.
    struct CloseCombined {
        HuemillUndoSystem& undo;
        ~CloseCombined() { undo.endCombined(); }
    } close {undoSystem_};
    changePalette(kept, paletteView_->getPalette(), paletteFormat_, paletteFileName_,
        paletteModified_, imageModified_, false);
    // The image's index bytes are renumbered through the dialog's index map to match the sorted
    // palette. A null result skips setImage, and the combined step then holds only the palette
    // change.
    HMImage* remapped = image_->remapIndexes(dialog.indexMap, paletteView_->getPalette());
    if (remapped)
        setImage(remapped, imageFileName_, imageModified_, false);
}

// ---- selection pattern ----

void HuemillMainWindow::selectPattern()
{
    SelectionPatternDialog dialog(
        this, &database_, paletteView_->getPalette(), maximumPaletteSize_);
    // The selection before the dialog is what Cancel puts back in the view. selection_ itself is
    // not touched during the preview.
    const std::set<int> kept = paletteView_->getSelection();
    dialog.setWindowModality(Qt::WindowModal);
    // Each change in the dialog shows at once in the view. Qt drops the connection when the stack
    // dialog is destroyed.
    connect(&dialog, &SelectionPatternDialog::selectionChanged, paletteView_,
        &PaletteView::setSelected);
    paletteView_->setSelected(dialog.getSelection());
    if (dialog.exec() == QDialog::Accepted) {
        // Passing the current maximum means no palette cut. The undo step runs from selection_ to
        // the accepted selection.
        setSettings(dialog.getSelection(), fixPaletteSize_, maximumPaletteSize_, false);
        dialog.storeSettings();
        recordMacroAction(QStringLiteral("select_pattern"), dialog.getSettings(), QString());
    } else {
        paletteView_->setSelected(kept);
    }
    updateActions();
}
