// The palette text encoder offscreen: its nine presets previewed on small
// palettes, its settings text and the preview's entry limit. The settings
// store is cleared for each test.
#include "huemill/dialogs/PaletteTextEncoderDialog.h"

#include "support/PaletteBuilders.h"
#include "support/SettingsBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using hmtest::rgb8;

const Palette16 RED_BLUE = hmtest::paletteOf({rgb8(255, 0, 0), rgb8(0, 0, 255)});
const Palette16 RED = hmtest::paletteOf({rgb8(255, 0, 0)});

class PaletteTextEncoderDialogTest : public ::testing::Test {
protected:
    // The store is cleared before and after each test, so a preset choice remembered by one test
    // never reaches the next.
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
    static void clearStore() { hmtest::forgetLastSettings({"palette_textencode"}); }
    static QComboBox* presets(PaletteTextEncoderDialog& d) { return hmtest::barCombo(d); }
    // The preview of a preset chosen by its name in the bar.
    static QString previewOf(const Palette16& palette, const QString& preset)
    {
        // The final true builds the dialog with its encoding group. findText gives -1 for an
        // unknown name, and index 0 is the blank modified slot, hence the check for an index above
        // 0.
        PaletteTextEncoderDialog d(nullptr, "Export palette as text", nullptr, palette, true);
        const int index = presets(d)->findText(preset);
        EXPECT_GT(index, 0) << preset.toStdString();
        presets(d)->setCurrentIndex(index);
        return d.preview->toPlainText();
    }
};

TEST_F(PaletteTextEncoderDialogTest, PresetsPreviewExactly)
{
    struct Case {
        const Palette16& palette;
        const char* preset;
        const char* text;
    };
    // An empty palette leaves only the header and the bottom, with no entry or divider between
    // them.
    const Palette16 empty;
    const Case cases[] = {
        {RED_BLUE, "JavaScript #1", "var palette = [\"#ff0000\", \"#0000ff\"];"},
        {RED_BLUE, "JavaScript #2", "var palette = [[255, 0, 0], [0, 0, 255]];"},
        {RED_BLUE, "hex text", "#ff0000\n#0000ff"},
        {RED_BLUE, "hext text compact", "ff00000000ff"},
        {RED_BLUE, "css #1",
            ".pal0 { background-color: #ff0000; }\n.pal1 { background-color: #0000ff; }\n"},
        {RED, "css #2", ".pal0 { background-color: rgb(255, 0, 0); }\n"},
        {RED, "html table",
            "<table>\n   <tr width=\"1\"><td style=\"background-color:#ff0000\"></td></tr>\n"
            "</table>"},
        {empty, "html table", "<table>\n</table>"},
        {RED_BLUE, "json #1", "[\n   \"#ff0000\",\n   \"#0000ff\"]\n"},
        {RED_BLUE, "json #2", "[\n   [255, 0, 0],\n   [0, 0, 255]]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewOf(c.palette, c.preset).toStdString(), c.text) << c.preset;
}

TEST_F(PaletteTextEncoderDialogTest, FirstOpeningShowsHtmlTableAndTheNinePresetNames)
{
    PaletteTextEncoderDialog d(nullptr, "Export palette as text", nullptr, RED, true);
    EXPECT_EQ(d.windowTitle(), "Export palette as text");
    QStringList names;
    for (int i = 0; i < presets(d)->count(); ++i)
        names << presets(d)->itemText(i);
    EXPECT_EQ(names,
        QStringList({"", "html table", "css #1", "css #2", "JavaScript #1", "JavaScript #2",
            "hex text", "hext text compact", "json #1", "json #2"}));
    // On a first opening, with the store cleared, index 1, html table, is chosen.
    EXPECT_EQ(presets(d)->currentIndex(), 1);
    // A newline inside a value is stored as a backslash and an n, so each key stays on one line of
    // the settings text. %R%G%B yields the hex channels seen in the previews.
    EXPECT_EQ(d.getSettings(),
        "header:<table>\\n\nentry:   <tr width=\"1\"><td "
        "style=\"background-color:#%R%G%B\"></td></tr>\\n\ndivider:\nbottom:</table>\n"
        "encoding:ASCII\n");
    QStringList encodings;
    for (int i = 0; i < d.encoding->count(); ++i)
        encodings << d.encoding->itemText(i);
    EXPECT_EQ(encodings, QStringList({"ASCII", "LATIN1", "UTF-8", "UTF-16"}));
    EXPECT_TRUE(d.preview->isReadOnly());
    EXPECT_FALSE(d.preview->isUndoRedoEnabled());
    EXPECT_GE(d.preview->minimumWidth(), 320);
    EXPECT_GE(d.preview->minimumHeight(), 320);
    EXPECT_LE(d.header->maximumWidth(), 400);
}

TEST_F(PaletteTextEncoderDialogTest, PresetValuesKeepTheirBlanks)
{
    PaletteTextEncoderDialog d(nullptr, "t", nullptr, RED, true);
    presets(d)->setCurrentIndex(6);
    EXPECT_EQ(d.getSettings(), "header:\nentry:#%R%G%B\ndivider:\\n\nbottom:\nencoding:ASCII\n");
    // The JavaScript presets keep the space after the comma.
    presets(d)->setCurrentIndex(4);
    EXPECT_EQ(d.divider->text(), ", ");
    presets(d)->setCurrentIndex(5);
    EXPECT_EQ(d.divider->text(), ", ");
    // Indices 1, 8 and 9, html table and the two json presets, keep the three spaces that lead
    // each entry.
    for (int k : {1, 8, 9}) {
        presets(d)->setCurrentIndex(k);
        EXPECT_TRUE(d.entry->text().startsWith("   <") || d.entry->text().startsWith("   \"")
            || d.entry->text().startsWith("   ["))
            << k;
    }
}

TEST_F(PaletteTextEncoderDialogTest, EncodingIsChosenByItsExactText)
{
    PaletteTextEncoderDialog d(nullptr, "t", nullptr, RED, true);
    EXPECT_TRUE(d.applySettingsText("palette_textencode 2.0.0\nencoding:UTF-16\n"));
    EXPECT_EQ(d.encoding->currentText(), "UTF-16");
    // An unknown encoding name leaves UTF-16 selected and an unknown key is ignored, yet the text
    // is still accepted.
    EXPECT_TRUE(d.applySettingsText("palette_textencode 2.0.0\nencoding:KOI8\nfooter:x\n"));
    EXPECT_EQ(d.encoding->currentText(), "UTF-16");
    // The preview is text: UTF-16 reads as it does in every other encoding.
    EXPECT_EQ(d.preview->toPlainText(),
        "<table>\n   <tr width=\"1\"><td style=\"background-color:#ff0000\"></td></tr>\n</table>");
    EXPECT_EQ(presets(d)->currentIndex(), 1); // applied texts are no manual change
}

TEST_F(PaletteTextEncoderDialogTest, EditsRefreshThePreviewAndMarkTheSettingsModified)
{
    PaletteTextEncoderDialog d(nullptr, "t", nullptr, RED_BLUE, true);
    presets(d)->setCurrentIndex(6);
    // setText alone emits no textEdited, so the test emits it to act as typing. The preview then
    // joins the entries with the new divider.
    d.divider->setText("; ");
    emit d.divider->textEdited("; ");
    EXPECT_EQ(d.preview->toPlainText(), "#ff0000; #0000ff");
    EXPECT_EQ(presets(d)->currentIndex(), 0);
    presets(d)->setCurrentIndex(7);
    // Changing the encoding also counts as a manual change.
    d.encoding->setCurrentIndex(2);
    EXPECT_EQ(presets(d)->currentIndex(), 0);
    QString h, e, dv, f;
    // Hex text compact has no header, divider or bottom, just %R%G%B per entry.
    d.getTextFormat(h, e, dv, f);
    EXPECT_EQ(QStringList({h, e, dv, f}), QStringList({"", "%R%G%B", "", ""}));
}

TEST_F(PaletteTextEncoderDialogTest, WithoutEncodingGroupTheSettingsKeepTheEncoding)
{
    PaletteTextEncoderDialog d(
        nullptr, "Edit palette clipboard representation", nullptr, RED, false);
    EXPECT_TRUE(d.encodingGroup->isHidden());
    EXPECT_TRUE(d.getSettings().endsWith("\nencoding:ASCII\n"));
    PaletteTextEncoderDialog e(nullptr, "Export palette as text", nullptr, RED, true);
    EXPECT_FALSE(e.encodingGroup->isHidden());
}

TEST_F(PaletteTextEncoderDialogTest, WriteUsesTheCodecAndTheLimit)
{
    PaletteTextEncoderDialog d(nullptr, "t", nullptr, RED_BLUE, true);
    presets(d)->setCurrentIndex(6);
    d.applySettingsText("palette_textencode 2.0.0\nencoding:UTF-16\n");
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        // A limit of 1 writes only the first entry, through the UTF-16 codec chosen by the
        // settings text.
        d.write(&stream, 1);
    }
    EXPECT_EQ(QTextCodec::codecForName("UTF-16")->toUnicode(bytes), "#ff0000");
    // Seven characters at two bytes each are 14 bytes. The check is "at least" to leave room for
    // extra bytes, such as a byte order mark that toUnicode strips.
    EXPECT_GE(bytes.size(), 14);
}

TEST_F(PaletteTextEncoderDialogTest, PreviewStopsAtTheLimit)
{
    Palette16 big;
    // There are 262141 entries with a distinct last one, and the preview must stop one entry
    // short, at 262140.
    big.colors.assign(262141, rgb8(1, 2, 3));
    big.colors.back() = rgb8(255, 255, 255);
    PaletteTextEncoderDialog d(nullptr, "t", nullptr, big, true);
    presets(d)->setCurrentIndex(7); // "hext text compact": six characters per entry
    const QString text = d.preview->toPlainText();
    // This preset has no divider, header or bottom, so the preview length counts entries exactly:
    // 6 * 262140 = 1572840 characters.
    EXPECT_EQ(text.size(), 6 * 262140);
    EXPECT_FALSE(text.contains("ffffff"));
}

} // namespace
