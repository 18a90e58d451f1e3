// The document's change methods and routing through the window: undo of
// each kind, the view's live changes, the maximum-size cut, macros and the
// about box.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <cstring>

#include "MainWindowFixture.h"
#include "huemill/core/HuemillMacroAction.h"
#include "support/ModalResponder.h"
#include "utils/image/HMImage.h"

namespace {

// Builds a w×h 8-bit indexed image whose every byte, row padding included, is palette index 1; the
// buffer goes to the HMImage constructor and nothing here deletes it.
HMImage* indexed(const Palette16& palette, int w = 8, int h = 4)
{
    // Rows are padded to a multiple of 4 bytes, e.g. w = 5 gives (5 + 3) & ~3 = 8 and w = 8 stays
    // 8, so the buffer holds stride × h bytes rather than w × h.
    const size_t stride = size_t((w + 3) & ~3);
    auto* px = new unsigned char[stride * size_t(h)];
    std::memset(px, 1, stride * size_t(h));
    return new HMImage(w, h, HMImage::MODE_INDEXED_8BIT, px, palette);
}

// Every pixel gets the same value, so a palette taken from this image's pixels has exactly one
// colour, which is what the live-change test checks.
HMImage* rgb(int w = 8, int h = 4)
{
    auto* px = new unsigned int[size_t(w) * size_t(h)];
    std::fill(px, px + size_t(w) * size_t(h), 0xff102030u);
    return new HMImage(w, h, HMImage::MODE_RGB, px, Palette16());
}

} // namespace

using DocumentTest = MainWindowFixture;

TEST_F(DocumentTest, TheTitleShowsFileNamesAsTheyAre)
{
    HuemillMainWindow& w = open();
    // Asking for winId() creates the native window, so windowHandle() is non-null and its title
    // can be compared.
    w.winId(); // the title reaches the platform window
    w.setImage(rgb(), QStringLiteral("/x/b[*].png"), true, false);
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->title(), QStringLiteral(" / b[*].png* - Huemill"));
    w.setImage(rgb(), QStringLiteral("/x/[*][*]<b>c.png"), false, false);
    EXPECT_EQ(w.windowHandle()->title(), QStringLiteral(" / [*][*]<b>c.png - Huemill"));
}

TEST_F(DocumentTest, ImageChangesAndTheirUndo)
{
    HuemillMainWindow& w = open();
    // A 4-entry indexed image puts its own palette in the view, which the next line checks.
    w.setImage(indexed(ramp(4)), QStringLiteral("/x/a.gif"), false, false);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 4u); // the image's palette
    EXPECT_EQ(w.getImageFileName(), QStringLiteral("/x/a.gif"));
    w.setImage(rgb(), QStringLiteral("/x/b.png"), true, false);
    EXPECT_TRUE(w.getPaletteView()->getPalette().colors.empty());
    EXPECT_TRUE(w.currentPalette().colors.empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" / b.png* - Huemill"));

    // Undoing the RGB change brings back the indexed image together with its file name and its
    // unmodified state.
    w.undo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(w.getImageFileName(), QStringLiteral("/x/a.gif"));
    EXPECT_FALSE(w.isImageModified());
    w.undo(); // the first image change: no image, and the palette shown before it
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.getPaletteView()->getPalette(), Palette16::createGray256());
    EXPECT_FALSE(w.getUndoSystem().canUndo());
    // Two redos replay both image changes in order, ending on the RGB image with its modified
    // flag.
    w.redo();
    w.redo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_TRUE(w.isImageModified());
    w.undo(); // the images stay with the action: undo and redo again
    w.redo();
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
}

TEST_F(DocumentTest, PaletteChangesRestoreNameFormatAndFlags)
{
    HuemillMainWindow& w = open();
    // With no image open, the image-modified flag stays false whatever the arguments say.
    w.setPalette(ramp(16), 1, QStringLiteral("/p/first.gpl"), false, false, false);
    EXPECT_FALSE(w.isImageModified()); // no image: false whatever was passed
    putImage(indexed(ramp(16)), QString(), false);
    w.setPalette(ramp(12), 1, QStringLiteral("/p/first.gpl"), false, false, false);
    EXPECT_TRUE(w.isImageModified()); // an image exists: true whatever was passed
    // Drops the 12-entry change so the next change is recorded over the 16-entry state.
    w.undo();
    w.setPalette(ramp(8, 1000), 2, QStringLiteral("/p/second.aco"), true, true, false);
    EXPECT_TRUE(w.isImageModified());
    EXPECT_TRUE(w.isPaletteModified());
    Palette16 imagePalette;
    w.getImage()->getPalette(imagePalette);
    // For an indexed image the palette change also replaces the image's own palette.
    EXPECT_EQ(imagePalette.colors, ramp(8, 1000).colors);

    // The undo record holds the palette, file name, format and both modified flags, so all of them
    // return to the 16-entry state.
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, ramp(16).colors);
    EXPECT_EQ(w.getPaletteFileName(), QStringLiteral("/p/first.gpl"));
    EXPECT_EQ(w.getPaletteFormat(), 1);
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_FALSE(w.isImageModified()); // restored from the record
    w.getImage()->getPalette(imagePalette);
    EXPECT_EQ(imagePalette.colors, ramp(16).colors);
    w.redo();
    EXPECT_EQ(w.getPaletteFormat(), 2);
    EXPECT_TRUE(w.isImageModified());
}

TEST_F(DocumentTest, LiveChangesOfTheViewAndThePreviews)
{
    HuemillMainWindow& w = open();
    // With no image, adaptPaletteOnly only replaces the view's entries and leaves the
    // palette-modified flag false.
    w.adaptPaletteOnly(ramp(5));
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 5u);
    putImage(indexed(ramp(5)), QString(), false);
    // adaptPalette with an indexed image open sets the palette-modified flag and writes the
    // colours into the image, yet adds no undo step.
    w.adaptPalette(ramp(5, 4000));
    EXPECT_TRUE(w.isPaletteModified());
    Palette16 imagePalette;
    w.getImage()->getPalette(imagePalette);
    EXPECT_EQ(imagePalette.colors, ramp(5, 4000).colors);
    EXPECT_FALSE(w.getUndoSystem().canUndo()); // previews record nothing

    // With an RGB image the view's own changes leave the image alone.
    putImage(rgb(), QString(), false);
    // The RGB image is filled with one value, so its palette still holds that single colour after
    // the view changes to 3 entries.
    w.adaptPalette(ramp(3));
    imagePalette.colors.clear();
    w.getImage()->getPalette(imagePalette);
    EXPECT_EQ(imagePalette.colors.size(), 1u); // the one colour of its pixels
}

TEST_F(DocumentTest, ThreeClicksAreThreeUndoSteps)
{
    HuemillMainWindow& w = open();
    // Each click changes the selection and is recorded as its own undo step, giving a count of 3.
    clickCell(w.getPaletteView(), 1, 0);
    clickCell(w.getPaletteView(), 2, 0);
    clickCell(w.getPaletteView(), 3, 0);
    EXPECT_EQ(w.getUndoSystem().count(), 3);
    EXPECT_EQ(w.getSelection(), (std::set<int> {3}));
    // Undo restores both the window's selection and the view's, so the two agree at {2}.
    w.undo();
    EXPECT_EQ(w.getSelection(), (std::set<int> {2}));
    EXPECT_EQ(w.getPaletteView()->getSelection(), (std::set<int> {2}));
    w.undo();
    w.undo();
    EXPECT_TRUE(w.getSelection().empty());
    w.undo(); // nothing left to undo
    EXPECT_TRUE(w.getSelection().empty());
}

TEST_F(DocumentTest, SettingsUndoRestoresSelectionFlagAndMaximum)
{
    HuemillMainWindow& w = open();
    // Two settings steps: selection {4, 5} with a fixed size, then {7} without one.
    w.setSettings({4, 5}, true, 2048, false);
    w.setSettings({7}, false, 2048, false);
    // Undoing the second step restores the first step's selection and fixed-size flag in the
    // window and the view.
    w.undo();
    EXPECT_EQ(w.getSelection(), (std::set<int> {4, 5}));
    EXPECT_TRUE(w.isFixPaletteSize());
    EXPECT_TRUE(w.getPaletteView()->isFixedSize());
    // Undoing the first step returns to the start-up state: maximum 1024 and the 256-entry grey
    // palette.
    w.undo();
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_EQ(w.getPaletteView()->getMaxPaletteSize(), 1024);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);
}

TEST_F(DocumentTest, LoweringTheMaximumCutsThePaletteAsOneUndoableStep)
{
    HuemillMainWindow& w = open();
    // Both the image and the palette have 600 entries, more than the 256 maximum chosen next.
    putImage(indexed(ramp(600)), QStringLiteral("/i/a.gif"), false);
    w.setPalette(ramp(600), 1, QStringLiteral("/p/long.gpl"), false, false, true);
    ASSERT_EQ(w.getPaletteView()->getPalette().colors.size(), 600u);
    // Actions are ordered 256, 512, 1024, 2048, 4096, as the indexes used across these tests show.
    w.getMaximumSizeActions()[0]->trigger(); // 256
    EXPECT_EQ(w.getMaximumPaletteSize(), 256);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);
    // A count of 1 shows the new maximum and the cut to 256 entries are stored as one undo step.
    EXPECT_EQ(w.getUndoSystem().count(), 1); // settings and cut together
    // The cut touches neither the image nor the flags.
    Palette16 imagePalette;
    w.getImage()->getPalette(imagePalette);
    EXPECT_EQ(imagePalette.colors.size(), 600u);
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_FALSE(w.isImageModified());

    // Undo brings back all 600 entries along with the file name, format and flags of the palette
    // before the cut.
    w.undo();
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, ramp(600).colors); // entries come back
    EXPECT_EQ(w.getPaletteFileName(), QStringLiteral("/p/long.gpl"));
    EXPECT_EQ(w.getPaletteFormat(), 1);
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_FALSE(w.isImageModified());
    w.redo();
    EXPECT_EQ(w.getMaximumPaletteSize(), 256);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);

    // Raising the maximum cuts nothing and records the settings alone.
    w.getMaximumSizeActions()[2]->trigger();
    // Index 2 is 1024, above the current 256, so only a settings step is added to the one already
    // there.
    EXPECT_EQ(w.getUndoSystem().count(), 2);
}

TEST_F(DocumentTest, ThePanelFollowsTheImageAndThePaletteThroughOpenCloseAndUndo)
{
    HuemillMainWindow& w = open();
    // A 5×3 indexed picture with a 3-entry colour table, saved as PNG so it can be opened through
    // the window's own action.
    QImage picture(5, 3, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    picture.fill(2);
    const QString file = home_.filePath(QStringLiteral("indexed.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));

    // The scripted prompt answers the open-file dialog with the saved file.
    prompts_.answer(hmtest::ScriptedPrompts::openFile(file));
    action(QStringLiteral("&Open image..."))->trigger();
    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    const QString size = QString::number(w.getPaletteView()->getPalette().colors.size());
    // The opened palette must differ from 256 so the final check can tell the grey palette from
    // the image's palette.
    ASSERT_NE(size, QStringLiteral("256"));
    const auto expectPanel = [&](const char* mode, const QString& name, const QString& width,
                                 const QString& height, const QString& entries) {
        EXPECT_EQ(panel(QStringLiteral("Image"), QStringLiteral("Mode")), mode);
        EXPECT_EQ(panel(QStringLiteral("Image"), QStringLiteral("File")), name);
        EXPECT_EQ(panel(QStringLiteral("Image"), QStringLiteral("Width")), width);
        EXPECT_EQ(panel(QStringLiteral("Image"), QStringLiteral("Height")), height);
        EXPECT_EQ(panel(QStringLiteral("Palette"), QStringLiteral("Size")), entries);
    };
    expectPanel("indexed 8bit", file, "5", "3", size);

    // Rotating swaps width and height, 5×3 becoming 3×5, while mode, file and palette size stay
    // the same.
    action(QStringLiteral("Rotate 90\u00b0 CW"))->trigger();
    expectPanel("indexed 8bit", file, "3", "5", size);
    // Closing the rotated image asks for confirmation; answering Discard lets the close go ahead.
    prompts_.answer(
        hmtest::ScriptedPrompts::button(hmtest::PromptKind::Warning, QMessageBox::Discard));
    action(QStringLiteral("Close image"))->trigger();
    // With no image the panel shows "N/A" and empty fields, but the palette size stays that of the
    // closed image.
    expectPanel("N/A", QString(), QString(), QString(), size);
    // Three undos walk back through the close, the rotation and the open, and the panel follows
    // each step.
    action(QStringLiteral("Undo"))->trigger();
    expectPanel("indexed 8bit", file, "3", "5", size);
    action(QStringLiteral("Undo"))->trigger();
    expectPanel("indexed 8bit", file, "5", "3", size);
    action(QStringLiteral("Undo"))->trigger(); // the open: the grey palette again
    expectPanel("N/A", QString(), QString(), QString(), QStringLiteral("256"));
}

TEST_F(DocumentTest, LoweringTheMaximumRefreshesThePanelAndTheMarksFollowUndo)
{
    HuemillMainWindow& w = open();
    action(QStringLiteral("Rainbow (1024 entries)"))->trigger();
    // Collects the texts of the checked maximum-size actions, so exactly one checked mark gives a
    // one-item list.
    const auto checked = [&w] {
        QStringList out;
        for (QAction* a : w.getMaximumSizeActions())
            if (a->isChecked())
                out << a->text();
        return out;
    };
    const QString size = QStringLiteral("Size");
    const QString palette = QStringLiteral("Palette");
    EXPECT_EQ(panel(palette, size), QStringLiteral("1024"));
    EXPECT_EQ(checked(), QStringList {QStringLiteral("1024")});

    w.getMaximumSizeActions()[0]->trigger(); // 256
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);
    EXPECT_EQ(panel(palette, size), QStringLiteral("256"));
    EXPECT_EQ(checked(), QStringList {QStringLiteral("256")});

    // Two rounds show undo and redo can be repeated with the maximum, the panel and the checked
    // mark staying in step.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        action(QStringLiteral("Undo"))->trigger();
        EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
        EXPECT_EQ(panel(palette, size), QStringLiteral("1024"));
        EXPECT_EQ(checked(), QStringList {QStringLiteral("1024")});
        action(QStringLiteral("Redo"))->trigger();
        EXPECT_EQ(w.getMaximumPaletteSize(), 256);
        EXPECT_EQ(panel(palette, size), QStringLiteral("256"));
        EXPECT_EQ(checked(), QStringList {QStringLiteral("256")});
    }
}

TEST_F(DocumentTest, MacroRecordingKeepsCommandsOnlyWhileOn)
{
    HuemillMainWindow& w = open();
    putImage(indexed(ramp(4), 40, 30), QString(), false);
    action(QStringLiteral("Zoom in (25 %)"))->trigger();
    // The zoom before recording starts leaves the macro list empty.
    EXPECT_EQ(w.getMacroSystem().count(), 0);
    // A second call keeps recording on, and the status bar then holds two labels with a pixmap.
    w.macroRecord();
    w.macroRecord();
    EXPECT_TRUE(w.isMacroRecording());
    int recordLabels = 0;
    for (QLabel* label : w.statusBar()->findChildren<QLabel*>())
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            ++recordLabels;
    EXPECT_EQ(recordLabels, 2);
    action(QStringLiteral("Zoom in (25 %)"))->trigger();
    action(QStringLiteral("Zoom out (25 %)"))->trigger();
    w.undo(); // moves the macro cursor back over "zoom_out"
    // Recording held zoom_in and zoom_out with the cursor at 2; the undo moved it to 1, so
    // "reset_undo" is written over zoom_out, leaving two entries and the cursor at 2.
    action(QStringLiteral("Clear history"))->trigger();
    ASSERT_EQ(w.getMacroSystem().count(), 2);
    EXPECT_EQ(w.getMacroSystem().at(0)->getName(), QStringLiteral("zoom_in"));
    EXPECT_EQ(w.getMacroSystem().at(1)->getName(), QStringLiteral("reset_undo"));
    EXPECT_EQ(w.getMacroSystem().getCursor(), 2);
}

TEST_F(DocumentTest, AboutBoxIsAnsweredAndGone)
{
    HuemillMainWindow& w = open();
    w.show();
    QString title;
    QStringList texts;
    // The responder handles the dialog while it is shown: it checks that the dialog is
    // window-modal, collects every label's text and accepts it so the trigger below returns.
    hmtest::ModalResponder<QDialog> answer([&](QDialog* dialog) {
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        dialog->accept();
    });
    action(QStringLiteral("&About..."))->trigger();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(title, QStringLiteral("About Huemill"));
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("Huemill v2.0.0")));
    // No QDialog child remains on the window once the box has been accepted.
    EXPECT_EQ(w.findChildren<QDialog*>().size(), 0);
}

TEST_F(DocumentTest, A32BitImageKeepsTheMaximumFromShrinking)
{
    HuemillMainWindow& w = open();
    // A 4×4 32-bit indexed image whose pixels all hold 700, with an 800-entry palette; both
    // numbers are above 512.
    auto* px = new unsigned int[16];
    std::fill(px, px + 16, 700u);
    putImage(new HMImage(4, 4, HMImage::MODE_INDEXED_32BIT, px, ramp(800)), QString(), false);
    // The refusal is shown as an information box; the scripted answer is Ok.
    prompts_.answer(
        hmtest::ScriptedPrompts::button(hmtest::PromptKind::Information, QMessageBox::Ok));
    w.getMaximumSizeActions()[1]->trigger(); // 512
    ASSERT_EQ(prompts_.prompts.size(), 1u);
    EXPECT_EQ(prompts_.prompts[0].title, QStringLiteral("Image conflict"));
    EXPECT_EQ(prompts_.prompts[0].text,
        QStringLiteral("The current image may use more colors than the new maximum value.\n"
                       "Please close the image first."));
    // After the refusal the maximum stays at 1024 and the checked mark returns to the 1024 action,
    // while all 800 entries stay in the view.
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_FALSE(w.getMaximumSizeActions()[1]->isChecked());
    EXPECT_TRUE(w.getMaximumSizeActions()[2]->isChecked());
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 800u);
    w.getMaximumSizeActions()[3]->trigger(); // raising it asks nothing
    EXPECT_EQ(w.getMaximumPaletteSize(), 2048);
}
