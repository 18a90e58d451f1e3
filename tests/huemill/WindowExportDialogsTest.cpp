// The palette text encoder and render dialogs through the real window: a
// text export, the clipboard format that Copy then writes, and an image
// export read back by another program's decoder (Pillow).
#include <QAction>
#include <QByteArray>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>

#include <cstring>
#include <string>

#include "MainWindowFixture.h"
#include "huemill/dialogs/PaletteRenderDialog.h"
#include "huemill/dialogs/PaletteTextEncoderDialog.h"
#include "support/Commands.h"
#include "support/Files.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

namespace {

using hmtest::barCombo;

using hmtest::run;

using hmtest::ModalResponder;
using hmtest::ScriptedPrompts;

// Two full-intensity entries, red then blue, which the text and clipboard cases expect written as
// #ff0000 and #0000ff.
Palette16 redBlue()
{
    return hmtest::paletteOf({hmtest::rgb8(255, 0, 0), hmtest::rgb8(0, 0, 255)});
}

// Chooses the bar entry named `preset`.
void choose(QWidget* dialog, const QString& preset)
{
    QComboBox* presets = barCombo(dialog);
    // findText gives -1 when no entry has that name, which clears the choice, so the assertion
    // below fails instead of the test going on with whatever preset was current.
    presets->setCurrentIndex(presets->findText(preset));
    ASSERT_EQ(presets->currentText(), preset);
}

// The file as Pillow decodes it: RGBA pixels in an ARGB32 image; null when
// Python or Pillow is missing or the file does not decode.
QImage readWithPillow(const QString& fileName)
{
    // The first printed line holds the decoded format, mode, width and height; the second holds
    // every RGBA byte as hex; a file that fails to open or load raises, so python3 exits nonzero.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "im.load()\n"
                               "rgba = im.convert('RGBA')\n"
                               "print(im.format, im.mode, rgba.width, rgba.height)\n"
                               "print(rgba.tobytes().hex())\n";
    // The script sits beside the image, under the fixture's home, and is removed once it has run.
    const QString scriptFile = fileName + QStringLiteral(".py");
    hmtest::writeFile(QFile::encodeName(scriptFile).toStdString(), script);
    int rc = 0;
    // stderr is merged into the captured output, so a Python traceback shows in the failure
    // message.
    const std::string out = run("/usr/bin/python3 '" + QFile::encodeName(scriptFile).toStdString()
            + "' '" + QFile::encodeName(fileName).toStdString() + "' 2>&1",
        rc);
    QFile::remove(scriptFile);
    if (rc != 0) {
        ADD_FAILURE() << "Pillow could not read " << fileName.toStdString() << ": " << out;
        return QImage();
    }
    const QList<QByteArray> lines = QByteArray::fromStdString(out).split('\n');
    // Fields are format, mode, width, height; value() yields empty arrays for missing lines or
    // fields, so sizes become zero and the check below reports them.
    const QList<QByteArray> head = lines.value(0).split(' ');
    EXPECT_EQ(head.value(0), "PNG");
    const int width = head.value(2).toInt();
    const int height = head.value(3).toInt();
    const QByteArray bytes = QByteArray::fromHex(lines.value(1));
    // A 324x324 image needs 324*324*4 = 419904 bytes; any other count means the output was not
    // what the script prints.
    if (width <= 0 || height <= 0 || bytes.size() != width * height * 4) {
        ADD_FAILURE() << "unexpected output of Pillow: " << out.substr(0, 200);
        return QImage();
    }
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + y * width * 4, size_t(width) * 4);
    // The test converts its preview to ARGB32 too, so the two images compare pixel for pixel.
    return image.convertToFormat(QImage::Format_ARGB32);
}

class WindowExportDialogsTest : public MainWindowFixture {
protected:
    // History is cleared after loading, so the later undo counts of zero show that the export
    // itself added no undo step.
    HuemillMainWindow& showing(const Palette16& palette)
    {
        HuemillMainWindow& w = open();
        w.setPalette(palette, 0, QString(), false, false, false);
        w.clearHistory();
        return w;
    }
    // Paths under the fixture's home_ folder.
    QString file(const QString& name) const { return home_.filePath(name); }
};

TEST_F(WindowExportDialogsTest, TextExportWithHexTextWritesOneLinePerEntry)
{
    showing(redBlue());
    QString preview;
    // Queued before the action fires, so the save prompt that the export raises finds its answer
    // waiting.
    prompts_.answer(ScriptedPrompts::saveFile(file("pal.txt"), "Text files (*.txt)"));
    ModalResponder<PaletteTextEncoderDialog> encode([&](PaletteTextEncoderDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Export palette as text");
        choose(d, "hex text");
        // Read while the dialog is open; both the preview and the file end without a trailing
        // newline.
        preview = d->preview->toPlainText();
        d->accept();
    });
    action("Export palette as text...")->trigger();
    ASSERT_TRUE(encode.answered());
    EXPECT_EQ(preview, "#ff0000\n#0000ff");
    EXPECT_EQ(
        hmtest::readFile(QFile::encodeName(file("pal.txt")).toStdString()), "#ff0000\n#0000ff");
    EXPECT_EQ(window_->getUndoSystem().count(), 0);
}

TEST_F(WindowExportDialogsTest, CopyWithNothingSelectedWritesTheWholePaletteInTheChosenFormat)
{
    HuemillMainWindow& w = showing(redBlue());
    ModalResponder<PaletteTextEncoderDialog> format([&](PaletteTextEncoderDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edit palette clipboard representation");
        // The clipboard-format dialog keeps its encoding group hidden.
        EXPECT_FALSE(d->encodingGroup->isVisibleTo(d));
        choose(d, "css #1");
        d->accept();
    });
    action("Palette clipboard format...")->trigger();
    ASSERT_TRUE(format.answered());

    // With no selection Copy covers the whole palette, as the two css rules below show.
    ASSERT_TRUE(w.getPaletteView()->getSelection().empty());
    QGuiApplication::clipboard()->clear();
    QAction* copy = action("&Copy");
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    // Each entry becomes one rule named pal plus its index, and each rule ends in a newline.
    const QString expected = ".pal0 { background-color: #ff0000; }\n"
                             ".pal1 { background-color: #0000ff; }\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), expected);
    // Copying leaves the palette and the history as they were.
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, redBlue().colors);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

TEST_F(WindowExportDialogsTest, ImageExportWithPresetFiveWritesThePreviewAsAPng)
{
    const Palette16 palette = hmtest::distinctEntries(256);
    showing(palette);
    QImage preview;
    prompts_.answer(ScriptedPrompts::saveFile(file("pal.png"), "PNG files (*.png)"));
    ModalResponder<PaletteRenderDialog> render([&](PaletteRenderDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Export palette as image");
        // The preset is picked by index, and the name check that follows catches a reordered list.
        barCombo(d)->setCurrentIndex(5);
        EXPECT_EQ(barCombo(d)->currentText(), "square big (16x16) with offset");
        preview = d->getImage().convertToFormat(QImage::Format_ARGB32);
        d->accept();
    });
    action("Export palette as image...")->trigger();
    ASSERT_TRUE(render.answered());
    // The size is consistent with 16 cells a row of 16 px each plus a 4 px gap: 4 + 16 * (16 + 4)
    // = 324.
    ASSERT_EQ(preview.size(), QSize(324, 324));

    const QImage written = readWithPillow(file("pal.png"));
    ASSERT_EQ(written.size(), QSize(324, 324));
    EXPECT_EQ(written, preview);
    // Spot checks that the comparison is of a drawn palette.
    const auto entry = [&](int i) {
        const auto& c = palette.colors[size_t(i)];
        // The shift keeps the top 8 bits of each channel, the value drawn into the image.
        return qRgba(int(c.r >> 8), int(c.g >> 8), int(c.b >> 8), 255);
    };
    // The corner is border, opaque white.
    EXPECT_EQ(written.pixel(0, 0), 0xFFFFFFFFu);
    // Entry 0 spans x 4 to 19 and entry 1 starts at x 24, so x 20 falls in the white gap between
    // them.
    EXPECT_EQ(written.pixel(4, 4), entry(0));
    EXPECT_EQ(written.pixel(24, 4), entry(1));
    EXPECT_EQ(written.pixel(20, 4), 0xFFFFFFFFu);
}

} // namespace
