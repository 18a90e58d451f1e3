// Image files: opening, the treatment of a freshly loaded RGB image, saving
// under the current name or a new one, and closing.
#include "huemill/HuemillMainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

#include <exception>
#include <memory>

#include "huemill/core/SafeSave.h"
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"
#include "utils/image/GifIO.h"
#include "utils/image/HMImage.h"
#include "utils/image/NpyImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

// The one settings key for the image folder, shared by opening, saving and storeImageDir.
const char* const imageDirKey = "default_image_dir";
const char* const allImagesFilter
    = "All image files(*.bmp *.cur *.gif *.icns *.ico *.jpeg *.jpg *.npy *.npz *.pbm *.pgm "
      "*.png *.ppm *.svg; *.svgz *.tga *.tif *.tiff *.wbmp *.webp *.xbm *.xpm)";
const char* const singleImageFilters
    = ";;BMP (*.bmp);;CUR (*.cur);;GIF (*.gif);;ICNS (*.icns);;ICO (*.ico);;JPEG (*.jpeg "
      "*.jpg);;NPY (*.npy);;NPZ (*.npz);;PBM (*.pbm);;PGM (*.pgm);;PNG (*.png);;PPM (*.ppm);;SVG "
      "(*.svg; *.svgz);;TGA (*.tga);;TIFF (*.tif *.tiff);;WBMP (*.wbmp);;WEBP (*.webp);;XBM "
      "(*.xbm);;XPM (*.xpm)";

// The largest image a file may declare: beyond it the decoder is not even
// started, so a small hostile header cannot ask for gigabytes.
constexpr qint64 maxImagePixels = qint64(1) << 27;

QString defaultImageDir()
{
    const QStringList pictures
        = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    // Uses the first Pictures location the platform reports, or the current directory when there
    // is none.
    return pictures.isEmpty() ? QDir::currentPath() : pictures.first();
}

QString imageDir()
{
    // A folder stored in the settings wins over the default.
    return QSettings().value(QLatin1String(imageDirKey), defaultImageDir()).toString();
}

void storeImageDir(const QString& fileName)
{
    // Stores the folder of the file, made absolute, not the file itself.
    QSettings().setValue(QLatin1String(imageDirKey), QFileInfo(fileName).absolutePath());
}

// A writer that reported failure inside the safe save.
struct ImageWriteError { };

} // namespace

void HuemillMainWindow::openImage()
{
    bool imageDiscarded = false;
    bool paletteDiscarded = false;
    // The image is asked about before the palette, and cancelling the palette question restores
    // only the image mark.
    if (!maybeSaveImage(&imageDiscarded))
        return;
    if (!maybeSavePalette(&paletteDiscarded))
        return keepDiscardedMarks(imageDiscarded, false);
    QString filter = QSettings()
                         .value(QStringLiteral("default_image_load_type"),
                             QString::fromLatin1(allImagesFilter))
                         .toString();
    // The filter list is the combined pattern, then one filter per format, then "All files". The
    // filter variable is preselected from storage and read back afterwards.
    const QString fileName = Prompts::current().getOpenFileName(this, tr("Open image"), imageDir(),
        QString::fromLatin1(allImagesFilter) + QString::fromLatin1(singleImageFilters)
            + QStringLiteral(";;") + tr("All files (* *.*)"),
        &filter);
    if (fileName.isEmpty())
        return keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    if (!loadImage(fileName))
        keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    QSettings().setValue(QStringLiteral("default_image_load_type"), filter);
    storeImageDir(fileName);
}

const HMImage* HuemillMainWindow::loadImage(const QString& fileName)
{
    // lastPalette_ is captured before loading, from the shown palette or 256 grays when it is
    // empty. Later "last palette" conversions use it.
    const Palette<unsigned int>& shown = paletteView_->getPalette();
    lastPalette_ = shown.colors.empty() ? Palette<unsigned int>::createGray256() : shown;

    const auto fail = [&](const QString& reason) -> const HMImage* {
        Prompts::current().critical(this, QGuiApplication::applicationDisplayName(),
            tr("Cannot load %1.\n").arg(QDir::toNativeSeparators(fileName)) + reason,
            QMessageBox::Ok, QMessageBox::NoButton);
        return nullptr;
    };

    const QString suffix = QFileInfo(fileName).suffix();
    HMImage* image = nullptr;
    // Array files go to their own loaders, chosen by the exact suffix, and everything else goes
    // through Qt's readers.
    if (suffix == QLatin1String("npy") || suffix == QLatin1String("npz")) {
        try {
            image
                = suffix == QLatin1String("npy") ? loadNpyImage(fileName) : loadNpzImage(fileName);
        } catch (const std::exception& e) {
            return fail(QString::fromLocal8Bit(e.what()));
        }
        // A loader that gives null without throwing ends the load silently.
        if (!image)
            return nullptr;
    } else {
        // The size is multiplied in qint64 because an int product could overflow: 50000 × 50000 is
        // 2.5 × 10^9. A reader that cannot tell the size gives an invalid QSize, and the check is
        // then skipped.
        const QSize declared = QImageReader(fileName).size();
        if (declared.isValid() && qint64(declared.width()) * declared.height() > maxImagePixels)
            return fail(tr("The image is too large."));
        std::unique_ptr<QImage> read(
            suffix == QLatin1String("gif") ? readGIF(fileName) : new QImage(fileName));
        if (!read || read->isNull())
            return fail(tr("Unknown error."));
        if (read->format() == QImage::Format_Invalid)
            return fail(tr("Unknown image format."));
        // Grayscale data becomes indexed, with entry v set to gray (v, v, v), so pixel values stay
        // unchanged as indices. After this block the image is either Indexed8 or ARGB32.
        if (read->format() == QImage::Format_Grayscale8) {
            QVector<QRgb> gray(256);
            for (int v = 0; v < 256; ++v)
                gray[v] = qRgb(v, v, v);
            *read = read->convertToFormat(QImage::Format_Indexed8, gray, Qt::ThresholdDither);
        } else if (read->format() != QImage::Format_Indexed8
            && read->format() != QImage::Format_ARGB32) {
            *read = read->convertToFormat(QImage::Format_ARGB32);
        }
        // release hands the QImage to the HMImage, so the unique_ptr no longer deletes it.
        image = new HMImage(read.release());
    }

    setImage(image, fileName, false, false);
    statusBar()->showMessage(tr("Image loaded"), 2000);
    recordMacroAction(QStringLiteral("load_image"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
    // The RGB handling runs after the loaded image has been set and recorded, so any conversion it
    // applies becomes a separate step.
    if (image_ && image_->getMode() == HMImage::MODE_RGB)
        runRgbOnLoadStep();
    return image_;
}

void HuemillMainWindow::runRgbOnLoadStep()
{
    // A stored action of 0 means ask. Rejecting the dialog selects 1, which matches no case below,
    // so the image stays RGB.
    int action = rgbOnLoadAction_;
    bool remember = false;
    if (action == 0) {
        RGBImageOnLoadActionDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted) {
            action = dialog.getAction();
            remember = dialog.isSetAsDefault();
        } else {
            action = 1;
        }
    }
    switch (action) {
    case 2:
        imageModeConvert();
        break;
    case 3:
        imageModeGrayscale();
        break;
    case 4:
        imageModeExtendedGrayscale();
        break;
    case 5:
        imageModeContinuousGrayscale();
        break;
    case 6:
        imageModeIndexedLastPalette();
        break;
    case 7:
        imageModeContinuousLastPalette();
        break;
    case 8:
        imageModeIndexed8bit();
        break;
    case 9:
        imageModeIndexed32bitInt();
        break;
    default:
        break;
    }
    // The choice is remembered only when the dialog was accepted with set-as-default and the
    // action indexes rgbOnLoadActions_. For example, action 3 makes every later RGB load convert
    // to grayscale without asking.
    if (remember && action >= 0 && static_cast<size_t>(action) < rgbOnLoadActions_.size()) {
        rgbOnLoadAction_ = action;
        checkOnly(rgbOnLoadActions_, rgbOnLoadActions_[static_cast<size_t>(action)]);
    }
}

bool HuemillMainWindow::saveImage()
{
    if (!imageFileName_.isEmpty())
        return saveImageFile(imageFileName_);
    return saveImageAs();
}

bool HuemillMainWindow::saveImageAs()
{
    QString patterns;
    QString filters;
    // Each writer format adds one filter and one pattern. "png" gives ";;PNG files (*.png)" and "
    // *.png".
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format);
        filters += QStringLiteral(";;%1 files (*.%2)").arg(f.toUpper(), f);
        patterns += QStringLiteral(" *.") + f;
    }
    const HMImage::ImageMode mode = image_ ? image_->getMode() : HMImage::MODE_NONE;
    // GIF is offered only for 8-bit indexed images, and NPY or NPZ only for continuous ones,
    // matching the checks in saveImageFile.
    if (mode == HMImage::MODE_INDEXED_8BIT) {
        patterns = QStringLiteral("*.gif") + patterns;
        filters = QStringLiteral(";;GIF files (*.gif)") + filters;
    } else if (mode == HMImage::MODE_CONTINUOUS) {
        patterns = QStringLiteral("*.npy *.npz") + patterns;
        filters = QStringLiteral(";;NPY files (*.npy);;NPZ files (*.npz)") + filters;
    }
    QString filter = QSettings()
                         .value(QStringLiteral("default_image_save_type"), tr("PNG (*.png)"))
                         .toString();
    const QString fileName
        = Prompts::current().getSaveFileName(this, tr("Save image as"), imageDir(),
            tr("All image formats (") + patterns.trimmed() + QStringLiteral(")") + filters
                + QStringLiteral(";;") + tr("All files (* *.*)"),
            &filter);
    if (fileName.isEmpty())
        return false;
    if (!saveImageFile(fileName))
        return false;
    // The filter and folder are stored only after the save succeeds.
    QSettings().setValue(QStringLiteral("default_image_save_type"), filter);
    storeImageDir(fileName);
    return true;
}

bool HuemillMainWindow::saveImageFile(const QString& fileName)
{
    // The mode checks refuse before anything is written, so a wrong suffix never touches the file.
    if (!image_)
        return false;
    const auto refuse = [&](const QString& text) {
        Prompts::current().critical(
            this, tr("Could not save"), text, QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    };
    const QString suffix = QFileInfo(fileName).suffix();
    const bool npy = suffix == QLatin1String("npy") || suffix == QLatin1String("npz");
    const bool gif = suffix == QLatin1String("gif");
    // The array writers read the continuous values, which other modes lack.
    if (npy && image_->getMode() != HMImage::MODE_CONTINUOUS)
        return refuse(tr("Unable to save %1.\nOnly continuous images can be saved as NPY or NPZ.")
                          .arg(fileName));
    // Any mode other than 8-bit indexed is refused for GIF.
    if (gif && image_->getMode() != HMImage::MODE_INDEXED_8BIT)
        return refuse(tr("Unable to save RGB image as .gif."));

    // The palette from the view is copied for the GIF writer, which stores it with the indices.
    const Palette<unsigned int> palette = paletteView_->getPalette();
    try {
        // Every writer reports failure by returning false. That becomes ImageWriteError, so
        // failures from inside the callback and from SafeSave end in the same message.
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                bool written;
                if (npy)
                    written = saveImageAsNpy(temp, *image_, suffix == QLatin1String("npz"));
                else if (gif)
                    written = writeGIF(*image_->getQImage(), palette, temp);
                else
                    written = SafeSave::writeImage(*image_->getQImage(), temp);
                if (!written)
                    throw ImageWriteError();
            },
            "Could not save");
    } catch (const ImageWriteError&) {
        return refuse(tr("Unable to save %1.").arg(fileName));
    } catch (const std::exception&) {
        return refuse(tr("Unable to save %1.").arg(fileName));
    }

    // The save becomes the current file only on success, and the modified flag is cleared with it.
    imageFileName_ = fileName;
    imageModified_ = false;
    updateActions();
    updateWindowTitle();
    storeImageDir(fileName);
    statusBar()->showMessage(tr("Image saved"), 2000);
    recordMacroAction(QStringLiteral("load_image"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
    return true;
}

bool HuemillMainWindow::closeImage()
{
    // Cancel or a failed save keeps the image open. Otherwise the image is removed.
    if (!maybeSaveImage())
        return false;
    setImage(nullptr, QString(), false, false);
    return true;
}
