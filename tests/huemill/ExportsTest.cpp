// Exports, printing and help through the window: the colour-cycling
// animation read back by Pillow and ffmpeg, the palette exports, a print to
// PDF, and the help commands.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QSpinBox>
#include <QTextStream>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>

#include "MainWindowFixture.h"
#include "huemill/dialogs/ExportAnimationDialog.h"
#include "huemill/dialogs/PaletteRenderDialog.h"
#include "huemill/dialogs/PaletteTextEncoderDialog.h"
#include "support/Commands.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/ModalResponder.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/HMImage.h"
#include "utils/qt/help/HelpWidget.h"

namespace {

using hmtest::FileSizeLimit;
using hmtest::run;

using hmtest::ModalResponder;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// Eight entries, entry k with red 10 * k (8-bit) and blue 255 - k.
Palette16 eightEntries()
{
    // Components are 16-bit, with the 8-bit value in the high byte. Entry 1 is red 10, green 64,
    // blue 254, the second triple that Pillow reports.
    Palette16 p;
    for (unsigned k = 0; k < 8; ++k)
        p.addColor((10 * k) << 8, 0x4000, (255 - k) << 8, 65535);
    return p;
}

// One row of pixels 0..7.
HMImage* indexedRow()
{
    // Pixel x shows entry x, so a decoded pixel's red divided by 10 names the entry that frame
    // shows there.
    auto* px = new unsigned char[8];
    for (int i = 0; i < 8; ++i)
        px[i] = static_cast<unsigned char>(i);
    return new HMImage(8, 1, HMImage::MODE_INDEXED_8BIT, px, eightEntries());
}

// Sets the export dialog's three boxes and presses OK.
std::unique_ptr<ModalResponder<ExportAnimationDialog>> exportDialog(
    int start, int end, int rate, std::vector<std::pair<int, int>>* ranges = nullptr)
{
    // The responder is returned through a unique_ptr so the caller keeps it alive across the
    // export call. The lambda captures by value, ranges included, so that vector must outlive the
    // export. The spin boxes are taken in findChildren order as start, end and rate.
    return std::make_unique<ModalResponder<ExportAnimationDialog>>([=](ExportAnimationDialog* d) {
        const QList<QSpinBox*> boxes = d->findChildren<QSpinBox*>();
        ASSERT_EQ(boxes.size(), 3);
        if (ranges)
            for (QSpinBox* box : boxes)
                ranges->emplace_back(box->minimum(), box->maximum());
        boxes[0]->setValue(start);
        boxes[1]->setValue(end);
        boxes[2]->setValue(rate);
        d->accept();
    });
}

class ExportsTest : public MainWindowFixture {
protected:
    // file gives a path in the fixture's home directory. path gives the same path encoded for the
    // shell commands and the file helpers.
    QString file(const QString& name) const { return home_.filePath(name); }
    std::string path(const QString& name) const
    {
        return QFile::encodeName(file(name)).toStdString();
    }
};

TEST_F(ExportsTest, AnimationsNeedAnImageWithAPaletteAndGifNeedsEightBits)
{
    HuemillMainWindow& w = open();
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
        // With no image loaded, only the error box appears and no file dialog is offered.
        w.imageExportAnimation();
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "No image error");
        EXPECT_EQ(prompts.prompts[0].text, "You need an image to generate an animation.");
    }
    auto* rgb = new unsigned int[4]();
    // An RGB image has no palette, so it is refused before any file dialog.
    w.setImage(new HMImage(2, 2, HMImage::MODE_RGB, rgb, Palette16()), QString(), false, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
        w.imageExportAnimation();
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Format error");
        EXPECT_EQ(prompts.prompts[0].text, "An image with a palette to rotate is needed.");
    }
    auto* values = new float[4]();
    w.setImage(new HMImage(2, 2, HMImage::MODE_CONTINUOUS, values, eightEntries()), QString(),
        false, false);
    {
        ScriptedPrompts prompts;
        // A continuous image passes the palette check, and its file dialog offers AVI only. Typing
        // a .gif name is then refused because GIF needs 8-bit indexed pixels, and no file is
        // written.
        prompts.answer(ScriptedPrompts::saveFile(file("typed.gif")));
        prompts.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
        w.imageExportAnimation();
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[0].title, "Export animation as");
        EXPECT_EQ(prompts.prompts[0].text, "AVI movies (*.avi)");
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, "AVI movies (*.avi)");
        EXPECT_EQ(prompts.prompts[1].title, "Format error");
        EXPECT_EQ(prompts.prompts[1].text, "GIF animations need an 8-bit indexed image.");
    }
    EXPECT_FALSE(hmtest::fileExists(path("typed.gif")));
}

TEST_F(ExportsTest, TheCycledGifDecodesInPillowWithItsFramesAndLoop)
{
    HuemillMainWindow& w = open();
    w.setImage(indexedRow(), QString(), false, false);
    std::vector<std::pair<int, int>> ranges;
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("cycle.gif"), "GIF files (*.gif)"));
        // The cycle runs over entries 2 to 5 at 10 frames per second. ranges collects each spin
        // box's minimum and maximum.
        auto answer = exportDialog(2, 5, 10, &ranges);
        w.imageExportAnimation();
        EXPECT_TRUE(answer->answered());
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].text, "AVI movies (*.avi);;GIF files (*.gif)");
        EXPECT_EQ(prompts.prompts[0].dir, QDir::currentPath());
    }
    // Start 0..255, end 0..size-1, rate 0..60.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>> {{0, 255}, {0, 7}, {0, 60}}));
    // Only a successful export stores the directory, the chosen filter, and the start and end
    // values.
    EXPECT_EQ(QSettings().value("default_image_dir").toString(), home_.path());
    EXPECT_EQ(QSettings().value("default_animation_export_type").toString(), "GIF files (*.gif)");
    EXPECT_EQ(QSettings().value("animation_start").toInt(), 2);
    EXPECT_EQ(QSettings().value("animation_end").toInt(), 5);
    // The current image is not touched.
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(3, 0), 3);

    int rc = 0;
    // Pillow prints the frame count, the loop value and the first six palette bytes. Then, for
    // each frame, it prints red divided by 10 for every pixel, which is the entry shown.
    const std::string out = run("/usr/bin/python3 -c \"from PIL import Image, ImageSequence; im = "
                                "Image.open('"
            + path("cycle.gif")
            + "'); print(im.n_frames, im.info.get('loop'), im.getpalette()[:6]); [print([p[0] // "
              "10 "
              "for p in f.convert('RGB').getdata()]) for f in ImageSequence.Iterator(im)]\" 2>&1",
        rc);
    ASSERT_EQ(rc, 0) << out;
    // The range 2..5 gives three frames with loop 0. The first frame shows the entries unrotated,
    // and pixels 0, 1, 6 and 7, outside the range, keep their entries in every frame.
    EXPECT_EQ(out,
        "3 0 [0, 64, 255, 10, 64, 254]\n[0, 1, 2, 3, 4, 5, 6, 7]\n[0, 1, 3, 4, 5, 3, 6, 7]\n[0, 1, "
        "4, 5, 3, 4, 6, 7]\n");
}

// Every frame of an uncancelled export is a step of the progress, which
// closes when the export ends.
TEST_F(ExportsTest, TheExportShowsItsProgressFrameByFrame)
{
    HuemillMainWindow& w = open();
    w.setImage(indexedRow(), QString(), false, false);
    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::saveFile(file("cycle.gif"), "GIF files (*.gif)"));
    // Start 1 and end 6 give a maximum of 5 and five steps, 0 to 4, one per frame.
    auto answer = exportDialog(1, 6, 10);
    w.imageExportAnimation();
    EXPECT_TRUE(answer->answered());
    ASSERT_EQ(prompts.progresses.size(), 1u);
    const ScriptedPrompts::ShownProgress& shown = prompts.progresses[0];
    EXPECT_EQ(shown.title, "Exporting Animation...");
    EXPECT_EQ(shown.label, "Progress...");
    EXPECT_EQ(shown.maximum, 5);
    EXPECT_EQ(shown.parent, &w);
    EXPECT_EQ(shown.steps, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_FALSE(shown.cancelled);
    EXPECT_TRUE(shown.closed);
    EXPECT_EQ(prompts.prompts.size(), 1u); // no box after the file dialog
    EXPECT_EQ(QSettings().value("animation_start").toInt(), 1);
}

// Cancel in the progress stops the export before the next frame: the file
// keeps the frames written so far, closed so that it plays; a box says the
// export was aborted, and nothing is remembered as after a success.
TEST_F(ExportsTest, CancelStopsTheExportAndKeepsTheFramesWrittenSoFar)
{
    HuemillMainWindow& w = open();
    w.setImage(indexedRow(), QString(), false, false);
    const struct {
        const char* name;
        int cancelAt; // the step answered with Cancel
    } cases[] = {{"one.gif", 1}, {"two.gif", 2}, {"two.avi", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A previous file is written first, so that the cancelled export is seen to replace it.
        hmtest::writeFile(path(c.name), "the previous animation");
        {
            ScriptedPrompts prompts;
            prompts.answer(ScriptedPrompts::saveFile(file(c.name)));
            prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
            // A cancel at step N leaves N frames. The steps list has N + 1 entries because the
            // cancelled step is included: for one.gif the steps are 0 and 1, and ffprobe counts 1
            // frame.
            prompts.cancelProgressAt = {c.cancelAt};
            auto answer = exportDialog(2, 5, 10);
            w.imageExportAnimation();
            EXPECT_TRUE(answer->answered());
            ASSERT_EQ(prompts.prompts.size(), 2u);
            EXPECT_EQ(prompts.prompts[1].title, "Animation export aborted.");
            EXPECT_EQ(
                prompts.prompts[1].text, "Animation export aborted.\nThe file may be corrupt.");
            EXPECT_EQ(prompts.prompts[1].buttons, QMessageBox::Ok);
            ASSERT_EQ(prompts.progresses.size(), 1u);
            EXPECT_EQ(prompts.progresses[0].steps.size(), size_t(c.cancelAt) + 1);
            EXPECT_TRUE(prompts.progresses[0].cancelled);
            EXPECT_TRUE(prompts.progresses[0].closed);
        }
        int rc = 0;
        const std::string frames = run("ffprobe -v error -count_frames -select_streams v:0 "
                                       "-show_entries stream=nb_read_frames -of csv=p=0 '"
                + path(c.name) + "' 2>&1",
            rc);
        ASSERT_EQ(rc, 0) << frames;
        EXPECT_EQ(frames, std::to_string(c.cancelAt) + "\n");
        EXPECT_FALSE(QSettings().contains("animation_start"));
        EXPECT_FALSE(QSettings().contains("default_image_dir"));
        EXPECT_FALSE(QSettings().contains("default_animation_export_type"));
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(ExportsTest, TheAviShowsTheRotatedEntriesInFfmpeg)
{
    HuemillMainWindow& w = open();
    w.setImage(indexedRow(), QString(), false, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("cycle.avi"), "AVI movies (*.avi)"));
        auto answer = exportDialog(2, 5, 10);
        w.imageExportAnimation();
        EXPECT_TRUE(answer->answered());
    }
    int rc = 0;
    // ffmpeg decodes the file to raw rgb24, which must come to 3 frames × 8 pixels × 3 bytes = 72
    // bytes.
    const std::string raw = run(
        "ffmpeg -v error -i '" + path("cycle.avi") + "' -f rawvideo -pix_fmt rgb24 - 2>/dev/null",
        rc);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(raw.size(), 3u * 8 * 3);
    // Each frame moves entries 2 to 5 one step further. In frame 0, pixel 2 already shows entry 3,
    // and pixels outside the range never change.
    const int shown[3][8]
        = {{0, 1, 3, 4, 5, 2, 6, 7}, {0, 1, 4, 5, 2, 3, 6, 7}, {0, 1, 5, 2, 3, 4, 6, 7}};
    for (int f = 0; f < 3; ++f)
        for (int x = 0; x < 8; ++x) {
            const auto* px = reinterpret_cast<const unsigned char*>(raw.data()) + (f * 8 + x) * 3;
            // By eightEntries, the red byte is 10 × entry and the blue byte is 255 − entry, so
            // both channels identify the entry.
            EXPECT_EQ(px[0], 10 * shown[f][x]) << f << " " << x;
            EXPECT_EQ(px[2], 255 - shown[f][x]) << f << " " << x;
        }
}

// A range of no frame (start >= end) is refused as a frame rate of 0 is, in
// the same box, before a progress or a file: no file, nothing stored.
TEST_F(ExportsTest, ARangeOfNoFrameIsRefusedBeforeAnythingIsWritten)
{
    HuemillMainWindow& w = open();
    // Pixel i holds index i × 30, from 0 to 210, on the 256-entry gray palette.
    auto* px = new unsigned char[8];
    for (int i = 0; i < 8; ++i)
        px[i] = static_cast<unsigned char>(i * 30);
    w.setImage(
        new HMImage(8, 1, HMImage::MODE_INDEXED_8BIT, px, Palette<unsigned int>::createGray256()),
        QString(), false, false);
    const struct {
        const char* name;
        int start;
        int end;
        bool previous; // a file of that name is there before
    } cases[] = {
        {"same.gif", 50, 50, false},
        {"reversed.gif", 100, 50, true},
        {"same.avi", 50, 50, true},
        {"reversed.avi", 100, 50, false},
        {"zero.avi", 0, 0, false},
        {"reversed.wmv", 255, 0, false},
    };
    // Every case, including reversed.wmv, must get the range message naming both values. There is
    // no progress, the previous file is unchanged, and no choice is stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.previous)
            hmtest::writeFile(path(c.name), "the previous animation");
        {
            ScriptedPrompts prompts;
            prompts.answer(ScriptedPrompts::saveFile(file(c.name)));
            prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
            auto answer = exportDialog(c.start, c.end, 10);
            w.imageExportAnimation();
            EXPECT_TRUE(answer->answered());
            ASSERT_EQ(prompts.prompts.size(), 2u);
            EXPECT_EQ(prompts.prompts[1].kind, PromptKind::Critical);
            EXPECT_EQ(prompts.prompts[1].title, "Animation export error");
            EXPECT_EQ(prompts.prompts[1].text,
                QString("Invalid index range %1..%2: the end index must be greater than the "
                        "start index.")
                    .arg(c.start)
                    .arg(c.end));
            EXPECT_TRUE(prompts.progresses.empty());
        }
        if (c.previous) {
            EXPECT_EQ(hmtest::readFile(path(c.name)), "the previous animation");
            QFile::remove(file(c.name));
        }
        // Once the previous file is removed, the directory must be empty: the refused export left
        // nothing behind.
        EXPECT_TRUE(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_FALSE(QSettings().contains("animation_start"));
        EXPECT_FALSE(QSettings().contains("default_image_dir"));
        EXPECT_FALSE(QSettings().contains("default_animation_export_type"));
    }
}

TEST_F(ExportsTest, FailedExportsLeaveThePreviousFileAndTheStoredChoices)
{
    HuemillMainWindow& w = open();
    w.setImage(indexedRow(), QString(), false, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("cycle.gif")));
        // A successful 5..7 export first creates cycle.gif and stores start 5, as the baseline the
        // failures must not change.
        auto answer = exportDialog(5, 7, 10);
        w.imageExportAnimation();
        EXPECT_EQ(prompts.prompts.size(), 1u);
    }
    EXPECT_TRUE(hmtest::fileExists(path("cycle.gif")));
    EXPECT_EQ(QSettings().value("animation_start").toInt(), 5);

    const std::string kept = "the previous movie";
    const struct {
        const char* name;
        int rate;
        QString error;
    } failures[] = {
        {"rate0.avi", 0, "Invalid frame rate 0: at least 1 frame per second is needed."},
        {"clip.mkv", 10, "Unkown export format 'mkv'."},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        hmtest::writeFile(path(c.name), kept);
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file(c.name)));
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        // Both failures use the same range, 0..7, so only the rate or the extension decides the
        // error.
        auto answer = exportDialog(0, 7, c.rate);
        w.imageExportAnimation();
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[1].title, "Animation export error");
        EXPECT_EQ(prompts.prompts[1].text, c.error);
        EXPECT_EQ(hmtest::readFile(path(c.name)), kept);
    }
    EXPECT_EQ(QSettings().value("animation_start").toInt(), 5);
    // The three files are cycle.gif and the two kept files, each with its previous content.
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(ExportsTest, ThePaletteTextExportWritesTheTemplatesAndStoresItsChoices)
{
    HuemillMainWindow& w = open();
    Palette16 p;
    p.addColor(0xFF00, 0x8000, 0, 65535);
    p.addColor(0x1200, 0x3400, 0x5600, 65535);
    w.setPalette(p, 0, QString(), false, false, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("pal.css"), "CSS files (*.css)"));
        ModalResponder<PaletteTextEncoderDialog> ok([](PaletteTextEncoderDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Export palette as text");
            d->accept();
        });
        // exportPaletteToText answers true once the dialog is accepted and the file dialog returns
        // a name.
        EXPECT_TRUE(w.exportPaletteToText());
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Export palette to");
        EXPECT_EQ(prompts.prompts[0].text,
            "All text formats (*.html *.php *.css *.js *.txt);;HTML files (*.html *.php);;CSS "
            "files (*.css);;Javascript files (*.js);;Text files (*.txt);;All files (* *.*)");
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, "CSS files (*.css)");
    }
    // The text is the dialog's own rendering of the whole palette.
    QString expected;
    {
        // The expected text comes from a second dialog rendering the same palette, so the file is
        // compared with the dialog's own output.
        PaletteTextEncoderDialog same(&w, "same", nullptr, p, true);
        QTextStream stream(&expected);
        same.write(&stream, 1 << 30);
    }
    EXPECT_EQ(QString::fromStdString(hmtest::readFile(path("pal.css"))), expected);
    // The green 0x8000 of the first colour must appear in the text, so the equality check cannot
    // pass on two empty strings.
    EXPECT_TRUE(expected.contains("8000")) << expected.toStdString();
    EXPECT_EQ(QSettings().value("default_palette_txtexport_dir").toString(), home_.path());

    // A file that cannot be opened, and one that cannot be written.
    {
        ScriptedPrompts prompts;
        // The folder does not exist, so the file cannot be opened. The export still answers true
        // after the error box.
        prompts.answer(ScriptedPrompts::saveFile(file("no/such/folder/p.css")));
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        ModalResponder<PaletteTextEncoderDialog> ok(
            [](PaletteTextEncoderDialog* d) { d->accept(); });
        EXPECT_TRUE(w.exportPaletteToText());
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[1].title, "Could not save");
        EXPECT_EQ(prompts.prompts[1].text,
            "Unable to save palette under\n" + file("no/such/folder/p.css")
                + ".\nCould not open file.");
    }
    // Cancelling the file dialog answers false.
    ScriptedPrompts prompts;
    // An empty file name stands for a cancelled file dialog, and exportPaletteToText answers
    // false.
    prompts.answer(ScriptedPrompts::saveFile(QString()));
    ModalResponder<PaletteTextEncoderDialog> ok([](PaletteTextEncoderDialog* d) { d->accept(); });
    EXPECT_FALSE(w.exportPaletteToText());
}

TEST_F(ExportsTest, ATextExportThatCannotBeWrittenSaysSoAndKeepsThePreviousFile)
{
    HuemillMainWindow& w = open();
    // Each of the 1024 entries adds text, so the file opens but the 100-byte cap makes the write
    // fail. The previous content must survive.
    Palette16 big;
    for (unsigned i = 0; i < 1024; ++i)
        big.addColor(i * 64, 0, 0, 65535);
    w.setPalette(big, 0, QString(), false, false, false);
    hmtest::writeFile(path("kept.css"), "kept");
    FileSizeLimit limit(100);
    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::saveFile(file("kept.css")));
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    ModalResponder<PaletteTextEncoderDialog> ok([](PaletteTextEncoderDialog* d) { d->accept(); });
    EXPECT_TRUE(w.exportPaletteToText());
    ASSERT_EQ(prompts.prompts.size(), 2u);
    EXPECT_EQ(prompts.prompts[1].text,
        "Unable to save palette under\n" + file("kept.css") + ".\nCould not write file.");
    EXPECT_EQ(hmtest::readFile(path("kept.css")), "kept");
}

TEST_F(ExportsTest, AFrameThatCannotBeWrittenLeavesThePreviousMovie)
{
    HuemillMainWindow& w = open();
    // Each 400×400 frame holds 160000 pixels, more than the 100000-byte cap allows.
    auto* px = new unsigned char[400 * 400];
    for (int i = 0; i < 400 * 400; ++i)
        px[i] = static_cast<unsigned char>(i % 8);
    w.setImage(new HMImage(400, 400, HMImage::MODE_INDEXED_8BIT, px, eightEntries()), QString(),
        false, false);
    hmtest::writeFile(path("kept.avi"), "the previous movie");
    {
        FileSizeLimit limit(100000);
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("kept.avi")));
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        auto answer = exportDialog(0, 7, 10);
        w.imageExportAnimation();
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[1].title, "Animation export error");
        EXPECT_FALSE(prompts.prompts[1].text.isEmpty());
        // The error text must not name an intermediate file. The only file left is kept.avi with
        // its old bytes.
        EXPECT_FALSE(prompts.prompts[1].text.contains(".tmp"))
            << prompts.prompts[1].text.toStdString();
    }
    EXPECT_EQ(hmtest::readFile(path("kept.avi")), "the previous movie");
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"kept.avi"});
    EXPECT_FALSE(QSettings().contains("animation_start"));
}

// A GIF frame that cannot be written, or a GIF that cannot be finished,
// fails the export as a movie frame does.
TEST_F(ExportsTest, AGifThatCannotBeWrittenIsAFailedExportThatLeavesThePreviousFile)
{
    HuemillMainWindow& w = open();
    const struct {
        const char* what;
        int size;
        rlim_t limit;
    } cases[] = {
        {"a frame fails", 400, 5000},
        {"the close fails", 8, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* px = new unsigned char[size_t(c.size) * size_t(c.size)];
        // The pixels run through indices 0 to 7 in steps of 7 modulo 8.
        for (int i = 0; i < c.size * c.size; ++i)
            px[i] = static_cast<unsigned char>(i * 7 % 8);
        w.setImage(new HMImage(c.size, c.size, HMImage::MODE_INDEXED_8BIT, px, eightEntries()),
            QString(), false, false);
        hmtest::writeFile(path("kept.gif"), "the previous animation");
        {
            FileSizeLimit limit(c.limit);
            ScriptedPrompts prompts;
            prompts.answer(ScriptedPrompts::saveFile(file("kept.gif"), "GIF files (*.gif)"));
            prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
            auto answer = exportDialog(0, 7, 10);
            w.imageExportAnimation();
            ASSERT_EQ(prompts.prompts.size(), 2u);
            EXPECT_EQ(prompts.prompts[1].title, "Animation export error");
            EXPECT_EQ(prompts.prompts[1].text,
                "Could not write to destination file '" + file("kept.gif") + "'.");
        }
        EXPECT_EQ(hmtest::readFile(path("kept.gif")), "the previous animation");
        EXPECT_EQ(
            QDir(home_.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"kept.gif"});
        EXPECT_FALSE(QSettings().contains("animation_start"));
        EXPECT_FALSE(QSettings().contains("default_image_dir"));
        EXPECT_FALSE(QSettings().contains("default_animation_export_type"));
    }
}

TEST_F(ExportsTest, ThePaletteImageExportSavesTheRenderedImage)
{
    HuemillMainWindow& w = open();
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(file("pal.png"), "PNG files (*.png)"));
        ModalResponder<PaletteRenderDialog> ok([](PaletteRenderDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Export palette as image");
            d->accept();
        });
        // The file dialog lists all image formats, with PNG preselected. Success stores the
        // directory and the chosen type.
        EXPECT_TRUE(w.exportPaletteToImage());
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Export palette image as");
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, "PNG files (*.png)");
        EXPECT_TRUE(prompts.prompts[0].text.startsWith("All image formats ("));
    }
    EXPECT_FALSE(QImage(file("pal.png")).isNull());
    EXPECT_EQ(QSettings().value("default_palette_imgexport_dir").toString(), home_.path());
    EXPECT_EQ(
        QSettings().value("default_palette_imgexport_save_type").toString(), "PNG files (*.png)");

    ScriptedPrompts prompts;
    // An unknown suffix makes the export answer false, show "Could not save" and write no file.
    prompts.answer(ScriptedPrompts::saveFile(file("pal.nosuchformat")));
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    ModalResponder<PaletteRenderDialog> ok([](PaletteRenderDialog* d) { d->accept(); });
    EXPECT_FALSE(w.exportPaletteToImage());
    ASSERT_EQ(prompts.prompts.size(), 2u);
    EXPECT_EQ(prompts.prompts[1].title, "Could not save");
    EXPECT_EQ(prompts.prompts[1].text, "Unable to save " + file("pal.nosuchformat") + ".");
    EXPECT_FALSE(hmtest::fileExists(path("pal.nosuchformat")));
}

TEST_F(ExportsTest, APaletteImageThatDoesNotFitOnTheDiskLeavesThePreviousFile)
{
    HuemillMainWindow& w = open();
    for (const char* name : {"pal.png", "pal.bmp"}) {
        SCOPED_TRACE(name);
        const QString target = file(name);
        {
            ModalResponder<PaletteRenderDialog> ok([](PaletteRenderDialog* d) { d->accept(); });
            ScriptedPrompts prompts;
            prompts.answer(ScriptedPrompts::saveFile(target));
            ASSERT_TRUE(w.exportPaletteToImage());
        }
        // Half the bytes fit.
        const rlim_t room = rlim_t(QFileInfo(target).size() / 2);
        const std::string previous = "the previous image, byte for byte";
        hmtest::writeFile(path(name), previous);
        // The directory key is removed first, so the check below shows that a failed save does not
        // store it.
        QSettings().remove("default_palette_imgexport_dir");
        {
            ModalResponder<PaletteRenderDialog> ok([](PaletteRenderDialog* d) { d->accept(); });
            ScriptedPrompts prompts;
            prompts.answer(ScriptedPrompts::saveFile(target));
            prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
            {
                FileSizeLimit limit(room);
                EXPECT_FALSE(w.exportPaletteToImage());
            }
            ASSERT_EQ(prompts.prompts.size(), 2u);
            EXPECT_EQ(prompts.prompts[1].title, "Could not save");
            EXPECT_EQ(prompts.prompts[1].text, "Unable to save " + target + ".");
        }
        EXPECT_EQ(hmtest::readFile(path(name)), previous);
        EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList {QString::fromLatin1(name)});
        EXPECT_FALSE(QSettings().contains("default_palette_imgexport_dir"));
        QFile::remove(target);
    }
}

// The print dialog answered OK, with the printer set to a PDF file on
// portrait A4.
class PdfPrompts : public Prompts {
public:
    // The object installs itself as the current Prompts on construction and clears it on
    // destruction, which is why the test reinstalls prompts_ after its block.
    explicit PdfPrompts(const QString& pdf) : pdf_(pdf) { Prompts::setCurrent(this); }
    ~PdfPrompts() override { Prompts::setCurrent(nullptr); }
    // It answers the print dialog as OK: it points the printer at a portrait A4 PDF file and
    // counts the call.
    bool print(QWidget*, QPrinter* printer) override
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf_);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        ++prints;
        return true;
    }
    int prints = 0;

private:
    QString pdf_;
};

TEST_F(ExportsTest, AWideImagePrintsAcrossThePageWidthFromTheTopLeft)
{
    HuemillMainWindow& w = open();
    // The image is a black 400×100 RGB image, so the printed area should keep a 4:1 ratio.
    auto* px = new unsigned int[400 * 100];
    std::fill(px, px + 400 * 100, 0xFF000000u);
    w.setImage(new HMImage(400, 100, HMImage::MODE_RGB, px, Palette16()), QString(), false, false);
    {
        PdfPrompts pdf(file("image.pdf"));
        w.printImage();
        EXPECT_EQ(pdf.prints, 1);
    }
    Prompts::setCurrent(&prompts_);
    int rc = 0;
    const std::string info = run("pdfinfo '" + path("image.pdf") + "'", rc);
    ASSERT_EQ(rc, 0);
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1);
    // pdftoppm renders the page in gray at 36 dpi into page-1.pgm in the home directory.
    run("pdftoppm -r 36 -gray '" + path("image.pdf") + "' '" + path("page") + "'", rc);
    ASSERT_EQ(rc, 0);
    QImage page(file("page-1.pgm"));
    ASSERT_FALSE(page.isNull());
    // A4 at 36 dpi: about 298 x 421. The black area is the printable width
    // at 4:1, starting at the top left margin.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    // The bounding box of every pixel darker than mid-gray is the printed image.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    const int width = right - left + 1, height = bottom - top + 1;
    // The box keeps the 4:1 ratio within 0.15. Its left and right margins are equal within 2
    // pixels, the left margin is under a tenth of the width, and the top margin matches the left
    // within 3.
    EXPECT_NEAR(double(width) / height, 4.0, 0.15);
    EXPECT_NEAR(left, page.width() - 1 - right, 2); // equal margins: the whole width
    EXPECT_LT(left, page.width() / 10);
    EXPECT_NEAR(top, left, 3);
    // Printing records no macro action.
    EXPECT_EQ(w.getMacroSystem().count(), 0);
}

TEST_F(ExportsTest, CancellingThePrintAfterThePaletteRenderKeepsNothingPrinted)
{
    HuemillMainWindow& w = open();
    ScriptedPrompts prompts;
    // The print dialog is answered as cancelled, yet the render dialog must still be shown and
    // accepted first.
    prompts.answer(ScriptedPrompts::print(false));
    ModalResponder<PaletteRenderDialog> ok([](PaletteRenderDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Print palette");
        d->accept();
    });
    w.printPalette();
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(prompts.of(PromptKind::Print).size(), 1u);
}

} // namespace

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The addresses are kept in the order the desktop received them.
    QList<QUrl> urls;
public slots:
    // The slot name must match the string given to setUrlHandler. Q_OBJECT outside the anonymous
    // namespace relies on the moc output included at the end.
    void open(const QUrl& url) { urls << url; }
};

namespace {

TEST_F(ExportsTest, HelpOpensAWindowPerCallAndTheAddressesGoToTheDesktop)
{
    HuemillMainWindow& w = open();
    w.help();
    w.help();
    // Each call to help adds a new HelpWidget child, so two calls leave two.
    EXPECT_EQ(w.findChildren<HelpWidget*>().size(), 2);
    UrlCatcher catcher;
    // https is routed to the catcher only for the two calls, so the list holds the docs address
    // first and then the site address.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    w.openPDFdocs();
    w.visit();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.urls,
        (QList<QUrl> {QUrl("https://huemill.example/docs/"), QUrl("https://huemill.example/")}));
}

} // namespace

#include "ExportsTest.moc"
