// The settings commands and the palette dialogs.
#include "huemill/HuemillMainWindow.h"

#include <QAction>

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

void HuemillMainWindow::settingsOpenRGBImage()
{
    QAction* action = triggeringAction(sender());
    if (!action)
        return;
    rgbOnLoadAction_ = action->data().toInt();
    checkOnly(rgbOnLoadActions_, action);
}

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
        action->setChecked(!action->isChecked());
        return;
    }
    checkOnly(maximumSizeActions_, action);
    setSettings(paletteView_->getSelection(), fixSizeAct_->isChecked(), size, false);
}

void HuemillMainWindow::paletteFixSize()
{
    setSettings(paletteView_->getSelection(), fixSizeAct_->isChecked(), maximumPaletteSize_, false);
    recordMacroAction(QStringLiteral("palette_fix_size"),
        fixSizeAct_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), QString());
}

// The dialog commands are not built yet: their slots exist and do nothing.
void HuemillMainWindow::settingsPaletteCopyFormat() { }
void HuemillMainWindow::selectPattern() { }
void HuemillMainWindow::paletteSetSize() { }
void HuemillMainWindow::paletteInterpolateSelectedExt() { }
void HuemillMainWindow::paletteGenerateInterpolation() { }
void HuemillMainWindow::paletteGenerateUsingCosini() { }
void HuemillMainWindow::paletteGeneratePersianRaster() { }
void HuemillMainWindow::paletteGenerateUsingPattern() { }
void HuemillMainWindow::paletteManipulateBrightnessContrast() { }
void HuemillMainWindow::paletteManipulateHueSaturationValue() { }
void HuemillMainWindow::paletteManipulateComponents() { }
void HuemillMainWindow::paletteManipulateTint() { }
void HuemillMainWindow::paletteManipulateGradientTint() { }
void HuemillMainWindow::paletteManipulateBlur() { }
void HuemillMainWindow::paletteManipulateSharpen() { }
void HuemillMainWindow::paletteOrderShift() { }
void HuemillMainWindow::paletteSortColors() { }
