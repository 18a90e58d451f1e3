// A user's way through the real window: open a palette file, pick two
// entries with the mouse, interpolate between them, undo and redo, save,
// step through the database and back, and close with unsaved changes.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <cstring>

#include "MainWindowFixture.h"
#include "huemill/core/PaletteDB.h"
#include "support/Files.h"
#include "support/ScriptedPrompts.h"
#include "support/Events.h"
#include "utils/image/HMImage.h"
#include "utils/palette/PaletteIO.h"

namespace {

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// Eight entries as 8-bit RGB. Entry 2 is black and entry 6 is (80, 160, 240), the two ends the
// interpolation below works between.
const std::string workflowGimpText = "GIMP Palette\nName: Workflow\n#\n"
                                     "  0   0   0\n 10  10  10\n  0   0   0\n 30  30  30\n"
                                     " 40  40  40\n 50  50  50\n 80 160 240\n 70  70  70\n";

using hmtest::sendKey;

using PaletteWorkflowTest = MainWindowFixture;

TEST_F(PaletteWorkflowTest, OpenSelectInterpolateUndoRedoSaveAndStepThroughTheDatabase)
{
    // The database is loaded before the window is built, so the Ctrl+W steps later on have
    // palettes to show.
    PaletteDB db;
    db.load();
    window_ = std::make_unique<HuemillMainWindow>(&db);
    HuemillMainWindow& w = *window_;
    w.show();
    const QString file = home_.filePath("workflow.gpl");
    ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(file).toStdString(), workflowGimpText));
    ScriptedPrompts script;

    // The file dialog behind Open palette is answered with the written file and the GIMP filter,
    // so the action loads it without a real dialog.
    script.answer(ScriptedPrompts::openFile(file, "GIMP palettes (*.gimp *.gpl)"));
    action("Open palette...")->trigger();
    ASSERT_EQ(w.getPaletteView()->getPalette().colors.size(), 8u);
    // Kept to show that Undo brings back exactly the opened colours.
    const Palette16 opened = w.getPaletteView()->getPalette();

    // A plain click on entry 2, then a Control click on entry 6 with the key also held on the
    // window, must add to the selection rather than replace it.
    clickCell(w.getPaletteView(), 2, 0, Qt::NoModifier);
    sendKey(&w, QEvent::KeyPress, Qt::Key_Control);
    clickCell(w.getPaletteView(), 6, 0, Qt::ControlModifier);
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Control);
    ASSERT_EQ(w.getPaletteView()->getSelection(), (std::set<int> {2, 6}));

    action("Interpolate selected")->trigger();
    const Palette16 interpolated = w.getPaletteView()->getPalette();
    // From (0, 0, 0) at 2 to (80, 160, 240) at 6: a quarter at 3.
    EXPECT_EQ(interpolated.colors[3].r, unsigned(80 * 256 / 4));
    // Channels are stored as 8-bit values times 256. Blue at 5 is three of the four steps from 2
    // to 6: 240 * 256 * 3 / 4 = 46080.
    EXPECT_EQ(interpolated.colors[5].b, unsigned(240 * 256 * 3 / 4));
    // A '*' in the title marks unsaved changes.
    EXPECT_TRUE(w.windowTitle().contains('*'));
    action("Undo")->trigger();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, opened.colors);
    action("Redo")->trigger();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, interpolated.colors);

    // No answer is queued: Save palette writes back to the opened file without a dialog and clears
    // the '*'.
    action("Save palette")->trigger();
    EXPECT_FALSE(w.windowTitle().contains('*')) << w.windowTitle().toStdString();
    EXPECT_EQ(PaletteIO::importPalette(QFile::encodeName(file).toStdString(), PF_GIMP).colors,
        interpolated.colors);

    // Random palettes from the database, then back to ours.
    QApplication::setActiveWindow(&w);
    // Keyboard shortcuts reach only the active window, so the test waits for activation before the
    // Ctrl+W clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_NE(w.getPaletteDBIndex(), -1);
    // Three undos take back the three database steps, restoring both the interpolated colours and
    // the palette's file name.
    for (int i = 0; i < 3; ++i)
        w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, interpolated.colors);
    EXPECT_EQ(w.getPaletteFileName(), file);

    // Closing with a modified image and palette asks about the image first;
    // Cancel keeps the window open.
    auto* px = new unsigned char[8 * 4];
    // 8 x 4 indexed pixels, all set to index 3 of the interpolated palette.
    std::memset(px, 3, 32);
    w.setImage(
        new HMImage(8, 4, HMImage::MODE_INDEXED_8BIT, px, interpolated), QString(), true, false);
    // Both calls change the palette, so closing has a palette question as well as the image
    // question.
    w.paletteOrderInvert();
    w.paletteAppendMirrored();
    ASSERT_TRUE(w.isPaletteModified());
    // Cancel on the first question ends the close, so only one warning is recorded.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Cancel));
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(script.of(PromptKind::Warning).size(), 1u);
    EXPECT_EQ(script.of(PromptKind::Warning)[0].text,
        "The image has been modified.\nDo you want to save your changes?");

    // Discard answers the image question and then the palette question; with both answered, the
    // window closes.
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    script.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    EXPECT_TRUE(w.close());
}

} // namespace
