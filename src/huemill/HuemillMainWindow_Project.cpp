// Project files: the whole document in one file. The token stream itself is
// ProjectFile's; here it is tied to the window's state, the file dialogs and
// the boxes.
#include "huemill/HuemillMainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <exception>
#include <new>

#include "huemill/core/PaletteDB.h"
#include "huemill/core/ProjectFile.h"
#include "huemill/core/SafeSave.h"
#include "utils/image/HMImage.h"
#include "utils/io/gzstream.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

const char* const projectDirKey = "default_project_dir";
const char* const projectFilter = "Huemill project files (*.hmp)";

QString projectDir()
{
    return QSettings().value(QLatin1String(projectDirKey), QDir::currentPath()).toString();
}

void storeProjectDir(const QString& fileName)
{
    QSettings().setValue(QLatin1String(projectDirKey), QFileInfo(fileName).absolutePath());
}

// Thrown by the writer when the stream could not be written or closed.
struct ProjectWriteError { };

} // namespace

bool HuemillMainWindow::newProject()
{
    if (!maybeSaveImage() || !maybeSavePalette())
        return false;
    setImage(nullptr, QString(), false, false);
    setPalette(Palette<unsigned int>::createGray256(), 0, QString(), false, false, false);
    setSettings(std::set<int>(), false, maximumPaletteSize_, false);
    undoSystem_.clear();
    projectFileName_.clear();
    return true;
}

void HuemillMainWindow::openProject()
{
    bool imageDiscarded = false;
    bool paletteDiscarded = false;
    if (!maybeSaveImage(&imageDiscarded))
        return;
    if (!maybeSavePalette(&paletteDiscarded))
        return keepDiscardedMarks(imageDiscarded, false);
    const QString fileName
        = Prompts::current().getOpenFileName(this, tr("Open Huemill project"), projectDir(),
            QString::fromLatin1(projectFilter) + QStringLiteral(";;") + tr("All files (* *.*)"),
            nullptr);
    if (fileName.isEmpty())
        return keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    if (!loadProject(fileName))
        keepDiscardedMarks(imageDiscarded, paletteDiscarded);
    storeProjectDir(fileName);
}

bool HuemillMainWindow::saveProject()
{
    if (projectFileName_.isEmpty())
        return saveProjectAs();
    return saveProjectFile(projectFileName_);
}

bool HuemillMainWindow::saveProjectAs()
{
    const QString fileName = Prompts::current().getSaveFileName(
        this, tr("Save project as"), projectDir(), QString::fromLatin1(projectFilter), nullptr);
    if (fileName.isEmpty())
        return false;
    // A project that could not be written changes neither the project's name
    // nor the remembered folder.
    if (!saveProjectFile(fileName))
        return false;
    storeProjectDir(fileName);
    projectFileName_ = fileName;
    return true;
}

bool HuemillMainWindow::saveProjectFile(const QString& fileName)
{
    ProjectDocument doc;
    doc.paletteDBIndex = paletteDBIndex_;
    doc.palette = paletteView_->getPalette();
    doc.paletteFileName = paletteFileName_;
    doc.paletteModified = paletteModified_;
    doc.fixedSize = paletteView_->isFixedSize();
    doc.fillColor = paletteView_->getFillColor();
    doc.image = image_;
    doc.imageFileName = imageFileName_;
    doc.imageModified = imageModified_;
    const std::vector<int> selected = paletteView_->getSelectedSorted();
    doc.selection = std::set<int>(selected.begin(), selected.end());

    try {
        SafeSave::writeFile(
            fileName,
            [&](const QString& temp) {
                ogzstream out(QFile::encodeName(temp).constData());
                if (!out)
                    throw ProjectWriteError();
                ProjectFile::write(out, doc);
                out.close();
                if (!out)
                    throw ProjectWriteError();
            },
            "Could not save");
        return true;
    } catch (const ProjectWriteError&) {
    } catch (const std::exception&) { }
    Prompts::current().critical(this, tr("Could not save"),
        tr("Unable to save project %1.").arg(QDir::toNativeSeparators(fileName)), QMessageBox::Ok,
        QMessageBox::NoButton);
    return false;
}

bool HuemillMainWindow::loadProject(const QString& fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    const auto fail = [&](const QString& reason) {
        Prompts::current().critical(this, QGuiApplication::applicationDisplayName(),
            tr("Cannot load project %1.\n").arg(shown) + reason, QMessageBox::Ok,
            QMessageBox::NoButton);
        return false;
    };
    const QString damaged = tr("The file is damaged or incomplete.");

    // Everything is read, and the stream checked to its end, before the
    // document changes at all.
    ProjectFile::Loaded loaded;
    try {
        if (QFileInfo(fileName).isDir())
            return fail(tr("The file could not be opened."));
        igzstream in(QFile::encodeName(fileName).constData());
        if (!in)
            return fail(tr("The file could not be opened."));
        try {
            loaded = ProjectFile::read(in);
        } catch (const ProjectFile::FormatError& e) {
            return fail(tr("The file does not match the format.\nExpected '%1'.")
                            .arg(QString::fromStdString(e.expected())));
        } catch (const ProjectFile::DamagedError&) {
            return fail(damaged);
        }
        // Reading on to the end lets the gzip stream check its sum and length.
        in.peek();
        in.close();
        if (in.bad())
            return fail(damaged);
    } catch (const std::bad_alloc&) {
        return fail(damaged);
    }
    if (!applyProject(loaded))
        return fail(damaged);
    projectFileName_ = fileName;
    return true;
}

bool HuemillMainWindow::applyProject(ProjectFile::Loaded& loaded)
{
    // Applying allocates too: the undo records copy the images. The steps
    // are recorded in a combined step of their own, so that memory running
    // out half-way undoes those done and leaves the history untouched.
    const ProjectDocument& doc = loaded.document;
    const std::set<int> viewSelection = paletteView_->getSelection();
    const bool ownStep = !undoSystem_.isCombinedOpen();
    HMImage* const image = loaded.ownedImage.release();
    try {
        if (ownStep)
            undoSystem_.beginCombined(this);
        paletteView_->setSelected(doc.selection);
        try {
            setImage(image, doc.imageFileName, doc.imageModified, false);
        } catch (...) {
            if (image_ != image)
                delete image; // not taken over
            throw;
        }
        setPalette(
            doc.palette, 0, doc.paletteFileName, doc.paletteModified, doc.imageModified, false);
        setSettings(doc.selection, doc.fixedSize, maximumPaletteSize_, false);
        if (ownStep)
            undoSystem_.endCombined();
    } catch (const std::bad_alloc&) {
        try {
            if (ownStep)
                undoSystem_.abandonCombined();
            paletteView_->setSelected(viewSelection);
        } catch (const std::bad_alloc&) {
            // Nothing more can be done without memory; the box still shows.
        }
        updateActions();
        return false;
    }
    const int databaseSize = paletteDB_ ? paletteDB_->size() : 0;
    paletteDBIndex_
        = doc.paletteDBIndex >= -1 && doc.paletteDBIndex < databaseSize ? doc.paletteDBIndex : -1;
    paletteView_->setFillColor(doc.fillColor);
    undoSystem_.clear();
    return true;
}
