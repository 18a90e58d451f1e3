// The project commands through the window: the bytes of a saved document, a
// second reader in Python, round trips as a user makes them, and files that
// must be refused with the document left as it was.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "huemill/core/PaletteDB.h"
#include "huemill/core/ProjectFile.h"
#include "support/Commands.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ProjectBytes.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/HMImage.h"
#include "utils/io/gzstream.h"
#include "utils/palette/PaletteFormat.h"
#include "utils/palette/PaletteIO.h"

namespace {

using hmtest::FileSizeLimit;
using hmtest::intBytes;
using hmtest::run;
using hmtest::str;
using hmtest::streamOf;

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// Wraps the encoded path in single quotes so that a command line given to run keeps a name with
// blanks or non-ASCII bytes as one argument.
std::string quoted(const QString& path)
{
    return "'" + QFile::encodeName(path).toStdString() + "'";
}

// The uncompressed stream of a project file, by gzip itself.
std::string zcat(const QString& path)
{
    // rc receives gzip's exit status. A non-zero status fails the test, but the output is still
    // returned, so callers compare whatever was decompressed.
    int rc = 0;
    const std::string out = run("gzip -dc " + quoted(path), rc);
    EXPECT_EQ(rc, 0);
    return out;
}

// Compresses the bytes with the program's own gzip stream. good() is checked only after close, so
// a failure anywhere up to the end of the file fails the test.
void writeGzip(const QString& path, const std::string& bytes)
{
    ogzstream out(QFile::encodeName(path).constData());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out.good());
}

// Builds n entries spread over the 16-bit range. For i = 2 the entry is (122, 1954, 65509, 65533),
// since % binds tighter than the subtraction. It also sets a non-ASCII UTF-8 name, a 300-character
// comment and a file path.
Palette16 namedPalette(int n)
{
    Palette16 p;
    for (int i = 0; i < n; ++i)
        p.addColor(unsigned(i * 61 % 65536), unsigned(i * 977 % 65536),
            unsigned(65535 - i * 13 % 65536), unsigned(65535 - i % 7));
    p.setHint(Palette16::HINT_NAME, "Gl\xC3\xBChend");
    p.setHint(Palette16::HINT_COMMENT, std::string(300, 'k'));
    p.setFileInfo("/somewhere/gl\xC3\xBChend.gpl");
    return p;
}

// Pixels are floats that are not whole numbers. For i = 1, 2654435761 % 6553600 = 227761, which
// gives 2277.61 + 0.123. Every value lies in [0.123, 65536.113). The caller receives the new
// image.
HMImage* continuousImage(int w, int h, const Palette16& palette)
{
    auto* px = new float[size_t(w) * size_t(h)];
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        px[i] = float((i * 2654435761u) % 6553600u) / 100.0f + 0.123f;
    auto* image = new HMImage(w, h, HMImage::MODE_CONTINUOUS, px, palette);
    // Interpolation is switched on so that the flag's round trip and its reader value are both
    // tested.
    image->setInterpolate(true);
    return image;
}

// The fixed seed 7 makes the pixels the same on every run. Each pixel is opaque (top byte 0xFF)
// with 24 random colour bits, which leaves the data almost incompressible. The palette is empty.
HMImage* randomRgbImage(int w, int h)
{
    auto* px = new unsigned int[size_t(w) * size_t(h)];
    std::mt19937 random(7);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        px[i] = 0xFF000000u | (random() & 0xFFFFFFu);
    return new HMImage(w, h, HMImage::MODE_RGB, px, Palette16());
}

HMImage* stripedIndexedImage(int w, int h, const Palette16& palette)
{
    // Rows are padded to a multiple of 4 bytes, so w = 5 gives stride 8. The () zero-fills the
    // padding. Pixel (x, y) is (x + 2y) % 4; for example, (4, 1) is 2.
    const int stride = (w + 3) & ~3;
    auto* px = new unsigned char[size_t(stride) * size_t(h)]();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * stride + x] = static_cast<unsigned char>((x + 2 * y) % 4);
    return new HMImage(w, h, HMImage::MODE_INDEXED_8BIT, px, palette);
}

// The fixture gives each test a fixed 20-palette database, a way to open a window over it, and a
// snapshot of the document to compare after failed loads.
class ProjectCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Twenty one-line entries, db0 to db19. Tests rely on this count: index 19 is valid and
        // index 20 is outside.
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "db" + std::to_string(i) + ";102030405060;\n";
        database_.loadFromText(text);
    }
    // Unlike open(), this window is built over the fixture's database, so database steps and the
    // saved database index can be tested.
    HuemillMainWindow& openWithDatabase()
    {
        window_ = std::make_unique<HuemillMainWindow>(&database_);
        return *window_;
    }
    QString file(const QString& name) const { return home_.filePath(name); }

    // What a failed load must leave alone.
    struct Snapshot {
        // Compared by address, so a failed load must keep the very same image object, not an equal
        // copy.
        const HMImage* image;
        Palette16 palette;
        std::set<int> selection;
        int undoCount;
        QString project;
        bool imageModified;
    };
    // Taken before a load that must fail. Every field is read through window_, so a window must be
    // open.
    Snapshot snapshot() const
    {
        return {window_->getImage(), window_->currentPalette(), window_->getSelection(),
            window_->getUndoSystem().count(), window_->getProjectFileName(),
            window_->isImageModified()};
    }
    void expectUnchanged(const Snapshot& before) const
    {
        EXPECT_EQ(window_->getImage(), before.image);
        EXPECT_EQ(window_->currentPalette(), before.palette);
        EXPECT_EQ(window_->getSelection(), before.selection);
        EXPECT_EQ(window_->getUndoSystem().count(), before.undoCount);
        EXPECT_EQ(window_->getProjectFileName(), before.project);
        EXPECT_EQ(window_->isImageModified(), before.imageModified);
    }
    // A document that differs from a fresh one everywhere.
    void makeDocument(HuemillMainWindow& w)
    {
        w.setImage(stripedIndexedImage(5, 3, namedPalette(4)), file("img.png"), false, false);
        w.setPalette(namedPalette(4), 0, file("pal.gpl"), true, true, false);
        w.setSettings({1, 3}, false, w.getMaximumPaletteSize(), false);
    }

    PaletteDB database_;
};

// A fresh window saved through Save project as. The decompressed stream's size and head pin the
// format, and the name and folder are then remembered.
TEST_F(ProjectCommandsTest, AFreshDocumentSavesTo4170BytesAndSaveProjectThenNeedsNoDialog)
{
    HuemillMainWindow& w = open();
    const QString name = file("fresh.hmp");
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(name));
        EXPECT_TRUE(w.saveProjectAs());
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, "Save project as");
        EXPECT_EQ(prompts.prompts[0].text, "Huemill project files (*.hmp)");
        EXPECT_EQ(prompts.prompts[0].dir, QDir::currentPath());
    }
    const std::string stream = zcat(name);
    EXPECT_EQ(stream.size(), 4170u);
    // A fresh window has no database palette (-1) and the default 256-entry palette; these fields
    // open every stream.
    const std::string head = str("Huemill") + str("2.0.0") + str("settings") + intBytes(0)
        + intBytes(-1) + str("palette") + intBytes(256);
    EXPECT_EQ(stream.substr(0, head.size()), head);
    EXPECT_EQ(w.getProjectFileName(), name);
    // Saving through the dialog stores the chosen folder as the default for later project dialogs.
    EXPECT_EQ(QSettings().value("default_project_dir").toString(), home_.path());
    EXPECT_FALSE(w.isPaletteModified());

    // Save project writes to the same file without a dialog.
    QFile::remove(name);
    {
        ScriptedPrompts prompts;
        // The file was removed first, so matching bytes below show that saveProject wrote it
        // again, with no dialog recorded.
        EXPECT_TRUE(w.saveProject());
        EXPECT_TRUE(prompts.prompts.empty());
    }
    EXPECT_EQ(zcat(name), stream);

    // After a new project it asks for a name again.
    EXPECT_TRUE(w.newProject());
    EXPECT_TRUE(w.getProjectFileName().isEmpty());
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(QString()));
        EXPECT_FALSE(w.saveProject());
        EXPECT_EQ(prompts.of(PromptKind::SaveFileName).size(), 1u);
    }
}

TEST_F(ProjectCommandsTest, OpenProjectAsksTheQuestionsThenForAFileAndStoresTheFolder)
{
    HuemillMainWindow& w = open();
    makeDocument(w);
    const QString name = QDir(home_.path()).filePath("sub/doc.hmp");
    QDir(home_.path()).mkpath("sub");
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(name));
        ASSERT_TRUE(w.saveProjectAs());
    }
    {
        ScriptedPrompts prompts;
        // Cancel on the first question, about the modified image, stops openProject before any
        // file dialog, so one prompt is recorded.
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
        w.openProject(); // the image question, cancelled
        EXPECT_EQ(prompts.prompts.size(), 1u);
    }
    // The open dialog must start in this stored folder. Afterwards the stored folder becomes the
    // folder of the opened file.
    QSettings().setValue("default_project_dir", home_.path());
    {
        ScriptedPrompts prompts;
        // Two Discards for the image and palette questions come before the file answer, in the
        // order the prompts are asked.
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
        prompts.answer(ScriptedPrompts::openFile(name));
        w.openProject();
        const auto files = prompts.of(PromptKind::OpenFileName);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].title, "Open Huemill project");
        EXPECT_EQ(files[0].text, "Huemill project files (*.hmp);;All files (* *.*)");
        EXPECT_EQ(files[0].dir, home_.path());
        EXPECT_FALSE(files[0].reportsFilter);
    }
    EXPECT_EQ(QSettings().value("default_project_dir").toString(), home_.filePath("sub"));
    EXPECT_EQ(w.getProjectFileName(), name);
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getWidth(), 5);
    // The palette change marks a loaded image modified; the palette keeps its flag.
    EXPECT_TRUE(w.isImageModified());
    EXPECT_TRUE(w.isPaletteModified());
    EXPECT_EQ(w.getSelection(), (std::set<int> {1, 3}));
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_EQ(w.getImageFileName(), file("img.png"));
    EXPECT_EQ(w.getPaletteFileName(), file("pal.gpl"));

    // A project without image removes the current one.
    ProjectDocument empty;
    empty.palette = namedPalette(3);
    writeGzip(file("empty.hmp"), streamOf(empty));
    w.loadProject(file("empty.hmp"));
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_TRUE(w.getImageFileName().isEmpty());
    EXPECT_FALSE(w.isImageModified());
    EXPECT_EQ(w.currentPalette().colors.size(), 3u);
}

// Every field as the Python reader sees it, against what the window holds.
TEST_F(ProjectCommandsTest, APythonReaderWrittenFromTheLayoutAgreesOnEveryField)
{
    // HM_SOURCE_DIR is a string literal, so the adjacent literals join into one path.
    const std::string reader = HM_SOURCE_DIR "/tests/huemill/hmp_reader.py";
    HuemillMainWindow& w = openWithDatabase();
    // From no database palette (-1), two steps reach index 1, which every saved case must report
    // as db_index.
    w.paletteNextDB();
    w.paletteNextDB(); // index 1
    const Palette16 four = namedPalette(4);
    struct Case {
        const char* name;
        HMImage* image;
    } cases[] = {{"no image", nullptr}, {"RGB", randomRgbImage(3, 2)},
        {"8-bit 5x3", stripedIndexedImage(5, 3, four)},
        {"continuous", continuousImage(3, 2, four)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before setImage so that the expected mode, size and pixels come from a separate
        // object, whatever the window does with the one it is given.
        const HMImage* copy = c.image ? new HMImage(*c.image) : nullptr;
        w.setImage(c.image, file("picture.png"), true, false);
        // An RGB image keeps its empty palette; every other case gets the four-entry palette.
        if (!c.image || c.image->getMode() != HMImage::MODE_RGB)
            w.setPalette(four, 0, file("p.gpl"), true, true, false);
        w.setSettings({0, 2}, true, w.getMaximumPaletteSize(), false);
        // getPaletteView returns a const view, so a cast is needed to set the fill colour. The
        // reader reports the high byte of each 16-bit channel and no alpha: 0x12FF, 0xAB00, 0xFF34
        // give 0x12ABFF.
        const_cast<PaletteView*>(w.getPaletteView())
            ->setFillColor(RGBAColor<unsigned int>(0x12FF, 0xAB00, 0xFF34, 0x1234));
        // One file per case, named by the case's first letter: py_n, py_R, py_8 and py_c.
        const QString name = file(QString("py_%1.hmp").arg(c.name[0]));
        ASSERT_TRUE(w.saveProjectFile(name));

        int rc = 0;
        // The reader prints every field as one JSON object. If it fails, the output is shown along
        // with the status.
        const std::string json = run("/usr/bin/python3 '" + reader + "' dump " + quoted(name), rc);
        ASSERT_EQ(rc, 0) << json;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        EXPECT_EQ(o["version"].toString(), "2.0.0");
        EXPECT_EQ(o["unused"].toInt(), 0);
        EXPECT_EQ(o["db_index"].toInt(), 1);
        const Palette16 shown = w.currentPalette();
        const QJsonArray entries = o["palette"].toArray();
        ASSERT_EQ(entries.size(), int(shown.colors.size()));
        for (int i = 0; i < entries.size(); ++i) {
            const QJsonArray e = entries[i].toArray();
            EXPECT_EQ(e[0].toInt(), int(shown.colors[i].r));
            EXPECT_EQ(e[1].toInt(), int(shown.colors[i].g));
            EXPECT_EQ(e[2].toInt(), int(shown.colors[i].b));
            EXPECT_EQ(e[3].toInt(), int(shown.colors[i].a));
        }
        EXPECT_EQ(o["name"].toString().toStdString(), shown.getHint(Palette16::HINT_NAME));
        EXPECT_EQ(o["file"].toString().toStdString(), shown.getHint(Palette16::HINT_FILE));
        EXPECT_EQ(o["comment"].toString().toStdString(), shown.getHint(Palette16::HINT_COMMENT));
        EXPECT_EQ(o["palette_file"].toString(), w.getPaletteFileName());
        EXPECT_EQ(o["palette_modified"].toInt(), w.isPaletteModified() ? 1 : 0);
        EXPECT_EQ(o["fixed_size"].toInt(), 1);
        EXPECT_EQ(o["fill"].toInt(), 0x12ABFF);
        // An RGB image leaves the palette empty: the selection kept in the
        // view selects nothing there and is not written, since the reader
        // refuses indices outside the palette.
        if (copy && copy->getMode() == HMImage::MODE_RGB)
            EXPECT_EQ(o["selection"].toArray(), QJsonArray());
        else
            EXPECT_EQ(o["selection"].toArray(), (QJsonArray {0, 2}));
        // No bytes may follow the last field.
        EXPECT_EQ(o["trailing"].toInt(), 0);
        // With no image, only the mode is written, as 0, and there is no copy to free.
        if (!copy) {
            EXPECT_EQ(o["mode"].toInt(), 0);
            continue;
        }
        EXPECT_EQ(o["mode"].toInt(), int(copy->getMode()));
        EXPECT_EQ(o["width"].toInt(), copy->getWidth());
        EXPECT_EQ(o["height"].toInt(), copy->getHeight());
        EXPECT_EQ(o["interpolate"].toInt(), copy->getInterpolate() ? 1 : 0);
        EXPECT_EQ(o["image_file"].toString(), file("picture.png"));
        EXPECT_EQ(o["image_modified"].toInt(), 1);
        const QJsonArray pixels = o["pixels"].toArray();
        const int count = int(copy->getWidth() * copy->getHeight());
        ASSERT_EQ(pixels.size(), count);
        for (int i = 0; i < count; ++i) {
            const int x = i % int(copy->getWidth()), y = i / int(copy->getWidth());
            switch (copy->getMode()) {
            case HMImage::MODE_RGB:
                // Compared as doubles because an opaque ARGB value such as 0xFF123456 is outside
                // the range of int.
                EXPECT_EQ(pixels[i].toDouble(), double(copy->getQImage()->pixel(x, y)));
                break;
            case HMImage::MODE_INDEXED_8BIT:
                EXPECT_EQ(pixels[i].toInt(), copy->getQImage()->pixelIndex(x, y));
                break;
            default:
                // Continuous pixels: the JSON double, narrowed back to float, must equal the
                // stored float exactly.
                EXPECT_EQ(float(pixels[i].toDouble()), copy->getContinuousData()[i]);
            }
        }
        delete copy;
    }
}

TEST_F(ProjectCommandsTest, AFileWrittenByPythonWithALongCommentLoads)
{
    const std::string reader = HM_SOURCE_DIR "/tests/huemill/hmp_reader.py";
    const QString name = file("python.hmp");
    int rc = 0;
    // The last argument sets the comment length that the checks below expect: 300 'c' characters.
    run("/usr/bin/python3 '" + reader + "' write " + quoted(name) + " 300", rc);
    ASSERT_EQ(rc, 0);
    HuemillMainWindow& w = open();
    w.loadProject(name);
    const Palette16 p = w.currentPalette();
    ASSERT_EQ(p.colors.size(), 3u);
    // Entry 1 is green, with the 8-bit value 255 stored as 255 * 256 = 65280.
    EXPECT_EQ(p.colors[1], RGBAColor<unsigned int>(0, 65280, 0, 65535));
    EXPECT_EQ(p.getHint(Palette16::HINT_COMMENT), std::string(300, 'c'));
    EXPECT_EQ(p.getHint(Palette16::HINT_NAME), "Python");
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(0, 1), 2);
    EXPECT_EQ(w.getSelection(), (std::set<int> {0, 2}));
    EXPECT_TRUE(w.getPaletteView()->isFixedSize());
    EXPECT_EQ(
        w.getPaletteView()->getFillColor(), RGBAColor<unsigned int>(0x1000, 0x2000, 0x3000, 65535));
    EXPECT_EQ(w.getProjectFileName(), name);
}

// A project keeps the palette's file name but not its format: Save palette,
// and Save in the question on closing, write the palette in the format the
// name gives, and the project file stays as it was.
TEST_F(ProjectCommandsTest, SavePaletteAfterOpeningAProjectWritesTheFormatOfItsName)
{
    // 8-bit triples built by palette8. They are set in GIMP format under a .gpl name, then saved
    // into the project with no dialog.
    Palette16 palette = hmtest::palette8({{255, 0, 0}, {0, 128, 255}, {7, 8, 9}});
    palette.setHint(Palette16::HINT_NAME, "Small");
    const QString project = file("doc.hmp");
    {
        HuemillMainWindow& w = open();
        w.setPalette(palette, PF_GIMP, file("small.gpl"), true, true, false);
        ASSERT_TRUE(w.saveProjectFile(project));
    }
    // Kept to show that saving the palette later leaves the project file untouched.
    const std::string projectBytes = hmtest::readFile(QFile::encodeName(project).toStdString());
    const std::string paletteFile = QFile::encodeName(file("small.gpl")).toStdString();

    HuemillMainWindow& w = open();
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::openFile(project));
        w.openProject();
        EXPECT_TRUE(prompts.prompts.size() == 1u);
    }
    ASSERT_EQ(w.getPaletteFileName(), file("small.gpl"));
    // The project keeps the file name but not the format, so the format reads back as 0 while the
    // palette stays marked modified.
    ASSERT_EQ(w.getPaletteFormat(), 0);
    ASSERT_TRUE(w.isPaletteModified());
    {
        ScriptedPrompts prompts;
        // No answer is queued and none is recorded, so the format is taken from the .gpl name and
        // becomes PF_GIMP.
        EXPECT_TRUE(w.savePalette());
        EXPECT_EQ(prompts.prompts.size(), 0u);
    }
    EXPECT_EQ(w.getPaletteFormat(), PF_GIMP);
    EXPECT_EQ(PaletteIO::importPalette(paletteFile, PF_GIMP).colors, palette.colors);
    EXPECT_EQ(hmtest::readFile(paletteFile).rfind("GIMP Palette\n", 0), 0u);

    // Opened again, and closed with Save in the question.
    ASSERT_TRUE(std::remove(paletteFile.c_str()) == 0);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::openFile(project));
        w.openProject();
        // The project has no image, so the palette question is the only one asked on closing. It
        // is the second prompt recorded, after the file dialog.
        prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Save));
        EXPECT_TRUE(w.close());
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[1].text,
            "The palette has been modified.\nDo you want to save your changes?");
    }
    EXPECT_EQ(PaletteIO::importPalette(paletteFile, PF_GIMP).colors, palette.colors);
    // The project file must be unchanged, byte for byte.
    EXPECT_EQ(hmtest::readFile(QFile::encodeName(project).toStdString()), projectBytes);
}

// Save, new project, open: as a user does it, with a large document and a
// folder whose name is not ASCII.
void roundTrip(HuemillMainWindow& w, const QString& folder, const std::function<void()>& check)
{
    // The name is UTF-8 with non-ASCII characters, given as escaped bytes.
    const QString name = folder + QString::fromUtf8("/Gr\xC3\xBC\xC3\x9F\x65 \xE2\x98\x85.hmp");
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(name));
        ASSERT_TRUE(w.saveProjectAs());
    }
    const std::string first = zcat(name);
    {
        ScriptedPrompts prompts;
        // One Discard for each question newProject will ask: the image when it is modified, and
        // the palette when it is modified and the image is not RGB. The second test reads
        // getImage(), so w must hold an image.
        if (w.isImageModified())
            prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
        if (w.isPaletteModified() && w.getImage()->getMode() != HMImage::MODE_RGB)
            prompts.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
        ASSERT_TRUE(w.newProject());
    }
    EXPECT_EQ(w.getImage(), nullptr);
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::openFile(name));
        w.openProject();
    }
    check();
    EXPECT_EQ(w.getPaletteFormat(), 0);
    // A loaded image counts as modified, so the second save differs from the first in exactly that
    // flag.
    EXPECT_TRUE(w.isImageModified());
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_EQ(w.getProjectFileName(), name);

    // Saving again gives the same stream but for the image-modified byte.
    const QString again = folder + "/again.hmp";
    ASSERT_TRUE(w.saveProjectFile(again));
    const std::string second = zcat(again);
    ASSERT_EQ(second.size(), first.size());
    size_t differences = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differences += first[i] != second[i];
    // The flag is the byte just before the last "selection" field. It must now be 1, and it is the
    // only byte allowed to differ.
    const size_t flagAt = first.rfind(str("selection")) - 1;
    EXPECT_EQ(second[flagAt], 1);
    EXPECT_LE(differences, 1u);
}

TEST_F(ProjectCommandsTest, ALargeContinuousDocumentRoundTripsAsAUserMakesIt)
{
    HuemillMainWindow& w = openWithDatabase();
    // 18 steps from -1 end on index 17.
    for (int i = 0; i < 18; ++i)
        w.paletteNextDB(); // index 17
    const Palette16 palette = namedPalette(1024);
    // Large enough for the pixels to pass many buffers of the streams, light
    // enough to save and open twice well within the bound on a busy machine.
    HMImage* image = continuousImage(1600, 1200, palette);
    // The pixels are copied before setImage so that the read-back is compared with the data as it
    // was made.
    const std::vector<float> pixels(
        image->getContinuousData(), image->getContinuousData() + 1600 * 1200);
    w.setImage(image, file("field.npy"), false, false);
    w.setPalette(palette, 0, file("glow.gpl"), false, true, false);
    // The selection includes the last index, 1023, and fixed size is on, so both edges come back
    // from the file.
    w.setSettings({0, 7, 1023}, true, w.getMaximumPaletteSize(), false);
    const_cast<PaletteView*>(w.getPaletteView())
        ->setFillColor(RGBAColor<unsigned int>(0x1200, 0xAB00, 0xFF00, 65535));
    ASSERT_EQ(w.getPaletteDBIndex(), 17);
    // A folder whose name is not ASCII, so every path in the round trip carries non-ASCII bytes.
    const QString folder = home_.filePath(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    QDir().mkpath(folder);

    roundTrip(w, folder, [&] {
        const HMImage* back = w.getImage();
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->getMode(), HMImage::MODE_CONTINUOUS);
        EXPECT_TRUE(back->getInterpolate());
        EXPECT_EQ(std::memcmp(back->getContinuousData(), pixels.data(), pixels.size() * 4), 0);
        const Palette16 p = w.currentPalette();
        EXPECT_EQ(p.colors, palette.colors);
        EXPECT_EQ(p.getHint(Palette16::HINT_NAME), palette.getHint(Palette16::HINT_NAME));
        EXPECT_EQ(p.getHint(Palette16::HINT_COMMENT), palette.getHint(Palette16::HINT_COMMENT));
        EXPECT_EQ(p.getHint(Palette16::HINT_FILE), palette.getHint(Palette16::HINT_FILE));
        EXPECT_FALSE(p.hasHint(Palette16::HINT_FILE_EXT));
        EXPECT_EQ(w.getSelection(), (std::set<int> {0, 7, 1023}));
        EXPECT_TRUE(w.isFixPaletteSize());
        EXPECT_EQ(w.getPaletteView()->getFillColor(),
            RGBAColor<unsigned int>(0x1200, 0xAB00, 0xFF00, 65535));
        EXPECT_EQ(w.getPaletteDBIndex(), 17);
        EXPECT_EQ(w.getImageFileName(), file("field.npy"));
        EXPECT_EQ(w.getPaletteFileName(), file("glow.gpl"));
    });
}

TEST_F(ProjectCommandsTest, A12MegapixelRGBDocumentRoundTrips)
{
    HuemillMainWindow& w = open();
    HMImage* image = randomRgbImage(4000, 3000);
    // A deep copy of the shown pixels, taken before the image is handed to the window.
    const QImage shown = image->getQImage()->copy();
    w.setImage(image, file("photo.png"), false, false);
    roundTrip(w, home_.path(), [&] {
        ASSERT_NE(w.getImage(), nullptr);
        EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
        EXPECT_TRUE(*w.getImage()->getQImage() == shown);
        EXPECT_TRUE(w.currentPalette().colors.empty());
    });
}

// Files to refuse, each with the box it must give.
struct Hostile {
    // Shown by SCOPED_TRACE when a case fails.
    std::string name;
    std::string bytes; // compressed with gzip before use unless raw
    // True for bytes that are already a file, such as damaged gzip data, which are written as
    // given.
    bool raw;
    // The second line of the expected failure box.
    QString reason;
};

// Every case here must be refused by both the window and the reader on its own, so the list is
// shared with the child-process test.
std::vector<Hostile> hostileProjects()
{
    const QString damaged = "The file is damaged or incomplete.";
    ProjectDocument doc;
    doc.palette = namedPalette(8);
    const std::string good = streamOf(doc);
    // A minimal valid stream that stops at the image field; the cases append their own mode byte,
    // width and height after it.
    const std::string head = str("Huemill") + str("2.0.0") + str("settings") + intBytes(0)
        + intBytes(-1) + str("palette") + intBytes(0) + str("") + str("") + str("") + str("")
        + std::string(2, 0) + intBytes(0) + str("image");
    // What follows the entries of a palette without hints in a document
    // without image and selection.
    const std::string tail = str("") + str("") + str("") + str("") + std::string(2, 0) + intBytes(0)
        + str("image") + std::string(1, 0) + str("selection") + intBytes(0);
    // The good document (8 entries) with the selection given.
    const auto selectionOf8 = [&](const std::vector<int32_t>& selection) {
        // Keeps the good 8-entry stream up to its selection field, then appends a new count and
        // the given indices.
        std::string bytes = good.substr(0, good.find(str("selection"))) + str("selection")
            + intBytes(static_cast<int32_t>(selection.size()));
        for (int32_t index : selection)
            bytes += intBytes(index);
        return bytes;
    };
    // 100000 x 100000 asks for 10^10 pixels; 2^31-1 counts have little or no data behind them.
    // 65,537 is one more than the 65,536 entries the largest-palette test round trips. The
    // duplicate 7 and index 8 break the rules of an 8-entry selection.
    std::vector<Hostile> cases = {
        {"width -1", head + "\x01" + intBytes(-1) + intBytes(1) + std::string(1, 0), false,
            damaged},
        {"100000 x 100000", head + "\x01" + intBytes(100000) + intBytes(100000) + std::string(1, 0),
            false, damaged},
        {"mode 5", head + "\x05" + intBytes(1) + intBytes(1) + std::string(1, 0), false, damaged},
        {"n 2^31-1",
            good.substr(0, good.find(str("palette")) + 8) + intBytes(0x7FFFFFFF) + intBytes(5),
            false, damaged},
        {"m 2^31-1", head + std::string(1, 0) + str("selection") + intBytes(0x7FFFFFFF), false,
            damaged},
        {"negative index", head + std::string(1, 0) + str("selection") + intBytes(1) + intBytes(-5),
            false, damaged},
        {"2 MiB string", str("Huemill") + std::string(2 << 20, 's'), false, damaged},
        // Counts that the data backs in full: 62 KB of gzip for 4,000,000
        // entries, above the largest palette the window allows.
        {"4,000,000 zero entries",
            good.substr(0, good.find(str("palette")) + 8) + intBytes(4000000)
                + std::string(size_t(16) * 4000000, 0) + tail,
            false, damaged},
        {"65,537 zero entries",
            good.substr(0, good.find(str("palette")) + 8) + intBytes(65537)
                + std::string(size_t(16) * 65537, 0) + tail,
            false, damaged},
        {"9 selected of 8 entries", selectionOf8({0, 1, 2, 3, 4, 5, 6, 7, 7}), false, damaged},
        {"index 8 of 8 entries", selectionOf8({0, 8}), false, damaged},
        {"300-byte string without zero", str("Huemill") + std::string(300, 's'), false, damaged},
        {"not the format", str("Photoshop") + good, false,
            "The file does not match the format.\nExpected 'Huemill'."},
        {"not a palette", good.substr(0, good.find(str("palette"))) + str("palettes"), false,
            "The file does not match the format.\nExpected 'palette'."},
    };
    return cases;
}

TEST_F(ProjectCommandsTest, HostileProjectsGiveTheFailureBoxAndChangeNothing)
{
    HuemillMainWindow& w = open();
    makeDocument(w);
    const Snapshot before = snapshot();
    std::vector<Hostile> cases = hostileProjects();

    // A complete gzip file, cut at sampled offsets, and with a damaged
    // deflate block or check sum.
    ProjectDocument doc;
    // 300 entries make a gzip file long enough to cut at several points inside its deflate data.
    doc.palette = namedPalette(300);
    writeGzip(file("whole.hmp"), streamOf(doc));
    const std::string whole = hmtest::readFile(QFile::encodeName(file("whole.hmp")).toStdString());
    // Cut at 0 gives an empty file, and 5 falls inside the gzip header. whole.size() - 9 loses the
    // last data byte and the whole 8-byte trailer, and - 1 loses only the last trailer byte.
    for (size_t cut :
        {size_t(0), size_t(5), size_t(20), whole.size() / 2, whole.size() - 9, whole.size() - 1})
        cases.push_back({"gzip cut at " + std::to_string(cut), whole.substr(0, cut), true,
            "The file is damaged or incomplete."});
    std::string flipped = whole;
    // XOR with 0x55 in the middle damages the deflate data itself.
    flipped[whole.size() / 2] ^= 0x55;
    cases.push_back({"corrupt deflate data", flipped, true, "The file is damaged or incomplete."});
    std::string badSum = whole;
    // The gzip trailer ends with a 4-byte CRC-32 and a 4-byte size, so size - 6 lies in the CRC.
    // The data still inflates, but the check fails.
    badSum[whole.size() - 6] ^= 0x01;
    cases.push_back({"wrong check sum", badSum, true, "The file is damaged or incomplete."});

    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = file("hostile.hmp");
        // Raw cases are written as given; the others are compressed first.
        if (c.raw)
            ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(name).toStdString(), c.bytes));
        else
            writeGzip(name, c.bytes);
        ScriptedPrompts prompts;
        // One OK answer for the critical box; each case must raise exactly one.
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        w.loadProject(name);
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].title, QGuiApplication::applicationDisplayName());
        EXPECT_EQ(prompts.prompts[0].text, "Cannot load project " + name + ".\n" + c.reason);
        // The full snapshot is checked after every case, so a case that changed something cannot
        // hide behind a later one.
        expectUnchanged(before);
    }

    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    // A file that does not exist gives its own reason, with the document still untouched.
    w.loadProject(file("missing.hmp"));
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text,
        "Cannot load project " + file("missing.hmp") + ".\nThe file could not be opened.");
    expectUnchanged(before);
}

TEST_F(ProjectCommandsTest, AFolderNamedLikeMarkupIsShownAsItIsInTheFailureBox)
{
    HuemillMainWindow& w = open();
    makeDocument(w);
    const Snapshot before = snapshot();
    // A box that took the path for markup would load this picture (or, with
    // /dev/zero in its place, read without end).
    const QString picture = file("big.png");
    // The picture is 2400 pixels on each side, so a box smaller than that in both directions shows
    // that the picture was not loaded through the path.
    QImage big(2400, 2400, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(picture));
    // The folder named "<img src=...>" does not exist, so opening fails and the box must show the
    // path as plain text.
    const QString name = file("<img src=" + picture + ">/a.hmp");
    const QString expected = "Cannot load project " + name + ".\nThe file could not be opened.";

    // Qt's own box this time, not the fixture's script.
    struct RealBoxes {
        Prompts* script;
        ~RealBoxes() { Prompts::setCurrent(script); }
    } realBoxes {&Prompts::current()};
    // With no current Prompts, the window shows a real QMessageBox, which the responder below
    // inspects and closes.
    Prompts::setCurrent(nullptr);
    hmtest::ModalResponder<QMessageBox> answer([&expected](QMessageBox* box) {
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), expected);
        EXPECT_LT(box->sizeHint().width(), 2400);
        EXPECT_LT(box->sizeHint().height(), 2400);
        box->button(QMessageBox::Ok)->click();
    });
    // The load fails, and the responder must have seen the box.
    EXPECT_FALSE(w.loadProject(name));
    EXPECT_TRUE(answer.answered());
    expectUnchanged(before);
}

TEST_F(ProjectCommandsTest, AnUncompressedStreamLoadsAndADatabaseIndexOutsideBecomesNone)
{
    HuemillMainWindow& w = openWithDatabase();
    ProjectDocument doc;
    doc.palette = namedPalette(5);
    // Index 20 is one past the last palette. The stream is also written without gzip, which must
    // load as well.
    doc.paletteDBIndex = 20; // the database has 20 palettes
    const QString name = file("plain.hmp");
    ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(name).toStdString(), streamOf(doc)));
    w.loadProject(name);
    EXPECT_EQ(w.currentPalette().colors.size(), 5u);
    EXPECT_EQ(w.getPaletteDBIndex(), -1);
    doc.paletteDBIndex = 19;
    writeGzip(name, streamOf(doc));
    w.loadProject(name);
    // 19 is the last valid index and is kept as it is.
    EXPECT_EQ(w.getPaletteDBIndex(), 19);
}

TEST_F(ProjectCommandsTest, AFailedSaveKeepsThePreviousFileTheNameAndTheFolder)
{
    HuemillMainWindow& w = open();
    const QString name = file("kept.hmp");
    const std::string previous = "a previous project, byte for byte";
    ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(name).toStdString(), previous));
    // 300 x 300 random opaque pixels are 360,000 bytes of nearly incompressible data, far beyond
    // the 4096-byte limit set below.
    w.setImage(randomRgbImage(300, 300), QString(), true, false); // incompressible
    {
        FileSizeLimit limit(4096);
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::saveFile(name));
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        EXPECT_FALSE(w.saveProjectAs());
        ASSERT_EQ(prompts.prompts.size(), 2u);
        EXPECT_EQ(prompts.prompts[1].title, "Could not save");
        EXPECT_EQ(prompts.prompts[1].text, "Unable to save project " + name + ".");
    }
    // The old bytes are intact, no name or folder is stored, and only one file matches *kept*, so
    // nothing was left beside it.
    EXPECT_EQ(hmtest::readFile(QFile::encodeName(name).toStdString()), previous);
    EXPECT_TRUE(w.getProjectFileName().isEmpty());
    EXPECT_FALSE(QSettings().contains("default_project_dir"));
    EXPECT_EQ(QDir(home_.path()).entryList({"*kept*"}, QDir::Files | QDir::Hidden).size(), 1);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// In a child whose address space is limited to 512 MB, every hostile file is
// refused and a real 12 MP project still reads.
TEST_F(ProjectCommandsTest, AChildWith512MBOfAddressSpaceReadsEveryHostileFile)
{
    // Each hostile stream is gzip-compressed into its own file, h0, h1 and so on.
    std::vector<std::string> names;
    for (const Hostile& c : hostileProjects()) {
        const QString name = file(QString::fromStdString("h" + std::to_string(names.size())));
        writeGzip(name, c.bytes);
        names.push_back(QFile::encodeName(name).toStdString());
    }
    // A valid 12 MP project, 48,000,000 bytes of pixels, which must still read under the limit.
    const std::unique_ptr<HMImage> big(randomRgbImage(4000, 3000));
    ProjectDocument doc;
    doc.image = big.get();
    const QString bigName = file("big.hmp");
    writeGzip(bigName, streamOf(doc));
    // The 12 MP file cut at sampled offsets.
    const std::string bigBytes = hmtest::readFile(QFile::encodeName(bigName).toStdString());
    // A step of size / 7 + 1, starting at 0, gives about eight truncated copies, the first of them
    // empty.
    for (size_t cut = 0; cut < bigBytes.size(); cut += bigBytes.size() / 7 + 1) {
        const std::string name
            = QFile::encodeName(file("cut" + QString::number(cut))).toStdString();
        ASSERT_TRUE(hmtest::writeFile(name, bigBytes.substr(0, cut)));
        names.push_back(name);
    }

    // Forked so that the address-space limit applies only to the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limits are both 512 MB, so the child cannot raise them again.
        rlimit limit {size_t(512) << 20, size_t(512) << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        int refused = 0;
        for (const std::string& name : names) {
            // The format reader is used directly, with no window involved.
            igzstream in(name.c_str());
            try {
                ProjectFile::read(in);
                // A read that returns normally counts as refused only if the stream is bad after
                // peeking to its end, which a truncated gzip file should cause.
                in.peek();
                in.close();
                if (in.bad())
                    ++refused;
            } catch (const ProjectFile::DamagedError&) {
                ++refused;
            } catch (const ProjectFile::FormatError&) {
                ++refused;
            } catch (...) {
                // Exit codes tell the parent what failed: 3 for an unexpected exception, 2 for a
                // hostile file accepted, 4 for a wrong big image, 5 for the big file throwing.
                // _exit skips atexit handlers and static destructors in the forked copy.
                _exit(3);
            }
        }
        if (refused != int(names.size()))
            _exit(2);
        igzstream in(QFile::encodeName(bigName).constData());
        try {
            const ProjectFile::Loaded loaded = ProjectFile::read(in);
            _exit(loaded.document.image && loaded.document.image->getWidth() == 4000 ? 0 : 4);
        } catch (...) {
            _exit(5);
        }
    }
    int status = 0;
    // The parent needs a normal exit with status 0.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// A 65,536-entry palette whose entries carry 18-character names: the names
// make a comment of 1.2 MB, which the program saves and so must open again;
// saving it again gives the same bytes.
TEST_F(ProjectCommandsTest, TheLargestPaletteWithNamedEntriesSavesOpensAndSavesTheSame)
{
    HuemillMainWindow& w = open();
    Palette16 palette;
    std::string comment;
    // Each name has 19 characters: a blank, "entry-" and 11 digits. 65536 * 19 = 1,245,184 bytes,
    // above 1 MiB (1,048,576). name[20] holds the 19 characters plus the terminating zero.
    for (int i = 0; i < 65536; ++i) {
        palette.addColor(unsigned(i), unsigned(65535 - i), unsigned(i * 7 % 65536), 65535);
        char name[20];
        std::snprintf(name, sizeof name, " entry-%011d", i); // 18 characters after the blank
        comment += name;
    }
    ASSERT_GT(comment.size(), size_t(1) << 20);
    palette.setHint(Palette16::HINT_COMMENT, comment);
    w.setPalette(palette, 0, file("big.map"), false, false, false);
    w.setSettings({0, 65535}, false, w.getMaximumPaletteSize(), false);
    const QString first = file("named.hmp");
    // No answers are queued.
    ScriptedPrompts prompts; // any box fails the test
    ASSERT_TRUE(w.saveProjectFile(first));
    ASSERT_TRUE(w.newProject());
    // A new project returns to the default 256 entries, so the load below must restore all 65,536.
    ASSERT_EQ(w.currentPalette().colors.size(), 256u);
    EXPECT_TRUE(w.loadProject(first));
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_EQ(w.currentPalette().colors, palette.colors);
    EXPECT_EQ(w.currentPalette().getHint(Palette16::HINT_COMMENT), comment);
    EXPECT_EQ(w.getSelection(), (std::set<int> {0, 65535}));
    const QString second = file("again.hmp");
    ASSERT_TRUE(w.saveProjectFile(second));
    // The second save must give the same uncompressed stream as the first.
    EXPECT_EQ(zcat(second), zcat(first));
}

// A text the reader would refuse is not written: the save fails with its box
// and the previous file stays as it was, with no temporary file beside it.
TEST_F(ProjectCommandsTest, ATextBeyondTheReadersLimitIsRefusedAndThePreviousFileKept)
{
    HuemillMainWindow& w = open();
    Palette16 palette = namedPalette(3);
    // One byte beyond the reader's limit, so a file with this comment could not be read back.
    palette.setHint(Palette16::HINT_COMMENT, std::string(ProjectFile::maxStringBytes + 1, 'c'));
    w.setPalette(palette, 0, QString(), true, false, true);
    const QString name = file("kept.hmp");
    const std::string previous = "a previous project, byte for byte";
    ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(name).toStdString(), previous));
    ScriptedPrompts prompts;
    prompts.answer(ScriptedPrompts::saveFile(name));
    prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    EXPECT_FALSE(w.saveProjectAs());
    ASSERT_EQ(prompts.prompts.size(), 2u);
    EXPECT_EQ(prompts.prompts[1].title, "Could not save");
    EXPECT_EQ(prompts.prompts[1].text, "Unable to save project " + name + ".");
    EXPECT_EQ(hmtest::readFile(QFile::encodeName(name).toStdString()), previous);
    // Only the previous file is in the folder, with nothing temporary left beside it.
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"kept.hmp"});
    EXPECT_TRUE(w.getProjectFileName().isEmpty());
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Memory that runs out while a project read in full is applied (here the
// undo record's copy of the current 64 MB image) gives the damaged-file box;
// the document and the history stay, and the same file loads once there is
// room.
TEST_F(ProjectCommandsTest, MemoryRunningOutWhileApplyingLeavesTheDocumentAndTheHistory)
{
    HuemillMainWindow& w = open();
    makeDocument(w);
    // 4096 * 4096 floats are 67,108,864 bytes (64 MB), which cannot be copied within the 32 MB of
    // headroom set below.
    w.setImage(continuousImage(4096, 4096, namedPalette(4)), file("field.npy"), true, false);
    w.setSettings({1}, false, w.getMaximumPaletteSize(), false);
    const Snapshot before = snapshot();
    // The history must be non-empty so that keeping it can be checked.
    ASSERT_GT(before.undoCount, 0);
    ProjectDocument doc;
    doc.palette = namedPalette(6);
    const QString name = file("small.hmp");
    writeGzip(name, streamOf(doc));

    bool loaded = true;
    {
        ScriptedPrompts prompts;
        prompts.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
        rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_AS, &previous), 0);
        long pages = 0;
        // The first field of /proc/self/statm is the process's total size in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // Room for 32 MB more than the process holds now: the file reads,
        // the copy of the 64 MB image does not fit.
        rlimit limit = previous;
        // Only the soft limit is lowered; the hard limit stays as it was, so the soft limit can be
        // raised back afterwards.
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(32) << 20);
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
        try {
            loaded = w.loadProject(name);
        } catch (...) {
            ::setrlimit(RLIMIT_AS, &previous);
            // The limit is restored first because FAIL returns from the test.
            FAIL() << "an exception left loadProject";
        }
        ::setrlimit(RLIMIT_AS, &previous);
        // The checks run after the limit is lifted again.
        ASSERT_EQ(prompts.prompts.size(), 1u);
        EXPECT_EQ(prompts.prompts[0].text,
            "Cannot load project " + name + ".\nThe file is damaged or incomplete.");
    }
    EXPECT_FALSE(loaded);
    expectUnchanged(before);
    EXPECT_TRUE(w.isPaletteModified());
    // The undo position is where it was before the failed load.
    EXPECT_EQ(w.getUndoSystem().getPosition(), before.undoCount);

    // With the limit lifted, the same file loads: the image goes, six entries arrive, and the
    // history is cleared.
    EXPECT_TRUE(w.loadProject(name));
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.currentPalette().colors.size(), 6u);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}
#endif

} // namespace
