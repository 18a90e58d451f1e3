// Palette and selection files through the window, and the questions that
// guard unsaved changes: dialogs answered from a script, files in a private
// folder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStatusBar>

#include <cstring>

#include "MainWindowFixture.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/HMImage.h"
#include "utils/palette/PaletteFormat.h"
#include "utils/palette/PaletteIO.h"

namespace {

using hmtest::FileSizeLimit;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// Filter strings as the file dialogs are expected to list and remember them. Prompt texts and
// settings are compared against these.
const QString allPalettes = "All palette files (*.gimp *.gpl *.aco *.map *.fractint *.pal)";
const QString gimpPalettes = "GIMP palettes (*.gimp *.gpl)";
const QString allFiles = "All files (* *.*)";
const QString textFiles = "text files (*.txt)";

// A three-entry GIMP palette as text, also written under other extensions to test how the format
// is chosen.
const std::string threeGimpText
    = "GIMP Palette\nName: Three\n#\n255   0   0\tred\n  0 255   0\tgreen\n"
      "  0   0 255\tblue\n";

// An 8 x 4 RGB image, every pixel the same value, with an empty palette.
HMImage* flatRgbImage()
{
    auto* px = new unsigned int[8 * 4];
    std::fill(px, px + 32, 0xff102030u);
    return new HMImage(8, 4, HMImage::MODE_RGB, px, Palette16());
}

// An 8 x 4 image of 8-bit indices, every pixel index 1, over `palette`.
HMImage* flatIndexedImage(const Palette16& palette)
{
    auto* px = new unsigned char[8 * 4];
    std::memset(px, 1, 32);
    return new HMImage(8, 4, HMImage::MODE_INDEXED_8BIT, px, palette);
}

class PaletteFilesTest : public MainWindowFixture {
protected:
    // Absolute path inside this test's own HOME folder.
    QString file(const QString& name) const { return home_.filePath(name); }
    // The same path in the local file-name encoding, for the byte-level file helpers.
    std::string path(const QString& name) const
    {
        return QFile::encodeName(file(name)).toStdString();
    }
    QStringList folderEntries() const
    {
        // Files sorted by name, hidden ones included, so a leftover or stray file of any name
        // shows up against an exact list.
        return QDir(home_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The title that failure boxes quoting a file are expected to carry.
    static QString displayName() { return QGuiApplication::applicationDisplayName(); }
};

TEST_F(PaletteFilesTest, OpenPaletteChoosesTheFormatByFilterThenByExtension)
{
    HuemillMainWindow& w = open();
    // x.pal holds GIMP text under a Microsoft palette extension, so only the chosen GIMP filter
    // can make it load.
    ASSERT_TRUE(hmtest::writeFile(path("x.pal"), threeGimpText));
    ASSERT_TRUE(hmtest::writeFile(path("y.GPL"), threeGimpText));
    ScriptedPrompts script;

    // A named filter wins over the extension.
    script.answer(ScriptedPrompts::openFile(file("x.pal"), gimpPalettes));
    // The dialog lists the filters joined by ";;" with "All palette files" preselected on a first
    // start. The chosen filter and folder go into the settings.
    w.openPalette();
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Open palette");
    EXPECT_EQ(script.prompts[0].text,
        allPalettes + ";;" + gimpPalettes
            + ";;Adobe palettes (*.aco);;Fractint palettes (*.map *.fractint);;Microsoft "
              "palettes (*.pal);;"
            + allFiles);
    EXPECT_EQ(script.prompts[0].preselectedFilter, allPalettes);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 3u);
    EXPECT_EQ(w.getPaletteFormat(), PF_GIMP);
    EXPECT_EQ(w.getPaletteFileName(), file("x.pal"));
    EXPECT_FALSE(w.isPaletteModified());
    // The load is one undo step.
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Palette loaded");
    EXPECT_EQ(QSettings().value("default_palette_load_type").toString(), gimpPalettes);
    EXPECT_EQ(QSettings().value("default_palette_dir").toString(), home_.path());

    // Otherwise the extension, in any case; the remembered filter is offered.
    script.answer(ScriptedPrompts::openFile(file("y.GPL"), allPalettes));
    // With the generic filter, the upper-case .GPL extension decides. The dialog now preselects
    // the remembered GIMP filter.
    w.openPalette();
    EXPECT_EQ(script.prompts.back().preselectedFilter, gimpPalettes);
    EXPECT_EQ(w.getPaletteFileName(), file("y.GPL"));
    EXPECT_EQ(w.getUndoSystem().count(), 2);

    // A dot in a folder name only: the extension is "folder/palette".
    script.answer(ScriptedPrompts::openFile("/tmp/my.folder/palette", allPalettes));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    w.openPalette();
    EXPECT_EQ(script.prompts.back().title, "Could not load");
    EXPECT_EQ(script.prompts.back().text,
        "Unable to load palette /tmp/my.folder/palette.\nUnrecognized format.");
    // The failed load adds no undo step, so the count stays at 2.
    EXPECT_EQ(w.getUndoSystem().count(), 2);
}

TEST_F(PaletteFilesTest, OpeningOverAnRgbImageWarnsAndAFailedReadLeavesTheRemovalUndoable)
{
    HuemillMainWindow& w = open();
    w.setImage(flatRgbImage(), "/x/a.png", false, false);
    ASSERT_TRUE(hmtest::writeFile(path("bad.gpl"), "not a palette\n"));
    ScriptedPrompts script;

    // Cancel at the RGB warning stops before the file dialog, and the image stays.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
    w.openPalette();
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "RGB format warning");
    EXPECT_EQ(script.prompts[0].text,
        "The current image is an RGB image.<br/>Applying a new palette is impossible without "
        "prior conversion.<br/>When loading a new palette, the image will be discarded.");
    EXPECT_EQ(script.prompts[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(script.prompts[0].format, Qt::RichText); // its line breaks are markup
    ASSERT_NE(w.getImage(), nullptr);

    // Ok discards the image before the file dialog. The read then fails, but the removal stays an
    // undo step, and undo brings back the RGB image.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Ok));
    script.answer(ScriptedPrompts::openFile(file("bad.gpl"), allPalettes));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    w.openPalette();
    EXPECT_EQ(script.prompts.back().title, displayName());
    EXPECT_EQ(script.prompts.back().format, Qt::PlainText); // it quotes the file
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_TRUE(w.getPaletteFileName().isEmpty());
    w.undo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
}

TEST_F(PaletteFilesTest, ASuccessfulSaveClearsTheModifiedMarkAndTakesTheWrittenName)
{
    HuemillMainWindow& w = open();
    // A modified palette with no file name, shown by the '*' in the title.
    w.setPalette(hmtest::palette8({{1, 2, 3}, {4, 5, 6}}), 0, QString(), true, true, false);
    ASSERT_TRUE(w.windowTitle().contains('*'));
    ScriptedPrompts script;

    script.answer(ScriptedPrompts::saveFile(file("out.gpl"), gimpPalettes));
    // The file name is empty, so save turns into save as. The written name and the GIMP format
    // from the filter are kept, the mark and the '*' are cleared, and the filter and folder are
    // remembered.
    EXPECT_TRUE(w.savePalette()); // no file yet: save as
    EXPECT_EQ(script.prompts[0].title, "Save palette as");
    EXPECT_EQ(script.prompts[0].preselectedFilter, gimpPalettes);
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_EQ(w.getPaletteFileName(), file("out.gpl"));
    EXPECT_EQ(w.getPaletteFormat(), PF_GIMP);
    EXPECT_FALSE(w.windowTitle().contains('*')) << w.windowTitle().toStdString();
    EXPECT_EQ(w.statusBar()->currentMessage(), "Palette saved");
    EXPECT_EQ(QSettings().value("default_palette_save_type").toString(), gimpPalettes);
    EXPECT_EQ(QSettings().value("default_palette_dir").toString(), home_.path());
    // Reading the file back gives the same two colours.
    ASSERT_TRUE(w.loadPalette(file("out.gpl"), PF_GIMP));
    EXPECT_EQ(
        w.getPaletteView()->getPalette().colors, hmtest::palette8({{1, 2, 3}, {4, 5, 6}}).colors);

    // ".html" needs no options and is written.
    script.answer(ScriptedPrompts::saveFile(file("out.html"), allFiles));
    // With the generic filter the extension decides: .html gives PF_HTML.
    EXPECT_TRUE(w.savePaletteAs());
    EXPECT_TRUE(QFile::exists(file("out.html")));
    EXPECT_EQ(w.getPaletteFormat(), PF_HTML);
}

TEST_F(PaletteFilesTest, AFailedSaveKeepsThePreviousFileAndShowsTheWritersError)
{
    HuemillMainWindow& w = open();
    w.setPalette(hmtest::distinctEntries(4), 0, QString(), true, true, false);
    const std::string previous = "previous contents\n";
    ScriptedPrompts script;
    // Each of these three writers fails here, and the scripted Critical box answers each failure.
    for (const char* name : {"p.gif", "p.css", "p.js"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(hmtest::writeFile(path(name), previous));
        script.answer(ScriptedPrompts::saveFile(file(name), allFiles));
        script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        EXPECT_FALSE(w.savePaletteAs());
        EXPECT_EQ(script.prompts.back().title, displayName());
        // The earlier contents survive the failed write, and the palette stays modified.
        EXPECT_EQ(hmtest::readFile(path(name)), previous);
        EXPECT_TRUE(w.isPaletteModified());
    }
    // Critical boxes come one per pass, in the order gif, css, js, so index 1 holds the css
    // writer's message.
    EXPECT_EQ(script.of(PromptKind::Critical)[1].text, "This is not a string option!");
    // A failed save does not remember its filter.
    EXPECT_FALSE(QSettings().contains("default_palette_save_type"));

    // Unrecognised format.
    script.answer(ScriptedPrompts::saveFile(file("p.xyz"), allFiles));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    EXPECT_FALSE(w.savePaletteAs());
    EXPECT_EQ(script.prompts.back().title, "Could not save");
    EXPECT_EQ(script.prompts.back().text,
        "Unable to save palette " + file("p.xyz") + ".\nUnrecognized format.");
    // Only the three earlier files are present: the unrecognised format created no file.
    EXPECT_EQ(folderEntries(), (QStringList {"p.css", "p.gif", "p.js"}));
}

// A hex palette holds all its colours on one line, which Open palette reads
// up to 1 MiB: the largest palette that fits is saved and opened again whole;
// one colour more is refused and the previous file stays.
TEST_F(PaletteFilesTest, AHexPaletteIsSavedOnlyWhenOpenPaletteReadsItBack)
{
    HuemillMainWindow& w = open();
    Palette16 most;
    // Channel bytes come from i: red is the low byte, green the next one and blue i >> 16. Each is
    // shifted into the high byte of its 16-bit channel, so all colours differ.
    for (unsigned int i = 0; i < 174762u; ++i)
        most.addColor((i & 0xFFu) << 8, ((i >> 8) & 0xFFu) << 8, (i >> 16) << 8, 65535u);
    w.setPalette(most, 0, QString(), true, true, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::saveFile(file("big.hex"), allFiles));
    // The .hex extension picks the hex writer.
    EXPECT_TRUE(w.savePaletteAs());
    EXPECT_EQ(w.getPaletteFormat(), PF_HEX);
    script.answer(ScriptedPrompts::openFile(file("big.hex"), allFiles));
    w.openPalette();
    // Reading the file back raises no error box and gives the same colours.
    EXPECT_TRUE(script.of(PromptKind::Critical).empty());
    EXPECT_EQ(w.getPaletteFileName(), file("big.hex"));
    EXPECT_TRUE(w.getPaletteView()->getPalette().colors == most.colors); // not printed whole

    Palette16 more = most;
    more.addColor(0, 0, 0, 65535u);
    // With the format and file name given, savePalette writes without a dialog.
    w.setPalette(more, PF_HEX, file("big.hex"), true, true, false);
    const std::string previous = hmtest::readFile(path("big.hex"));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    EXPECT_FALSE(w.savePalette());
    ASSERT_EQ(script.of(PromptKind::Critical).size(), 1u);
    // Worked: 174763 is one over the 174762 the message states, so the writer refuses and quotes
    // the file.
    EXPECT_EQ(script.prompts.back().text,
        "The palette holds 174763 colours; a hexadecimal palette holds at most 174762 (its one "
        "line of at most 1 MiB).\nThe destination file\n'"
            + file("big.hex") + "'\nwas not written.");
    EXPECT_TRUE(hmtest::readFile(path("big.hex")) == previous);
    EXPECT_TRUE(w.isPaletteModified());
    // Only big.hex: no partial or temporary file is left beside it.
    EXPECT_EQ(folderEntries(), QStringList {"big.hex"});
}

// A palette whose format is not known but whose file name is (as after a
// project load) is saved in the format the name's extension gives; a name
// that gives none is asked for, as Save palette as does.
TEST_F(PaletteFilesTest, SaveWithoutAKnownFormatTakesItFromTheFileName)
{
    HuemillMainWindow& w = open();
    const Palette16 two = hmtest::palette8({{1, 2, 3}, {250, 128, 0}});
    const struct {
        const char* name;
        int format;
    } cases[] = {{"small.gpl", PF_GIMP}, {"small.MAP", PF_FRACTINT}, {"small.pal", PF_MICROSOFT},
        {"small.aco", PF_ADOBE}, {"small.hextxt", PF_HEXTEXT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.setPalette(two, 0, file(c.name), true, true, false);
        ScriptedPrompts script;
        // No prompt at all: the name is enough. The file, read back in the chosen format, holds
        // the two colours.
        EXPECT_TRUE(w.savePalette());
        EXPECT_TRUE(script.prompts.empty());
        EXPECT_EQ(w.getPaletteFormat(), c.format);
        EXPECT_FALSE(w.isPaletteModified());
        EXPECT_EQ(
            PaletteIO::importPalette(path(c.name), static_cast<PaletteFormat>(c.format)).colors,
            two.colors);
    }

    // No format in the name: Save palette as, here cancelled, writes nothing.
    w.setPalette(two, 0, file("small"), true, true, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::saveFile(QString()));
    EXPECT_FALSE(w.savePalette());
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Save palette as");
    EXPECT_TRUE(w.isPaletteModified());
    EXPECT_FALSE(QFile::exists(file("small")));
    EXPECT_EQ(w.getPaletteFormat(), 0);
}

TEST_F(PaletteFilesTest, SaveQuestionsAndClosing)
{
    HuemillMainWindow& w = open();
    // Image and palette are both modified and both unnamed. The window is shown so that isVisible
    // tells whether close went through.
    w.setImage(flatIndexedImage(hmtest::distinctEntries(4)), QString(), true, false);
    w.setPalette(hmtest::distinctEntries(5), 0, QString(), true, true, false);
    w.show();
    ScriptedPrompts script;

    // The image is asked about first; Cancel keeps the window open without
    // the palette question.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
    // Cancel at the image question stops close after a single prompt.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Huemill");
    EXPECT_EQ(
        script.prompts[0].text, "The image has been modified.\nDo you want to save your changes?");
    EXPECT_EQ(
        script.prompts[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(script.prompts[0].defaultButton, QMessageBox::NoButton);
    EXPECT_TRUE(w.isVisible());

    // Save of an image without a name asks for one; cancelling that dialog
    // keeps the window open.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Save));
    // Save on an unnamed image opens Save image as. The empty answer cancels it, so close fails
    // and the image stays modified.
    script.answer(ScriptedPrompts::saveFile(QString()));
    EXPECT_FALSE(w.close());
    EXPECT_EQ(script.prompts.back().title, "Save image as");
    EXPECT_TRUE(w.isImageModified());

    // Discard, then the palette question, Discard: the window closes.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    // Two Discards, image then palette: close succeeds and both marks are cleared.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(script.prompts.back().text,
        "The palette has been modified.\nDo you want to save your changes?");
    EXPECT_FALSE(w.isImageModified());
    EXPECT_FALSE(w.isPaletteModified());
}

// Discard clears a modified mark only for a document that the open then
// replaces. An open of a project, an image or a palette that cannot be read,
// or whose file dialog is cancelled, leaves both marks as they were, so that
// closing still asks.
TEST_F(PaletteFilesTest, AnOpenThatReplacesNothingKeepsTheMarksThatDiscardCleared)
{
    ASSERT_TRUE(hmtest::writeFile(path("bad.hmp"), "not a project"));
    ASSERT_TRUE(hmtest::writeFile(path("bad.png"), "not an image"));
    ASSERT_TRUE(hmtest::writeFile(path("bad.gpl"), "not a palette\n"));
    const struct {
        const char* name;
        void (HuemillMainWindow::*command)();
        QString fileName; // empty: the dialog is cancelled
    } cases[] = {
        {"project", &HuemillMainWindow::openProject, file("bad.hmp")},
        {"image", &HuemillMainWindow::openImage, file("bad.png")},
        {"palette", &HuemillMainWindow::openPalette, file("bad.gpl")},
        {"project, cancelled", &HuemillMainWindow::openProject, QString()},
        {"image, cancelled", &HuemillMainWindow::openImage, QString()},
        {"palette, cancelled", &HuemillMainWindow::openPalette, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh window with a named, modified image and palette.
        HuemillMainWindow& w = open();
        w.setImage(flatIndexedImage(hmtest::distinctEntries(4)), file("img.png"), true, false);
        w.setPalette(hmtest::distinctEntries(4), 0, file("p.gpl"), true, true, false);
        const HMImage* image = w.getImage();
        {
            ScriptedPrompts script;
            // Answers in order: Discard for the image question, Discard for the palette question,
            // the file dialog's answer and, for a named file, its error box.
            script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
            script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
            script.answer(ScriptedPrompts::openFile(c.fileName));
            if (!c.fileName.isEmpty())
                script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
            (w.*c.command)();
            // Every scripted answer was used, so exactly these prompts came.
            EXPECT_TRUE(script.answers.empty());
        }
        // The same image object is still current, and both marks are set again after the Discards.
        EXPECT_EQ(w.getImage(), image);
        EXPECT_TRUE(w.isImageModified());
        EXPECT_TRUE(w.isPaletteModified());

        ScriptedPrompts closing;
        // Closing still asks, image first; Cancel keeps the window open.
        closing.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
        EXPECT_FALSE(w.close());
        ASSERT_EQ(closing.prompts.size(), 1u);
        EXPECT_EQ(closing.prompts[0].text,
            "The image has been modified.\nDo you want to save your changes?");
    }

    // A Discard before a palette question that is cancelled: the image's
    // mark comes back as well.
    HuemillMainWindow& w = open();
    w.setImage(flatIndexedImage(hmtest::distinctEntries(4)), file("img.png"), true, false);
    w.setPalette(hmtest::distinctEntries(4), 0, file("p.gpl"), true, true, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    // Cancel at the palette question stops the open before its file dialog, and the image's
    // Discard is undone as well.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
    w.openProject();
    EXPECT_TRUE(w.isImageModified());
    EXPECT_TRUE(w.isPaletteModified());
}

TEST_F(PaletteFilesTest, AModifiedPaletteOfAnRgbImageIsDroppedWithoutAQuestion)
{
    HuemillMainWindow& w = open();
    w.setPalette(hmtest::distinctEntries(5), 0, QString(), true, true, false);
    w.setImage(flatRgbImage(), QString(), false, false);
    ASSERT_TRUE(w.isPaletteModified());
    ScriptedPrompts script;
    // With an RGB image the modified palette is dropped: the call returns true and clears the mark
    // without a prompt.
    EXPECT_TRUE(w.maybeSavePalette());
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_TRUE(script.prompts.empty());
}

TEST_F(PaletteFilesTest, LoadSelectionReadsTrimmedIndicesAndRefusesWhatIsNoIndex)
{
    HuemillMainWindow& w = open();
    w.setPalette(hmtest::distinctEntries(8), 0, QString(), false, false, false);
    w.setSettings({5}, false, 1024, false);
    const int steps = w.getUndoSystem().count();
    ScriptedPrompts script;
    struct Case {
        const char* text;
        std::set<int> selection; // empty: the parse error, {5} stays
    };
    // Worked: blank lines are skipped, spaces trimmed and the duplicate 3 merged, giving {1, 3}. A
    // lone '+' reads as 0. Two numbers on a line, 4294967297 (2^32 + 1), -1 and 2147483648 (one
    // past the int maximum) are refused. 2147483647 and "-0" give {0, 2147483647}, beyond the 8
    // entries.
    const Case cases[] = {
        {"3\n\n 1 \n3\n", {1, 3}},
        {"+\n", {0}},
        {"2 5\n", {}},
        {"4294967297\n", {}},
        {"-1\n", {}},
        {"2147483648\n", {}},
        {"2147483647\n-0\n", {0, 2147483647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from selection {5}, which a refused file leaves in place.
        w.setSettings({5}, false, 1024, true);
        ASSERT_TRUE(hmtest::writeFile(path("sel.txt"), c.text));
        script.answer(ScriptedPrompts::openFile(file("sel.txt"), textFiles));
        // Only a refused file raises a Critical box, so that answer is scripted just then.
        if (c.selection.empty())
            script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        w.loadSelection();
        if (c.selection.empty()) {
            EXPECT_EQ(script.prompts.back().title, displayName());
            EXPECT_EQ(script.prompts.back().text,
                "Could not parse file '" + file("sel.txt") + "'.\nA non-integer value occured.");
            EXPECT_EQ(w.getPaletteView()->getSelection(), std::set<int> {5});
        } else {
            EXPECT_EQ(w.getPaletteView()->getSelection(), c.selection);
        }
    }
    EXPECT_EQ(script.of(PromptKind::OpenFileName)[0].title, "Load selection");
    EXPECT_EQ(w.getUndoSystem().count(), steps); // no undo record

    // A missing file gives the open error instead of the parse error.
    script.answer(ScriptedPrompts::openFile(file("missing.txt"), textFiles));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    w.loadSelection();
    EXPECT_EQ(script.prompts.back().text, "Could not open file '" + file("missing.txt") + "'.");
}

TEST_F(PaletteFilesTest, SaveSelectionWritesAscendingLinesAndAFailureKeepsThePreviousFile)
{
    HuemillMainWindow& w = open();
    w.setPalette(hmtest::distinctEntries(40), 0, QString(), false, false, false);
    // An unsorted selection.
    w.setSettings({7, 2, 30}, false, 1024, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::saveFile(file("sel.txt"), textFiles));
    w.saveSelection();
    EXPECT_EQ(script.prompts[0].title, "Save selection as");
    // Written in ascending order, one index per line, and the folder is remembered.
    EXPECT_EQ(hmtest::readFile(path("sel.txt")), "2\n7\n30\n");
    EXPECT_EQ(QSettings().value("default_selection_dir").toString(), home_.path());

    // A folder in the way: nothing could be opened.
    ASSERT_TRUE(QDir().mkpath(file("dir.txt")));
    script.answer(ScriptedPrompts::saveFile(file("dir.txt"), textFiles));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    w.saveSelection();
    EXPECT_EQ(script.prompts.back().text, "Could not open file '" + file("dir.txt") + "'.");
    EXPECT_EQ(folderEntries(), QStringList {"sel.txt"});
}

TEST_F(PaletteFilesTest, WritesThatFailHalfwayLeaveThePreviousFilesAsTheyWere)
{
    HuemillMainWindow& w = open();
    // 1024 entries, all selected, under a named GIMP file, so both outputs are larger than the
    // earlier files.
    w.setPalette(hmtest::distinctEntries(1024), PF_GIMP, file("p.gpl"), true, true, false);
    std::set<int> all;
    for (int i = 0; i < 1024; ++i)
        all.insert(i);
    w.setSettings(all, false, 1024, false);
    ASSERT_TRUE(hmtest::writeFile(path("p.gpl"), threeGimpText));
    ASSERT_TRUE(hmtest::writeFile(path("sel.txt"), "1\n"));
    // Answers in order: the palette's error box, then the selection's file dialog and its error
    // box.
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    script.answer(ScriptedPrompts::saveFile(file("sel.txt"), textFiles));
    script.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    {
        // Both writes run while `limit` is in scope, and both fail.
        FileSizeLimit limit(512);
        EXPECT_FALSE(w.savePalette());
        w.saveSelection();
    }
    const auto boxes = script.of(PromptKind::Critical);
    ASSERT_EQ(boxes.size(), 2u);
    // The palette's error quotes its file; the selection's is a write error.
    EXPECT_TRUE(boxes[0].text.contains(file("p.gpl"))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[1].text, "Could not write file '" + file("sel.txt") + "'.");
    // The previous files are unchanged, no other file appears, and the palette stays modified.
    EXPECT_EQ(hmtest::readFile(path("p.gpl")), threeGimpText);
    EXPECT_EQ(hmtest::readFile(path("sel.txt")), "1\n");
    EXPECT_EQ(folderEntries(), (QStringList {"p.gpl", "sel.txt"}));
    EXPECT_TRUE(w.isPaletteModified());
}

} // namespace
