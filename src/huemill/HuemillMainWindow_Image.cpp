// Image commands: mode conversions, transforms, the convert and quantise
// dialogs, and the generators with their runner.
#include "huemill/HuemillMainWindow.h"

#include <QAction>

#include <memory>

#include "huemill/img_gen/GenImageDialog.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/ifs/IFSDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/img_gen/plasma/PlasmaDialog.h"
#include "huemill/img_manip/ImageConvertDialog.h"
#include "huemill/img_manip/ImageQuantisizeDialog.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

// ---- operations on the current image ----

void HuemillMainWindow::applyImageOperation(
    const std::function<HMImage*(const HMImage&)>& operation, const QString& macroName)
{
    // With no image, the command does nothing and records no macro.
    if (!image_)
        return;
    // The operation returns a new image or null. The current image is passed by const reference
    // and is never changed in place.
    HMImage* result = operation(*image_);
    if (!result)
        return; // the operation does not apply to this mode
    // The file name is kept so that a later save writes back to the same file.
    setImage(result, imageFileName_, true, false);
    recordMacroAction(macroName, QString(), QString());
}

void HuemillMainWindow::imageMirrorHorizontally()
{
    applyImageOperation(
        [](const HMImage& i) { return i.mirrorHorizontally(); }, QStringLiteral("image_mirror_h"));
}

void HuemillMainWindow::imageMirrorVertically()
{
    applyImageOperation(
        [](const HMImage& i) { return i.mirrorVertically(); }, QStringLiteral("image_mirror_v"));
}

void HuemillMainWindow::imageRotateCW()
{
    applyImageOperation(
        [](const HMImage& i) { return i.rotateCW(); }, QStringLiteral("image_rotate_cw"));
}

void HuemillMainWindow::imageRotateCCW()
{
    applyImageOperation(
        [](const HMImage& i) { return i.rotateCCW(); }, QStringLiteral("image_rotate_ccw"));
}

void HuemillMainWindow::imageModeContinuous()
{
    applyImageOperation(
        [](const HMImage& i) { return i.toContinuous(); }, QStringLiteral("image_convert_real"));
}

void HuemillMainWindow::imageModeGrayscale()
{
    applyImageOperation(
        [](const HMImage& i) {
            // Converts by brightness into 8-bit indices over a 256-step gray palette.
            return i.toIndexed8Brightness(Palette<unsigned int>::createGray256());
        },
        QStringLiteral("image_convert_grayscale"));
}

void HuemillMainWindow::imageModeExtendedGrayscale()
{
    applyImageOperation(
        [](const HMImage& i) {
            // Uses the extended gray palette with 32-bit indices instead of 8-bit ones.
            return i.toIndexed32Brightness(Palette<unsigned int>::createExtendedGray());
        },
        QStringLiteral("image_convert_extended_grayscale"));
}

void HuemillMainWindow::imageModeContinuousGrayscale()
{
    applyImageOperation(
        [](const HMImage& i) {
            return i.toContinuousBrightness(Palette<unsigned int>::createExtendedGray());
        },
        QStringLiteral("image_convert_continuous_grayscale"));
}

void HuemillMainWindow::imageModeIndexedLastPalette()
{
    // lastPalette_ is the palette captured by loadImage before the image was read.
    applyImageOperation([this](const HMImage& i) { return i.toIndexed8Brightness(lastPalette_); },
        QStringLiteral("image_convert_indexed8bit_lastpalette"));
}

void HuemillMainWindow::imageModeContinuousLastPalette()
{
    applyImageOperation([this](const HMImage& i) { return i.toContinuousBrightness(lastPalette_); },
        QStringLiteral("image_convert_continuous_lastpalette"));
}

void HuemillMainWindow::imageModeIndexed8bit()
{
    applyImageOperation([](const HMImage& i) { return i.toIndexed8Bit(); },
        QStringLiteral("image_convert_indexed8bit"));
}

void HuemillMainWindow::imageModeIndexed32bitInt()
{
    // maximumPaletteSize_ is passed to the conversion as the size limit.
    applyImageOperation(
        [this](const HMImage& i) { return i.toIndexed32BitInt(maximumPaletteSize_); },
        QStringLiteral("image_convert_indexed32bitint"));
}

void HuemillMainWindow::imageInterpolateEntries()
{
    if (!image_)
        return;
    // The action has already toggled when this runs, so its checked state is the requested new
    // value. Turning interpolation off needs no confirmation.
    const bool on = interpolateEntriesAct_->isChecked();
    if (on
        && Prompts::current().information(this, tr("Performance warning"),
               tr("Please note that interpolating indices slows \ndown image processing.\n"
                  "Application of new palettes will be previewed \nwith a delay."),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
            != QMessageBox::Ok) {
        // Signals are blocked while the check is undone, so this undo does not trigger another
        // toggle. The earlier blocking state is then restored rather than forced off.
        const bool blocked = interpolateEntriesAct_->blockSignals(true);
        interpolateEntriesAct_->setChecked(false);
        interpolateEntriesAct_->blockSignals(blocked);
        return;
    }
    // A copy carries the new flag, and the current image is replaced instead of modified.
    auto* copy = new HMImage(*image_);
    copy->setInterpolate(on);
    setImage(copy, QString(), true, false);
    updateProperties(imageFileName_);
    // The macro argument is "1" for on and "0" for off.
    recordMacroAction(QStringLiteral("image_interpolate_entries"),
        on ? QStringLiteral("1") : QStringLiteral("0"), QString());
}

// ---- image dialogs ----

namespace {

// Runs a convert or quantise dialog; the accepted result, deep-copied, or
// null.
template <typename D> HMImage* runImageDialog(D& dialog)
{
    // The dialog's settings are stored only when it is accepted, and a rejected dialog gives null.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    dialog.storeSettings();
    const HMImage* result = dialog.resultImage();
    // The copy is needed because the dialog is a local of the caller and is destroyed, together
    // with its result, when the caller returns.
    return result ? new HMImage(*result) : nullptr;
}

} // namespace

void HuemillMainWindow::imageModeConvert()
{
    if (!image_)
        return;
    ImageConvertDialog dialog(this, paletteDB_, &database_, image_, lastPalette_);
    // Nothing changes and no macro is recorded if the dialog is rejected or gives no image.
    if (HMImage* result = runImageDialog(dialog)) {
        setImage(result, imageFileName_, true, false);
        recordMacroAction(QStringLiteral("image_convert"), dialog.getSettings(), QString());
    }
}

void HuemillMainWindow::imageQuantisize()
{
    if (!image_)
        return;
    ImageQuantisizeDialog dialog(
        this, paletteDB_, &database_, image_, lastPalette_, maximumPaletteSize_);
    if (HMImage* result = runImageDialog(dialog)) {
        setImage(result, imageFileName_, true, false);
        // The macro records the dialog's own settings, so it can replay the same quantisation.
        recordMacroAction(QStringLiteral("image_quantisize"), dialog.getSettings(), QString());
    }
}

// ---- generators ----

void HuemillMainWindow::execImageGeneratorDialog(GenImageDialog* dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    HMImage* image = nullptr;
    // A null image together with a cancelled render reopens the dialog with its settings kept. A
    // null image without a cancel ends the command.
    do {
        if (dialog->exec() != QDialog::Accepted)
            return;
        // The settings the user accepted are kept, whatever the render gives.
        dialog->storeSettings();
        image = dialog->generate();
    } while (!image && dialog->renderCancelled()); // back to the dialog
    if (!image)
        return;
    // A continuous result follows the interpolation toggle in the menu. Other modes are left as
    // generated.
    if (image->getMode() == HMImage::MODE_CONTINUOUS)
        image->setInterpolate(interpolateEntriesAct_->isChecked());
    setImage(image, QString(), true, false);
    recordMacroAction(dialog->getSettingsName(), dialog->getSettings(), QString());
}

Palette<unsigned int> HuemillMainWindow::generatorPalette() const
{
    const Palette<unsigned int>& shown = paletteView_->getPalette();
    // An empty palette in the view is replaced by 256 grays, so a generator never gets a palette
    // with no colors.
    return shown.colors.empty() ? Palette<unsigned int>::createGray256() : shown;
}

void HuemillMainWindow::imageGenerateMandelbrot()
{
    // Each generator checks OpenGL before building its dialog. Without it, no dialog opens.
    if (!GenImageDialog::checkOpenGL(this))
        return;
    MandelbrotDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateJulia()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    JuliaDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateApollonian()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    ApollonianDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateGradient()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    GradientDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateMoiree()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    MoireeDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateIFS()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    IFSDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGeneratePlasma()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    PlasmaDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}

void HuemillMainWindow::imageGenerateNoise()
{
    if (!GenImageDialog::checkOpenGL(this))
        return;
    NoiseDialog dialog(this, generatorPalette(), &database_);
    execImageGeneratorDialog(&dialog);
}
