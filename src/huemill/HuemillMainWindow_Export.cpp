// Exports, printing and the help commands: they send the document out of the
// program and never change it.
#include "huemill/HuemillMainWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QTextStream>
#include <QUrl>

#include <climits>
#include <exception>
#include <memory>

#include "huemill/AnimationFrames.h"
#include "huemill/StoredText.h"
#include "huemill/core/ImageLabel.h"
#include "huemill/core/SafeSave.h"
#include "huemill/dialogs/ExportAnimationDialog.h"
#include "huemill/dialogs/PaletteRenderDialog.h"
#include "huemill/dialogs/PaletteTextEncoderDialog.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/help/HelpWidget.h"
#include "utils/qt/widgets/Prompts.h"
#include "utils/video/AnimationExporter.h"
#include "utils/video/VideoCodecs.h"

namespace {

// Failures inside a safe save's writer.
struct OpenError { };
// Both errors are thrown from inside writer lambdas and caught by the export methods, which turn
// them into messages.
struct WriteError { };

// Paints a pixmap on the printer as large as the page allows, keeping its
// aspect ratio, from the top left corner.
void paintOnPrinter(QPrinter& printer, const QPixmap& pixmap)
{
    QPainter painter(&printer);
    const QRect rect = painter.viewport();
    QSize size = pixmap.size();
    // The pixmap's size is scaled to fit the page viewport. A 200x100 pixmap on a 4000x6000
    // viewport becomes 4000x2000.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    painter.setViewport(rect.x(), rect.y(), size.width(), size.height());
    // The window in pixmap coordinates maps onto the scaled viewport, so drawing at 0,0 fills it.
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
}

} // namespace

// ---- palette exports ----

bool HuemillMainWindow::exportPaletteToText()
{
    // Returns false only when no file name is chosen. A cancelled dialog and a failed save both
    // return true.
    PaletteTextEncoderDialog dialog(
        this, tr("Export palette as text"), &database_, paletteView_->getPalette(), true);
    if (dialog.exec() != QDialog::Accepted)
        return true;
    dialog.storeSettings();

    // The stored filter preselects the dialog's file type. Passing it by pointer brings the user's
    // choice back for storing.
    QString filter = storedText(
        QStringLiteral("default_palette_txtexport_save_type"), tr("CSS files (*.css)"));
    const QString fileName = Prompts::current().getSaveFileName(this, tr("Export palette to"),
        storedText(QStringLiteral("default_palette_txtexport_dir"), QDir::currentPath()),
        tr("All text formats (") + QStringLiteral("*.html *.php *.css *.js *.txt")
            + QStringLiteral(");;")
            + tr("HTML files (*.html *.php);;CSS files (*.css);;Javascript files (*.js);;Text "
                 "files (*.txt)")
            + QStringLiteral(";;") + tr("All files (* *.*)"),
        &filter);
    if (fileName.isEmpty())
        return false;

    // An empty reason means the save succeeded.
    QString reason;
    try {
        // SafeSave calls the writer with a temporary path. Exceptions thrown by the writer reach
        // the catch clauses below.
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                QFile file(temp);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
                    throw OpenError();
                QTextStream stream(&file);
                dialog.write(&stream, INT_MAX);
                stream.flush();
                // The stream's status catches buffered write failures after flush. The file's
                // error catches device failures.
                if (stream.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
                    throw WriteError();
                file.close();
                // Closing can still fail while the last data is written out, so the error is
                // checked again.
                if (file.error() != QFileDevice::NoError)
                    throw WriteError();
            },
            "Could not save");
    } catch (const OpenError&) {
        reason = tr("Could not open file.");
    } catch (const SafeSave::Error& e) {
        // A SafeSave failure before the writer ran is reported as an open failure. Any later stage
        // is reported as a write failure.
        reason = e.stage() == SafeSave::Error::BeforeWrite ? tr("Could not open file.")
                                                           : tr("Could not write file.");
    } catch (const WriteError&) {
        reason = tr("Could not write file.");
    } catch (const std::exception&) {
        reason = tr("Could not write file.");
    }
    if (!reason.isEmpty()) {
        Prompts::current().critical(this, tr("Could not save"),
            tr("Unable to save palette under\n%1.\n").arg(fileName) + reason, QMessageBox::Ok,
            QMessageBox::NoButton);
        return true;
    }

    // The filter and folder are stored only after a successful save, so a failed export leaves the
    // defaults as they were.
    storeText(QStringLiteral("default_palette_txtexport_save_type"), filter);
    storeText(QStringLiteral("default_palette_txtexport_dir"), folderOf(fileName));
    // The macro's parameters are the dialog's settings followed by a "filename: " line.
    recordMacroAction(QStringLiteral("export_palette_text"),
        dialog.getSettings() + QStringLiteral("filename: ") + fileName + QStringLiteral("\n"),
        QString());
    return true;
}

// Returns true only on a successful save. A cancelled dialog, an empty file name or any failure
// returns false.
bool HuemillMainWindow::exportPaletteToImage()
{
    PaletteRenderDialog dialog(
        this, tr("Export palette as image"), &database_, paletteView_->getPalette());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.storeSettings();
    // The image is rendered once, after the dialog is accepted and before the file is chosen.
    const QImage rendered = dialog.getImage();

    // The formats of the image save, without the image-only GIF and arrays.
    QString patterns;
    QString filters;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format);
        // For the format "png", this adds ";;PNG files (*.png)" to the filters and " *.png" to the
        // patterns.
        filters += QStringLiteral(";;%1 files (*.%2)").arg(f.toUpper(), f);
        patterns += QStringLiteral(" *.") + f;
    }
    QString filter = storedText(
        QStringLiteral("default_palette_imgexport_save_type"), tr("PNG files (*.png)"));
    const QString fileName = Prompts::current().getSaveFileName(this, tr("Export palette image as"),
        storedText(QStringLiteral("default_palette_imgexport_dir"), QDir::currentPath()),
        tr("All image formats (") + patterns.trimmed() + QStringLiteral(")") + filters
            + QStringLiteral(";;") + tr("All files (* *.*)"),
        &filter);
    if (fileName.isEmpty())
        return false;
    // Any failure, of whatever type, gets the same single message.
    try {
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                // A false result from writeImage is turned into an exception so that SafeSave sees
                // the failure.
                if (!SafeSave::writeImage(rendered, temp))
                    throw WriteError();
            },
            "Could not save");
    } catch (...) {
        Prompts::current().critical(this, tr("Could not save"),
            tr("Unable to save %1.").arg(fileName), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    storeText(QStringLiteral("default_palette_imgexport_save_type"), filter);
    storeText(QStringLiteral("default_palette_imgexport_dir"), folderOf(fileName));
    return true;
}

// ---- animation export ----

namespace {

// Hands frame `frame` of the colour cycle over the entries start..end to the
// exporter: a GIF gets the image's index bytes shifted, a movie the image in
// RGB under the rotated palette. `copy`, a deep copy of `image`, carries the
// frames; the image itself does not change.
bool addAnimationFrame(AnimationExporter& exporter, const HMImage& image, HMImage& copy,
    const Palette<unsigned int>& palette, int start, int end, int frame, bool gif)
{
    if (gif) {
        AnimationFrames::writeIndexFrame(*image.getQImage(), start, end, frame, *copy.getQImage());
        return exporter.addFrame(copy);
    }
    // The rotated palette goes on the copy, so the image's own palette stays unchanged between
    // frames.
    copy.setPalette(AnimationFrames::rotatedPalette(palette, start, end, frame));
    // A failed conversion (null) counts as a failed frame. The converted image is freed after it
    // is handed over.
    std::unique_ptr<HMImage> rgb(copy.toRGB());
    return rgb && exporter.addFrame(*rgb);
}

// The index loop writes GIF files, the palette loop every other suffix.
bool isGifName(const QString& fileName)
{
    // The comparison is case-sensitive: "anim.GIF" has the suffix "GIF", so it takes the palette
    // loop.
    return QFileInfo(fileName).suffix() == QLatin1String("gif");
}

} // namespace

// Checks the image first, then asks for the file and the range, and then writes. Cancelling any
// prompt ends the command without writing.
void HuemillMainWindow::imageExportAnimation()
{
    if (!canAnimateImage())
        return;
    QString filter;
    const QString fileName = askAnimationFileName(&filter);
    if (fileName.isEmpty())
        return;
    Palette<unsigned int> palette;
    image_->getPalette(palette);
    const std::unique_ptr<ExportAnimationDialog> dialog
        = askAnimationRange(static_cast<int>(palette.colors.size()));
    if (!dialog)
        return;

    bool cancelled = false;
    const QString error = writeAnimation(fileName, palette, dialog->getStartIndex(),
        dialog->getEndIndex(), dialog->getFramesPerSecond(), &cancelled);
    // A cancel without an error means the file holds only the frames written so far. A cancel with
    // an error shows the error instead, in the last branch.
    if (cancelled && error.isEmpty()) {
        Prompts::current().critical(this, tr("Animation export aborted."),
            tr("Animation export aborted.\nThe file may be corrupt."), QMessageBox::Ok,
            QMessageBox::NoButton);
    } else if (error.isEmpty()) {
        // The folder, file type and range settings are kept only after a complete export.
        storeText(QStringLiteral("default_image_dir"), folderOf(fileName));
        storeText(QStringLiteral("default_animation_export_type"), filter);
        dialog->saveSettings();
    } else {
        Prompts::current().critical(
            this, tr("Animation export error"), error, QMessageBox::Ok, QMessageBox::NoButton);
    }
}

bool HuemillMainWindow::canAnimateImage()
{
    if (!image_) {
        Prompts::current().information(this, tr("No image error"),
            tr("You need an image to generate an animation."), QMessageBox::Ok,
            QMessageBox::NoButton);
        return false;
    }
    if (image_->getMode() == HMImage::MODE_RGB) {
        Prompts::current().information(this, tr("Format error"),
            tr("An image with a palette to rotate is needed."), QMessageBox::Ok,
            QMessageBox::NoButton);
        return false;
    }
    return true;
}

QString HuemillMainWindow::askAnimationFileName(QString* filter)
{
    // Only an 8-bit indexed image is offered the GIF filter.
    const bool indexed8 = image_->getMode() == HMImage::MODE_INDEXED_8BIT;
    QString filters = tr("AVI movies (*.avi)");
    if (indexed8)
        filters += QStringLiteral(";;") + tr("GIF files (*.gif)");
    *filter = storedText(QStringLiteral("default_animation_export_type"), filters);
    const QString fileName = Prompts::current().getSaveFileName(this, tr("Export animation as"),
        storedText(QStringLiteral("default_image_dir"), QDir::currentPath()), filters, filter);
    // The index loop reads the display image's bytes as palette indexes,
    // which only an 8-bit image has.
    if (!fileName.isEmpty() && isGifName(fileName) && !indexed8) {
        Prompts::current().information(this, tr("Format error"),
            tr("GIF animations need an 8-bit indexed image."), QMessageBox::Ok,
            QMessageBox::NoButton);
        return QString();
    }
    return fileName;
}

std::unique_ptr<ExportAnimationDialog> HuemillMainWindow::askAnimationRange(int paletteSize)
{
    QString codecError;
    QList<QPair<QString, QString>> codecList;
    // The codec names are converted from Qt pairs to standard strings for the dialog.
    listVideoCodecs(codecError, codecList);
    std::vector<std::pair<std::string, std::string>> codecs;
    for (const auto& codec : codecList)
        codecs.emplace_back(codec.first.toStdString(), codec.second.toStdString());
    auto dialog = std::make_unique<ExportAnimationDialog>(this, 0, paletteSize - 1, 10, codecs);
    dialog->setWindowModality(Qt::WindowModal);
    // On rejection the dialog is destroyed here and null tells the caller to stop. On acceptance
    // the caller owns it and later reads its values and saves its settings.
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    return dialog;
}

QString HuemillMainWindow::writeAnimation(const QString& fileName,
    const Palette<unsigned int>& palette, int start, int end, int rate, bool* cancelled)
{
    // A range of no frame would make a GIF without an image or a movie
    // without a frame: refused before a progress or a file, as an invalid
    // frame rate is.
    if (start >= end)
        return tr("Invalid index range %1..%2: the end index must be greater than the start "
                  "index.")
            .arg(start)
            .arg(end);
    // One frame is produced for each step of the range. For start 0 and end 15, that is 15 frames,
    // numbered 0 to 14.
    const int frames = end - start;
    const bool gif = isGifName(fileName);
    AnimationExporter exporter;
    // The progress runs from 0 to the frame count, one step per frame.
    std::unique_ptr<Prompts::Progress> progress = Prompts::current().progress(
        this, tr("Exporting Animation..."), tr("Progress..."), std::max(frames, 0));

    QString error;
    QString tempName;
    QString frameError;
    try {
        // A failed export leaves no partial file and the previous one intact;
        // a cancelled one keeps the frames written so far.
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                // The temporary name is kept so that error messages can name the target instead.
                tempName = temp;
                if (!exporter.open(temp, rate, frames, *image_))
                    throw WriteError();
                // One deep copy is made and reused for every frame, so the image itself is never
                // altered.
                HMImage copy(*image_);
                for (int i = 0; i < frames; ++i) {
                    // A false step means the user cancelled. The loop stops and the exporter is
                    // still closed below, so the frames written so far are kept.
                    if (!progress->step(i)) {
                        *cancelled = true;
                        break;
                    }
                    if (!addAnimationFrame(exporter, *image_, copy, palette, start, end, i, gif)) {
                        // The frame's reason is captured before close, so that close cannot
                        // replace it.
                        frameError = exporter.getError();
                        exporter.close();
                        throw WriteError();
                    }
                }
                if (!exporter.close())
                    throw WriteError();
            },
            "Animation export error");
    } catch (const WriteError&) {
        // The frame's reason comes first, then the exporter's last error, then the generic message
        // below.
        error = frameError.isEmpty() ? exporter.getError() : frameError;
        // A failure without a reason is a failure all the same.
        if (error.isEmpty())
            error = tr("Could not write to destination file '%1'.").arg(fileName);
    } catch (const DescribedException& ex) {
        error = QString::fromLocal8Bit(ex.getMessage().c_str());
    } catch (const std::exception& ex) {
        error = QString::fromLocal8Bit(ex.what());
    }
    // The exporter saw the temporary file; the user knows the target.
    if (!tempName.isEmpty())
        error.replace(tempName, fileName);
    // An empty string means success.
    return error;
}

// ---- printing ----

void HuemillMainWindow::printImage()
{
    // The pixmap shown in the label is printed as displayed. With none shown, nothing is printed.
    const QPixmap pixmap = myImageLabel_->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return;
    // A cancelled print dialog prints nothing and records no macro action.
    if (!Prompts::current().print(this, &printer()))
        return;
    paintOnPrinter(printer(), pixmap);
    // The question travels as the macro action's extra text.
    recordMacroAction(QStringLiteral("print_image"), QString(),
        tr("Do you really want to print images in batch?"));
}

void HuemillMainWindow::printPalette()
{
    // The palette is rendered and its settings stored before the print dialog, so cancelling
    // printing keeps those settings.
    PaletteRenderDialog dialog(this, tr("Print palette"), &database_, paletteView_->getPalette());
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.storeSettings();
    const QPixmap pixmap = QPixmap::fromImage(dialog.getImage());
    if (!Prompts::current().print(this, &printer()))
        return;
    paintOnPrinter(printer(), pixmap);
    recordMacroAction(QStringLiteral("print_palette"), QString(),
        tr("Do you really want to print palettes in batch?"));
}

// ---- help ----

void HuemillMainWindow::help()
{
    // Every call opens one more help window; each lives as long as this one.
    auto* window = new HelpWidget(QString::fromLatin1(HM_HELP_START_PAGE), this, QString());
    // The window is shown without modality, so the main window stays usable.
    window->show();
}

void HuemillMainWindow::openPDFdocs()
{
    // The documentation address is built from the application's organization domain.
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://")
        + QCoreApplication::organizationDomain() + QStringLiteral("/docs/")));
}

void HuemillMainWindow::visit()
{
    // The site's address is built from the application's organization domain.
    QDesktopServices::openUrl(QUrl(
        QStringLiteral("https://") + QCoreApplication::organizationDomain() + QStringLiteral("/")));
}
