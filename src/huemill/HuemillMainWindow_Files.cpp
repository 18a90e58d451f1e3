// Palette and selection files, and the questions that guard unsaved
// changes before the document is replaced or the window closes.
#include "huemill/HuemillMainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStatusBar>
#include <QTextStream>

#include <climits>
#include <exception>
#include <string>

#include "huemill/StoredText.h"
#include "huemill/core/AppInfo.h"
#include "huemill/core/SafeSave.h"
#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"
#include "utils/common/StrUtil.h"
#include "utils/image/HMImage.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/PaletteIO.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

// Of all the filters below, only this one and the "All files" filter match no case in
// paletteFormatOf, so for them the format comes from the file name's extension.
const char* const allPaletteFilter
    = "All palette files (*.gimp *.gpl *.aco *.map *.fractint *.pal)";
const char* const gimpFilter = "GIMP palettes (*.gimp *.gpl)";
const char* const selectionFilter = "text files (*.txt)";

// Builds the dialog's filter string with filters separated by ";;". The strings tested in
// paletteFormatOf must stay identical to these, or a chosen filter falls through to the extension
// check.
QString paletteFilters()
{
    return QStringList {QString::fromLatin1(allPaletteFilter), QString::fromLatin1(gimpFilter),
        QStringLiteral("Adobe palettes (*.aco)"),
        QStringLiteral("Fractint palettes (*.map *.fractint)"),
        QStringLiteral("Microsoft palettes (*.pal)"), QStringLiteral("All files (* *.*)")}
        .join(QStringLiteral(";;"));
}

// The palette format of a file dialog's answer: a named filter wins over the
// file name; otherwise the text after the last "." of the whole path.
int paletteFormatOf(const QString& filter, const QString& fileName)
{
    // Each named filter is matched by exact text, so a change to a filter's wording here must also
    // be made in paletteFilters.
    if (filter == QLatin1String(gimpFilter))
        return PF_GIMP;
    if (filter == QLatin1String("Adobe palettes (*.aco)"))
        return PF_ADOBE;
    if (filter == QLatin1String("Fractint palettes (*.map *.fractint)"))
        return PF_FRACTINT;
    if (filter == QLatin1String("Microsoft palettes (*.pal)"))
        return PF_MICROSOFT;
    // For "/home/pal/sunset.gpl" this gives "gpl". For a name with no dot, split returns one part,
    // so the whole path is passed on and usually yields PF_UNKNOWN.
    const QString extension = fileName.split(QLatin1Char('.')).last();
    return PaletteIO::getFormatFromName(extension.toLocal8Bit().toStdString());
}

// One line of a selection file as a palette index: a decimal number with an
// optional sign. Negative numbers and numbers beyond the int range are
// refused, where the number parser would wrap them round.
bool parseSelectionIndex(const std::string& text, int& index)
{
    // Any exception from the parser, of whatever type, makes the line invalid. The range checks
    // below still run on text the parser accepted.
    try {
        index = StrUtil::parseInt(text.c_str());
    } catch (...) {
        return false;
    }
    // The caller never passes an empty string, so text[0] exists. Leading zeros are skipped so
    // that the digit count below measures the value: "+0007" leaves first at 4 and digits "7".
    size_t first = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    while (first < text.size() && text[first] == '0')
        ++first;
    // digits holds only the significant digits. With them, "-0" and "000" both count as 0 and are
    // accepted.
    const std::string digits = text.substr(first);
    if (digits.empty())
        return true; // a sign alone or zeros: 0
    if (text[0] == '-')
        return false;
    // Equal-length digit strings compare like numbers, so a plain string comparison against the
    // int maximum is enough. "2147483647" passes, and "2147483648" (also 10 digits, greater as
    // text) is refused. Eleven or more digits are always refused.
    return digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
}

// A write of the selection that failed after the file was made.
struct SelectionWriteError { };

} // namespace

// ---- save questions and closing ----

bool HuemillMainWindow::maybeSaveImage(bool* discarded)
{
    // The flag is cleared first so that every return path, including Cancel and Save, leaves it
    // meaningful. It is true only when the user chose Discard.
    if (discarded)
        *discarded = false;
    // Without an image there is nothing to lose, so the flag is simply cleared.
    if (imageModified_ && image_) {
        const QMessageBox::StandardButton answer = Prompts::current().warning(this,
            QString::fromLatin1(AppInfo::applicationName),
            tr("The image has been modified.\nDo you want to save your changes?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
        // On Save, the result of the save is returned. A failed or cancelled save-as gives false,
        // and the caller then abandons its operation with imageModified_ untouched.
        if (answer == QMessageBox::Save)
            return imageFileName_.isEmpty() ? saveImageAs() : saveImageFile(imageFileName_);
        // Cancel, or closing the question box, returns false and keeps the modified state.
        if (answer != QMessageBox::Discard)
            return false;
        if (discarded)
            *discarded = true;
    }
    // Reached with no question asked or after Discard. Either way, the image no longer counts as
    // modified.
    imageModified_ = false;
    return true;
}

bool HuemillMainWindow::maybeSavePalette(bool* discarded)
{
    if (discarded)
        *discarded = false;
    // While an RGB image is loaded, no question is asked about the palette and the modified flag
    // is just cleared.
    if (paletteModified_ && !(image_ && image_->getMode() == HMImage::MODE_RGB)) {
        const QMessageBox::StandardButton answer = Prompts::current().warning(this,
            QString::fromLatin1(AppInfo::applicationName),
            tr("The palette has been modified.\nDo you want to save your changes?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer == QMessageBox::Save)
            return savePalette();
        if (answer != QMessageBox::Discard)
            return false;
        if (discarded)
            *discarded = true;
    }
    paletteModified_ = false;
    return true;
}

// Undoes the clearing done by a Discard answer when the operation that asked was then abandoned,
// so the unsaved changes stay marked. The image mark is restored only if an image still exists.
void HuemillMainWindow::keepDiscardedMarks(bool imageDiscarded, bool paletteDiscarded)
{
    if (imageDiscarded && image_)
        imageModified_ = true;
    if (paletteDiscarded)
        paletteModified_ = true;
    updateWindowTitle();
    updateActions();
}

void HuemillMainWindow::closeEvent(QCloseEvent* event)
{
    // The image is asked about first. Settings are written and the window closes only if both
    // questions allow it; otherwise the close is refused.
    if (maybeSaveImage() && maybeSavePalette()) {
        writeSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- palette files ----

void HuemillMainWindow::openPalette()
{
    const bool rgbImage = image_ && image_->getMode() == HMImage::MODE_RGB;
    // For an RGB image, the user must confirm with Ok before anything else happens. Any other
    // answer ends the command with no state changed.
    if (rgbImage
        && Prompts::current().warning(this, tr("RGB format warning"),
               tr("The current image is an RGB image.<br/>Applying a new palette is impossible "
                  "without prior conversion.<br/>When loading a new palette, the image will be "
                  "discarded."),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, Qt::RichText)
            != QMessageBox::Ok)
        return;
    bool paletteDiscarded = false;
    bool imageDiscarded = false;
    // Here the palette is asked about before the image, the reverse of openImage.
    if (!maybeSavePalette(&paletteDiscarded))
        return;
    // If the image question is cancelled, only the palette's Discard mark is restored.
    if (!maybeSaveImage(&imageDiscarded))
        return keepDiscardedMarks(false, paletteDiscarded);

    // The filter is preselected from the stored choice and passed by pointer, so after the dialog
    // it holds the filter the user picked, which decides the format below.
    QString filter = storedText(
        QStringLiteral("default_palette_load_type"), QString::fromLatin1(allPaletteFilter));
    const QString fileName = Prompts::current().getOpenFileName(this, tr("Open palette"),
        storedText(QStringLiteral("default_palette_dir"), QDir::currentPath()), paletteFilters(),
        &filter);
    // Every abandoned path from here on restores the discarded marks, so backing out of the file
    // dialog keeps both documents flagged as unsaved.
    if (fileName.isEmpty())
        return keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    const int format = paletteFormatOf(filter, fileName);
    if (format == PF_UNKNOWN) {
        Prompts::current().critical(this, tr("Could not load"),
            tr("Unable to load palette %1.\nUnrecognized format.").arg(fileName), QMessageBox::Ok,
            QMessageBox::NoButton);
        return keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    }
    // An RGB image is dropped only after the format is known, so an unrecognised file leaves the
    // image in place.
    if (image_ && image_->getMode() == HMImage::MODE_RGB)
        setImage(nullptr, QString(), false, false);
    // On failure the error was already shown by loadPalette. Because any RGB image is gone by now,
    // its mark is not restored.
    if (!loadPalette(fileName, format))
        return keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    // The stored filter and folder are updated only after a successful load, so they preselect the
    // next Open palette.
    storeText(QStringLiteral("default_palette_load_type"), filter);
    storeText(QStringLiteral("default_palette_dir"), folderOf(fileName));
    paletteFileName_ = fileName;
}

bool HuemillMainWindow::loadPalette(const QString& fileName, int format)
{
    QString error;
    try {
        // QFile::encodeName gives the path in the file system's 8-bit encoding for the std::string
        // based importer.
        const std::string path = QFile::encodeName(fileName).toStdString();
        Palette<unsigned int> palette
            = PaletteIO::importPalette(path, static_cast<PaletteFormat>(format));
        palette.completeFileInfo(path);
        setPalette(palette, format, fileName, false, true, false);
    } catch (const DescribedException& e) {
        error = QString::fromLocal8Bit(e.getMessage().c_str());
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // A null error means neither catch ran. The palette is then already set and only the status,
    // macro and true result remain.
    if (!error.isNull()) {
        Prompts::current().critical(this, QGuiApplication::applicationDisplayName(), error,
            QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    // The status message disappears after 2000 ms.
    statusBar()->showMessage(tr("Palette loaded"), 2000);
    recordMacroAction(QStringLiteral("load_palette"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
    return true;
}

bool HuemillMainWindow::savePalette()
{
    // Without a remembered file name, saving falls back to asking for one.
    if (paletteFileName_.isEmpty())
        return savePaletteAs();
    // A project remembers the palette's file name but not its format: the
    // name's extension tells it, as it does for Open palette's "All files";
    // a name that tells none is asked for again.
    int format = paletteFormat_;
    // For example, a remembered "ocean.aco" with no stored format passes "aco" to
    // getFormatFromName.
    if (format == PF_UNKNOWN)
        format = paletteFormatOf(QString(), paletteFileName_);
    if (format == PF_UNKNOWN)
        return savePaletteAs();
    // The name, format and modified flag are updated only after the write succeeds.
    if (!writePalette(paletteFileName_, format))
        return false;
    paletteSaved(paletteFileName_, format);
    return true;
}

bool HuemillMainWindow::savePaletteAs()
{
    // Unlike loading, saving defaults to the GIMP filter when nothing is stored.
    QString filter
        = storedText(QStringLiteral("default_palette_save_type"), QString::fromLatin1(gimpFilter));
    const QString fileName = Prompts::current().getSaveFileName(this, tr("Save palette as"),
        storedText(QStringLiteral("default_palette_dir"), QDir::currentPath()), paletteFilters(),
        &filter);
    if (fileName.isEmpty())
        return false;
    // A named filter overrides the extension, so "x.txt" saved under the GIMP filter is written as
    // a GIMP palette.
    const int format = paletteFormatOf(filter, fileName);
    if (format == PF_UNKNOWN) {
        Prompts::current().critical(this, tr("Could not save"),
            tr("Unable to save palette %1.\nUnrecognized format.").arg(fileName), QMessageBox::Ok,
            QMessageBox::NoButton);
        return false;
    }
    // Stored preferences change only after a successful write.
    if (!writePalette(fileName, format))
        return false;
    storeText(QStringLiteral("default_palette_save_type"), filter);
    storeText(QStringLiteral("default_palette_dir"), folderOf(fileName));
    paletteSaved(fileName, format);
    return true;
}

bool HuemillMainWindow::writePalette(const QString& fileName, int format)
{
    // The palette is copied from the view before the write starts, and the writer callback uses
    // that copy.
    const Palette<unsigned int> palette = paletteView_->getPalette();
    QString error;
    try {
        // The exporter writes to the temporary path SafeSave hands it, not to fileName. The third
        // argument is the label SafeSave uses for this write. Errors come back as exceptions and
        // are turned into one message box below.
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                PaletteIO::exportPalette(palette, QFile::encodeName(temp).toStdString(),
                    static_cast<PaletteFormat>(format), OptionsCont());
            },
            "Error on palette export");
    } catch (const DescribedException& e) {
        error = QString::fromLocal8Bit(e.getMessage().c_str());
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (error.isNull())
        return true;
    Prompts::current().critical(this, QGuiApplication::applicationDisplayName(), error,
        QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

// Shared by savePalette and savePaletteAs. It makes the saved name and format the ones the next
// plain save reuses, and clears the modified flag.
void HuemillMainWindow::paletteSaved(const QString& fileName, int format)
{
    paletteFileName_ = fileName;
    paletteFormat_ = format;
    paletteModified_ = false;
    statusBar()->showMessage(tr("Palette saved"), 2000);
    recordMacroAction(QStringLiteral("save_palette"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
    updateWindowTitle();
    updateActions();
}

// ---- selection files ----

void HuemillMainWindow::loadSelection()
{
    // Follows the same pattern as the palette dialogs: the filter passed by pointer is preselected
    // from storage, and the folder and filter are stored only after a successful load.
    QString filter = storedText(
        QStringLiteral("default_selection_load_type"), QString::fromLatin1(selectionFilter));
    const QString fileName = Prompts::current().getOpenFileName(this, tr("Load selection"),
        storedText(QStringLiteral("default_selection_dir"), QDir::currentPath()),
        QString::fromLatin1(selectionFilter), &filter);
    if (fileName.isEmpty())
        return;
    const QString title = QGuiApplication::applicationDisplayName();

    LineReader reader;
    // Failing to open the file ends the command before any parsing.
    if (!reader.open(QFile::encodeName(fileName).toStdString())) {
        Prompts::current().critical(this, title, tr("Could not open file '%1'.").arg(fileName),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // A std::set removes duplicates and orders the indices. A file with "3", " 7 ", a blank line
    // and "3" gives {3, 7}. The view's selection changes only if the whole file parses.
    std::set<int> selection;
    bool parsed = true;
    try {
        // Lines are trimmed first, so surrounding spaces are allowed and blank lines are skipped
        // by returning true. The lambda returns parsed, so the first bad line reports false to
        // forEachLine.
        reader.forEachLine([&](const std::string& line) {
            const std::string text = StrUtil::trim(line);
            if (text.empty())
                return true;
            int index = 0;
            parsed = parseSelectionIndex(text, index);
            if (parsed)
                selection.insert(index);
            return parsed;
        });
    } catch (const std::exception&) {
        parsed = false; // a line too long to be a number
    }
    // The parse failure is checked before the reader state, so a bad value is reported as a parse
    // error even if the read also stopped.
    if (!parsed) {
        Prompts::current().critical(this, title,
            tr("Could not parse file '%1'.\nA non-integer value occured.").arg(fileName),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // A reader that did not finish in a good state counts as a failed open, even when every line
    // it read parsed.
    if (!reader.isGood()) {
        Prompts::current().critical(this, title, tr("Could not open file '%1'.").arg(fileName),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // The new selection replaces the view's selection only after every check has passed.
    paletteView_->setSelected(selection);
    storeText(QStringLiteral("default_selection_load_type"), filter);
    storeText(QStringLiteral("default_selection_dir"), folderOf(fileName));
    recordMacroAction(QStringLiteral("load_selection"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
    updateActions();
}

void HuemillMainWindow::saveSelection()
{
    QString filter = storedText(
        QStringLiteral("default_selection_save_type"), QString::fromLatin1(selectionFilter));
    const QString fileName = Prompts::current().getSaveFileName(this, tr("Save selection as"),
        storedText(QStringLiteral("default_selection_dir"), QDir::currentPath()),
        QString::fromLatin1(selectionFilter), &filter);
    if (fileName.isEmpty())
        return;
    // Indices are written in sorted order, one per line, which is the same format loadSelection
    // reads back.
    const std::vector<int> indices = paletteView_->getSelectedSorted();
    QString error;
    try {
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                QFile file(temp);
                // Text mode converts each '\n' to the platform's line ending. Any failure to open,
                // stream, flush or close the temporary file throws SelectionWriteError.
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                    throw SelectionWriteError();
                QTextStream out(&file);
                for (int index : indices)
                    out << index << '\n';
                out.flush();
                // Both the stream status and the device flush are checked, since buffered text may
                // fail only when it is pushed to the file.
                if (out.status() != QTextStream::Ok || !file.flush())
                    throw SelectionWriteError();
                file.close();
                if (file.error() != QFileDevice::NoError)
                    throw SelectionWriteError();
            },
            "Error on selection export");
    } catch (const SafeSave::Error& e) {
        // A SafeSave failure before the writer ran is reported as an open error, and any later
        // stage as a write error. The file name is filled in below through arg.
        error = e.stage() == SafeSave::Error::BeforeWrite ? tr("Could not open file '%1'.")
                                                          : tr("Could not write file '%1'.");
    } catch (const SelectionWriteError&) {
        error = tr("Could not write file '%1'.");
    }
    // Either catch leaves a message with a %1 placeholder, and arg inserts the file name here.
    if (!error.isNull()) {
        Prompts::current().critical(this, QGuiApplication::applicationDisplayName(),
            error.arg(fileName), QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // The filter and folder preferences are stored only after a successful save.
    storeText(QStringLiteral("default_selection_save_type"), filter);
    storeText(QStringLiteral("default_selection_dir"), folderOf(fileName));
    recordMacroAction(QStringLiteral("save_selection"),
        QStringLiteral("filename: ") + fileName + QStringLiteral("\n"), QString());
}
