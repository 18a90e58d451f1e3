// Image files through the window: the open dialog, the readers chosen by the
// suffix, the treatment of RGB images, saving with its refusals, and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include <zlib.h>

#include "MainWindowFixture.h"
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"
#include "support/Commands.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/ModalResponder.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/GifIO.h"
#include "utils/image/HMImage.h"
#include "utils/image/NpyImage.h"

namespace {

using hmtest::FileSizeLimit;
using hmtest::run;

using hmtest::ModalResponder;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// The open dialog's first filter, which the test expects the window to offer and preselect on a
// first open; the texts are compared character for character, so any change to the window's filter
// text must be copied here exactly.
const QString openFilter = "All image files(*.bmp *.cur *.gif *.icns *.ico *.jpeg *.jpg *.npy "
                           "*.npz *.pbm *.pgm *.png *.ppm *.svg; *.svgz *.tga *.tif *.tiff *.wbmp "
                           "*.webp *.xbm *.xpm)";
// The whole filter string handed to the open dialog: entries separated by ";;", starting with
// openFilter and ending with the catch-all entry.
const QString openFilters = openFilter
    + ";;BMP (*.bmp);;CUR (*.cur);;GIF (*.gif);;ICNS (*.icns);;ICO (*.ico);;JPEG (*.jpeg "
      "*.jpg);;NPY (*.npy);;NPZ (*.npz);;PBM (*.pbm);;PGM (*.pgm);;PNG (*.png);;PPM (*.ppm);;SVG "
      "(*.svg; *.svgz);;TGA (*.tga);;TIFF (*.tif *.tiff);;WBMP (*.wbmp);;WEBP (*.webp);;XBM "
      "(*.xbm);;XPM (*.xpm);;All files (* *.*)";

// Runs the system python3 and reports success only when both numpy and PIL import with exit code
// 0; used to skip the test that needs them.
bool pythonWithNumpyAndPillow()
{
    int rc = 0;
    run("/usr/bin/python3 -c 'import numpy, PIL' 2>&1", rc);
    return rc == 0;
}

// Four opaque palette entries, each channel set in its high byte; the Pillow check reads them back
// as 8-bit values, so 0x1200, 0x3400, 0x5600 become 18, 52, 86.
Palette16 fourEntries()
{
    Palette16 p;
    p.addColor(0xFF00, 0, 0, 65535);
    p.addColor(0, 0xFF00, 0, 65535);
    p.addColor(0, 0, 0xFF00, 65535);
    p.addColor(0x1200, 0x3400, 0x5600, 65535);
    return p;
}

// A 5x3 indexed image whose rows are 8 bytes apart, with the buffer zero-filled by "()" so the
// three bytes past each row are 0. Pixel (x, y) holds (x + y) % 4, so the rows read 0 1 2 3 0, 1 2
// 3 0 1, 2 3 0 1 2.
HMImage* smallIndexedImage()
{
    auto* px = new unsigned char[8 * 3]();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            px[y * 8 + x] = static_cast<unsigned char>((x + y) % 4);
    return new HMImage(5, 3, HMImage::MODE_INDEXED_8BIT, px, fourEntries());
}

// A 4x2 continuous image filled row by row with i * 1000, so the value at row 1, column 0 is 4000
// and at row 0, column 3 is 3000, the values the numpy check prints.
HMImage* smallContinuousImage()
{
    auto* px = new float[4 * 2];
    for (int i = 0; i < 8; ++i)
        px[i] = float(i) * 1000.0f;
    return new HMImage(4, 2, HMImage::MODE_CONTINUOUS, px, fourEntries());
}

// A 3x2 RGB image whose pixels all have the top byte set, with the lower bytes stepping by i *
// 0x203040; it gets an empty palette.
HMImage* smallRgbImage()
{
    auto* px = new unsigned int[3 * 2];
    for (int i = 0; i < 6; ++i)
        px[i] = 0xFF000000u | unsigned(i * 0x203040);
    return new HMImage(3, 2, HMImage::MODE_RGB, px, Palette16());
}

// Four bytes, most significant first; for example 20000 (0x4E20) gives 00 00 4E 20.
std::string bigEndian(uint32_t v)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
    return out;
}

// A PNG chunk: the data length (not counting the type), then type and data, then the zlib CRC-32
// computed over type and data together.
std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return bigEndian(uint32_t(data.size())) + body + bigEndian(uint32_t(crc));
}

// A PNG whose header declares the size given, with a few pixel bytes only.
std::string pngHeader(uint32_t width, uint32_t height)
{
    // The PNG signature, an IHDR chunk carrying the given width and height, and a short IDAT
    // chunk, so the size is known from the header before any pixel data could be decoded.
    return "\x89PNG\r\n\x1a\n"
        + pngChunk("IHDR", bigEndian(width) + bigEndian(height) + std::string("\x08\x02\0\0\0", 5))
        + pngChunk("IDAT", std::string("\x78\x9c\x63\x00\x00", 5));
}

// Tests the main window's image loading, saving and closing against files kept under the fixture's
// home_ folder.
class ImageFilesTest : public MainWindowFixture {
protected:
    QString file(const QString& name) const { return home_.filePath(name); }
    // The same path in the local 8-bit encoding, for the std::string file helpers and for the
    // shell commands.
    std::string path(const QString& name) const
    {
        return QFile::encodeName(file(name)).toStdString();
    }
    // Writes a 4x3 PNG in the given format; a grey format loads as an indexed image, while an RGB
    // format triggers the question asked when an RGB image is loaded.
    void savePng(const QString& name, QImage::Format format)
    {
        QImage image(4, 3, format);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(file(name)));
    }
    // Loads a file expecting one critical box; returns its text.
    QString failedLoad(HuemillMainWindow& w, const QString& name)
    {
        // Records every prompt shown while it is in scope and answers them in order; here the
        // single critical box is answered Ok.
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        EXPECT_EQ(w.loadImage(name), nullptr);
        // With the wrong number of prompts, an empty string is returned so the caller's comparison
        // fails rather than indexing a missing prompt.
        if (prompts.prompts.size() != 1u)
            return QString();
        EXPECT_EQ(prompts.prompts[0].title, QGuiApplication::applicationDisplayName());
        return prompts.prompts[0].text;
    }
};

TEST_F(ImageFilesTest, OpenImageOffersTheFiltersVerbatimAndRemembersFolderAndFilter)
{
    HuemillMainWindow& w = open();
    savePng("grey.png", QImage::Format_Grayscale8);
    const QStringList pictures
        = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    {
        ScriptedPrompts prompts;
        // Picks the file and reports "PNG (*.png)" as the chosen filter, which the window is
        // expected to store.
        prompts.answer(ScriptedPrompts::openFile(file("grey.png"), "PNG (*.png)"));
        w.openImage();
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Open image");
        EXPECT_EQ(prompts.prompts[0].text, openFilters);
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, openFilter);
        // With no folder stored yet, the dialog starts in the first Pictures location, or in the
        // current directory when there is none.
        EXPECT_EQ(prompts.prompts[0].dir, pictures.isEmpty() ? QDir::currentPath() : pictures[0]);
    }
    EXPECT_EQ(QSettings().value("default_image_load_type").toString(), "PNG (*.png)");
    EXPECT_EQ(QSettings().value("default_image_dir").toString(), home_.path());
    // A grey PNG is an 8-bit image on the grey ramp.
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(w.currentPalette(), Palette16::createGray256());
    EXPECT_EQ(w.getImageFileName(), file("grey.png"));
    EXPECT_FALSE(w.isImageModified());
    // Loading leaves exactly one undo entry, and the image counts as unmodified.
    EXPECT_EQ(w.getUndoSystem().count(), 1);

    // A failed load stores the folder and the filter all the same.
    QDir(home_.path()).mkpath("other");
    hmtest::writeFile(path("other/bad.png"), "not an image");
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::openFile(file("other/bad.png")));
        // The second prompt is the critical box reporting the load failure.
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        w.openImage();
        ASSERT_EQ(prompts.prompts.size(), 2u);
        // The second open starts from the filter and folder stored by the first.
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, "PNG (*.png)");
        EXPECT_EQ(prompts.prompts[0].dir, home_.path());
        EXPECT_EQ(
            prompts.prompts[1].text, "Cannot load " + file("other/bad.png") + ".\nUnknown error.");
    }
    // The folder of the failed file is stored, but the loaded image and its name stay those of
    // grey.png.
    EXPECT_EQ(QSettings().value("default_image_dir").toString(), file("other"));
    EXPECT_EQ(w.getImageFileName(), file("grey.png"));
}

TEST_F(ImageFilesTest, BadFilesGiveTheirTextsAndLargeHeadersAreRefusedBeforeDecoding)
{
    HuemillMainWindow& w = open();
    // 20000 x 20000 is 400,000,000 pixels, far above 2^27 = 134,217,728, so the load is refused
    // from the header alone.
    hmtest::writeFile(path("huge.png"), pngHeader(20000, 20000));
    EXPECT_EQ(failedLoad(w, file("huge.png")).toStdString(),
        ("Cannot load " + file("huge.png") + ".\nThe image is too large.").toStdString());
    // Exactly 2^27 pixels are decoded (and fail for want of pixel bytes); the
    // next larger area (no rectangle has 2^27 + 1 pixels) is refused.
    hmtest::writeFile(path("edge.pgm"), "P5\n16384 8192\n255\n" + std::string(1000, '\0'));
    // 16384 x 8192 is exactly 2^27 pixels, so decoding is attempted and fails on the 1000 data
    // bytes with the generic text.
    EXPECT_EQ(
        failedLoad(w, file("edge.pgm")), "Cannot load " + file("edge.pgm") + ".\nUnknown error.");
    // 3226 x 41605 = 134,217,730, which is 2^27 + 2 and refused from the header.
    hmtest::writeFile(path("over.png"), pngHeader(3226, 41605));
    EXPECT_EQ(failedLoad(w, file("over.png")).toStdString(),
        ("Cannot load " + file("over.png") + ".\nThe image is too large.").toStdString());
    // Bytes that are not a BMP at all give the generic text rather than the size text.
    hmtest::writeFile(path("noise.bmp"), std::string(100, 'x'));
    EXPECT_EQ(
        failedLoad(w, file("noise.bmp")), "Cannot load " + file("noise.bmp") + ".\nUnknown error.");

    // NPY: a complex element type throws, and the reader's text is shown.
    const std::string header = "{'descr': '<c16', 'fortran_order': False, 'shape': (2, 2), }";
    std::string npy = std::string("\x93NUMPY\x01\x00", 8);
    std::string padded = header;
    // Pads with spaces until the 10 prefix bytes plus the header plus its newline reach a multiple
    // of 64.
    while ((10 + padded.size() + 1) % 64 != 0)
        padded += ' ';
    padded += '\n';
    npy += char(padded.size() & 0xFF);
    npy += char(padded.size() >> 8);
    // 64 data bytes, enough for four 16-byte complex elements.
    npy += padded + std::string(64, '\0');
    hmtest::writeFile(path("complex.npy"), npy);
    std::string what;
    try {
        // Calls the reader directly to learn its own exception text; the assertion below requires
        // that it throws.
        delete loadNpyImage(file("complex.npy"));
    } catch (const std::exception& e) {
        what = e.what();
    }
    ASSERT_FALSE(what.empty());
    // The window is expected to append that exception text, unchanged, after the file name.
    EXPECT_EQ(failedLoad(w, file("complex.npy")),
        "Cannot load " + file("complex.npy") + ".\n" + QString::fromStdString(what));

    // A one-dimensional array is no image: nothing is said.
    std::string flat = std::string("\x93NUMPY\x01\x00", 8);
    std::string h1 = "{'descr': '<f4', 'fortran_order': False, 'shape': (4,), }";
    while ((10 + h1.size() + 1) % 64 != 0)
        h1 += ' ';
    h1 += '\n';
    flat += char(h1.size() & 0xFF);
    flat += char(h1.size() >> 8);
    // 16 bytes, matching four 4-byte floats for shape (4,).
    flat += h1 + std::string(16, '\0');
    hmtest::writeFile(path("flat.npy"), flat);
    ScriptedPrompts prompts;
    EXPECT_EQ(w.loadImage(file("flat.npy")), nullptr);
    // No prompt is shown, and no image is set.
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_EQ(w.getImage(), nullptr);
}

TEST_F(ImageFilesTest, AnRGBImageAsksWhatToDoAndRemembersTheDefault)
{
    HuemillMainWindow& w = open();
    savePng("rgb.png", QImage::Format_RGB32);
    {
        // Rejecting the question keeps the image as RGB and leaves the stored default at 0.
        ModalResponder<RGBImageOnLoadActionDialog> cancel(
            [](RGBImageOnLoadActionDialog* d) { d->reject(); });
        ASSERT_NE(w.loadImage(file("rgb.png")), nullptr);
        EXPECT_TRUE(cancel.answered());
    }
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(w.getRgbOnLoadAction(), 0);
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    {
        ModalResponder<RGBImageOnLoadActionDialog> gray([](RGBImageOnLoadActionDialog* d) {
            // Chooses the grayscale conversion and ticks the box that makes the choice the
            // default.
            auto* box = d->findChild<QComboBox*>();
            box->setCurrentIndex(box->findText("Convert to 8bit grayscale"));
            d->findChild<QCheckBox*>()->setChecked(true);
            d->accept();
        });
        w.loadImage(file("rgb.png"));
        EXPECT_TRUE(gray.answered());
    }
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    // The remembered action is index 3, and the menu checks that entry alone.
    EXPECT_EQ(w.getRgbOnLoadAction(), 3);
    EXPECT_TRUE(w.getRgbOnLoadActions()[3]->isChecked());
    EXPECT_FALSE(w.getRgbOnLoadActions()[0]->isChecked());
    // The next RGB image is converted without a question.
    w.loadImage(file("rgb.png"));
    // No responder is installed here, so the conversion must happen without the dialog being
    // shown.
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
}

TEST_F(ImageFilesTest, TheSaveDialogOffersGifAndArraysOnlyForTheirModes)
{
    HuemillMainWindow& w = open();
    // Builds the patterns from every format QImageWriter reports, in its order, which the save
    // dialog is expected to list after the mode-specific ones.
    QStringList patterns;
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(f);
    const QString common = patterns.join(' ');
    const struct {
        HMImage* image;
        QString front;
    } cases[] = {{smallIndexedImage(), "*.gif "}, {smallContinuousImage(), "*.npy *.npz "},
        {smallRgbImage(), ""}};
    for (const auto& c : cases) {
        w.setImage(c.image, QString(), false, false);
        ScriptedPrompts prompts;
        // An empty file name cancels the dialog, so saveImageAs returns false without writing.
        prompts.answer(ScriptedPrompts::saveFile(QString()));
        EXPECT_FALSE(w.saveImageAs());
        ASSERT_EQ(prompts.prompts.size(), 1u);
        const QString text = prompts.prompts[0].text;
        EXPECT_TRUE(text.startsWith("All image formats (" + c.front + common + ")"))
            << text.toStdString();
        EXPECT_EQ(text.contains(";;GIF files (*.gif)"), c.front.contains("gif"));
        EXPECT_EQ(text.contains(";;NPY files (*.npy);;NPZ files (*.npz)"), c.front.contains("npy"));
        EXPECT_TRUE(text.endsWith(";;All files (* *.*)"));
        EXPECT_EQ(prompts.prompts[0].title, "Save image as");
        EXPECT_EQ(prompts.prompts[0].preselectedFilter, "PNG (*.png)");
    }
}

TEST_F(ImageFilesTest, SavesThatCannotBeDoneAreRefusedWithoutTouchingTheFile)
{
    HuemillMainWindow& w = open();
    // A modified RGB image with no file name, so each refusal can be checked against that state.
    w.setImage(smallRgbImage(), QString(), true, false);
    const std::string kept = "previous bytes";
    hmtest::writeFile(path("a.npy"), kept);
    hmtest::writeFile(path("a.gif"), kept);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"a.npy",
            "Unable to save " + file("a.npy")
                + ".\nOnly continuous images can be saved as NPY or NPZ."},
        {"a.gif", "Unable to save RGB image as .gif."},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        EXPECT_FALSE(w.saveImageFile(file(c.name)));
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Could not save");
        EXPECT_EQ(prompts.prompts[0].text, c.text);
        // A refused save leaves the existing file's bytes as they were.
        EXPECT_EQ(hmtest::readFile(path(c.name)), kept);
    }
    EXPECT_TRUE(w.isImageModified());
    EXPECT_TRUE(w.getImageFileName().isEmpty());

    // A writer failure names the file; the previous one stays.
    w.setImage(smallIndexedImage(), QString(), true, false);
    hmtest::writeFile(path("x.nosuchformat"), kept);
    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    // An unknown suffix reaches the image writer, which fails; the box then names the file.
    EXPECT_FALSE(w.saveImageFile(file("x.nosuchformat")));
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text, "Unable to save " + file("x.nosuchformat") + ".");
    EXPECT_EQ(hmtest::readFile(path("x.nosuchformat")), kept);
    // Only a.npy, a.gif and x.nosuchformat remain, so no partial or temporary file is left behind.
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A disk that fills up while the image is written, half-way through its
// bytes: for an image smaller than the file's buffer the write that fails is
// the last one, at the close; for a larger one, one in the middle.
TEST_F(ImageFilesTest, AnImageThatDoesNotFitOnTheDiskLeavesThePreviousFileAndTheModifiedMark)
{
    HuemillMainWindow& w = open();
    auto* px = new unsigned char[400 * 400];
    // A fixed seed makes the noise, and so the saved sizes, repeat from run to run; noise also
    // keeps the compressed PNG large.
    std::mt19937 noise(7);
    for (int i = 0; i < 400 * 400; ++i)
        px[i] = static_cast<unsigned char>(noise() % 4);
    // Each case that needs it gets its own copy of this image, so the window never holds this
    // object itself.
    const HMImage large(400, 400, HMImage::MODE_INDEXED_8BIT, px, fourEntries());
    const std::string previous = "the previous image, byte for byte";
    const struct {
        const char* name;
        std::function<HMImage*()> image;
    } cases[] = {
        {"small.png", smallIndexedImage},
        {"small.bmp", smallIndexedImage},
        {"small.jpg", smallIndexedImage},
        {"small.tiff", smallIndexedImage},
        {"small.gif", smallIndexedImage},
        {"rgb.png", smallRgbImage},
        {"large.png", [&] { return new HMImage(large); }},
        {"large.bmp", [&] { return new HMImage(large); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = file(c.name);
        // With room on the disk the save goes through.
        w.setImage(c.image(), QString(), true, false);
        const QSize size(int(w.getImage()->getWidth()), int(w.getImage()->getHeight()));
        ASSERT_TRUE(w.saveImageFile(name));
        EXPECT_EQ(QImage(name).size(), size);
        // Half the size of a successful save, for example 500 bytes for a 1000-byte file, so the
        // write fails part-way through.
        const rlim_t room = rlim_t(QFileInfo(name).size() / 2);

        // A name other than the target, to check that a failed save keeps the image's current file
        // name.
        w.setImage(c.image(), file("opened.png"), true, false);
        hmtest::writeFile(path(c.name), previous);
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        {
            // The limit is kept to this block so that the checks below run outside it.
            FileSizeLimit limit(room);
            EXPECT_FALSE(w.saveImageFile(name));
        }
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Could not save");
        EXPECT_EQ(prompts.prompts[0].text, "Unable to save " + name + ".");
        EXPECT_EQ(hmtest::readFile(path(c.name)), previous);
        EXPECT_TRUE(w.isImageModified());
        EXPECT_EQ(w.getImageFileName(), file("opened.png"));
        // Only the target file is present, so nothing else is left in the folder, and it is
        // removed below so the next case starts with an empty folder.
        EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList {QString::fromLatin1(c.name)});
        QFile::remove(name);
    }

    // A write that fails while the PNG handler is still writing: the box says
    // so, and libpng is not given the chance to complain on standard error.
    w.setImage(new HMImage(large), QString(), true, false);
    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    // gtest captures standard error in a file, which must also stay under the limit while the save
    // runs.
    testing::internal::CaptureStderr();
    {
        // Room for the captured text, not for the image.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(w.saveImageFile(file("large.png")));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(prompts.prompts.size(), 1u);
    // The failed PNG save leaves no large.png behind.
    EXPECT_FALSE(hmtest::fileExists(path("large.png")));
}

TEST_F(ImageFilesTest, SavedGifAndNpyReadInPillowAndNumpy)
{
    if (!pythonWithNumpyAndPillow())
        GTEST_SKIP() << "/usr/bin/python3 with numpy and Pillow is missing";
    HuemillMainWindow& w = open();
    w.setImage(smallIndexedImage(), QString(), true, false);
    ASSERT_TRUE(w.saveImageFile(file("eight.gif")));
    EXPECT_EQ(w.getImageFileName(), file("eight.gif"));
    EXPECT_FALSE(w.isImageModified());
    // A successful save stores the file's folder as the default image folder.
    EXPECT_EQ(QSettings().value("default_image_dir").toString(), home_.path());
    int rc = 0;
    std::string out
        = run("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path("eight.gif")
                + "'); print(im.mode, im.size, list(im.getdata()), im.getpalette()[:12])\" 2>&1",
            rc);
    EXPECT_EQ(rc, 0) << out;
    // The pixel list and palette follow smallIndexedImage and fourEntries: indices cycle through 0
    // to 3, and the palette holds the high bytes of each entry.
    EXPECT_EQ(out,
        "P (5, 3) [0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2] "
        "[255, 0, 0, 0, 255, 0, 0, 0, 255, 18, 52, 86]\n");

    w.setImage(smallContinuousImage(), QString(), true, false);
    ASSERT_TRUE(w.saveImageFile(file("field.npy")));
    out = run("/usr/bin/python3 -c \"import numpy; a = numpy.load('" + path("field.npy")
            + "'); print(a.shape, a[1, 0], a[0, 3])\" 2>&1",
        rc);
    EXPECT_EQ(rc, 0) << out;
    // Shape (2, 4) means height by width, in row-major order, matching smallContinuousImage.
    EXPECT_EQ(out, "(2, 4) 4000.0 3000.0\n");
}

TEST_F(ImageFilesTest, TheImageQuestionAnsweredSaveWritesTheImage)
{
    HuemillMainWindow& w = open();
    savePng("keep.png", QImage::Format_Grayscale8);
    ASSERT_NE(w.loadImage(file("keep.png")), nullptr);
    // A modified image whose file name is keep.png, so answering Save overwrites the 4x3 grey
    // file.
    w.setImage(smallIndexedImage(), file("keep.png"), true, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Save));
        EXPECT_TRUE(w.closeImage());
    }
    EXPECT_EQ(w.getImage(), nullptr);
    // The file now holds the 5x3 image, so the save happened before the image was closed.
    EXPECT_EQ(QImage(file("keep.png")).size(), QSize(5, 3));

    w.setImage(smallIndexedImage(), QString(), true, false);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
        // Cancel keeps the image open, and closeImage reports false.
        EXPECT_FALSE(w.closeImage());
    }
    EXPECT_NE(w.getImage(), nullptr);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
        // Discard closes without saving, and the image is gone.
        EXPECT_TRUE(w.closeImage());
    }
    EXPECT_EQ(w.getImage(), nullptr);
}

} // namespace
