// The palette commands through the window: their palettes, undo steps and
// macro actions, the database steps and the interpolation ticks.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "MainWindowFixture.h"
#include "huemill/algorithms/Interpolation.h"
#include "huemill/core/PaletteDB.h"
#include "huemill/dialogs/PaletteDBDialog.h"
#include "huemill/dialogs/PaletteDialog.h"
#include "huemill/core/HuemillMacroAction.h"
#include "support/ColorDialogDriver.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "utils/image/HMImage.h"
#include "utils/palette/PaletteFormat.h"

namespace {

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

HMImage* indexed32(const Palette16& palette)
{
    auto* px = new unsigned int[8 * 4];
    std::fill(px, px + 32, 1u);
    return new HMImage(8, 4, HMImage::MODE_INDEXED_32BIT, px, palette);
}

// Runs `command` and rejects every modal widget that opens meanwhile; the
// number of those widgets.
int modalWidgetsOpenedBy(const std::function<void()>& command)
{
    // A QTimer fires only while an event loop runs, so the poll counts a widget only when
    // `command` opens a modal one whose own loop handles the timeout. A command that returns
    // without opening one leaves the count at 0. The timer stops when it goes out of scope on
    // return.
    int opened = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++opened;
            // Closing each widget found lets its event loop end, so `command` returns instead of
            // waiting for input.
            hmtest::closeModalWidget(w);
        }
    });
    poll.start();
    command();
    return opened;
}

// TearDown resets window_ before db_ is destroyed, so a window built over db_ never outlives it.
class PaletteCommandsTest : public MainWindowFixture {
protected:
    // A window over the built-in palette database.
    HuemillMainWindow& openWithDatabase()
    {
        // db_ is filled before the window gets it. The empty-database test leaves out this call
        // and relies on db_ staying empty.
        db_.load();
        window_ = std::make_unique<HuemillMainWindow>(&db_);
        return *window_;
    }
    const HuemillMacroAction* lastMacro() const
    {
        // Needs at least one recorded macro action, which is why the tests using it call
        // macroRecord before their commands.
        const HuemillMacroSystem& m = window_->getMacroSystem();
        return m.at(m.count() - 1);
    }
    QAction* listAction(const std::vector<QAction*>& list, int value) const
    {
        // Matches on the action's data read as an int (a size such as 16 or 256), not on its text,
        // and returns the first match.
        for (QAction* a : list)
            if (a->data().toInt() == value)
                return a;
        ADD_FAILURE() << "no action with the value " << value;
        return nullptr;
    }
    std::vector<int> checkedValues(const std::vector<QAction*>& list) const
    {
        // Values of the checked actions in list order; the maximum-size tests expect exactly one.
        std::vector<int> values;
        for (QAction* a : list)
            if (a->isChecked())
                values.push_back(a->data().toInt());
        return values;
    }

    PaletteDB db_;
};

TEST_F(PaletteCommandsTest, InterpolateSelectedBlendsBetweenConsecutiveSelectedEntries)
{
    HuemillMainWindow& w = open();
    struct Case {
        std::set<int> selection;
        size_t size;
        int steps; // undo steps the command adds
    };
    // Black at 2 and red at 6: entries 3 to 5 take a quarter, half and three
    // quarters of the red, truncated.
    Palette16 p = ramp(8);
    // Worked: the span 2..6 has 4 steps, so entry 3 gets 65535 / 4 = 16383.75 -> 16383, entry 4
    // gets 32767.5 -> 32767 and entry 5 gets 49151.25 -> 49151. Only the red channel changes.
    p.colors[2] = Color16(0, 0, 0, 65535);
    p.colors[6] = Color16(65535, 0, 0, 65535);
    w.setPalette(p, 0, QString(), false, false, false);
    // The first argument is the selection: entries 2 and 6.
    w.setSettings({2, 6}, false, 1024, false);
    int steps = w.getUndoSystem().count();
    w.paletteInterpolateSelected();
    // The whole blend is a single undo step.
    EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
    const Palette16& r = w.getPaletteView()->getPalette();
    EXPECT_EQ(r.colors[3], Color16(16383, 0, 0, 65535));
    EXPECT_EQ(r.colors[4], Color16(32767, 0, 0, 65535));
    EXPECT_EQ(r.colors[5], Color16(49151, 0, 0, 65535));
    EXPECT_EQ(r.colors[1], p.colors[1]);
    EXPECT_EQ(r.colors[7], p.colors[7]);
    EXPECT_TRUE(w.isPaletteModified());

    // Neighbours only: a palette change all the same, with the same palette.
    w.setSettings({3, 4}, false, 1024, false);
    // Adjacent indices 3 and 4 have no entry between them, yet the command still records a step.
    steps = w.getUndoSystem().count();
    const Palette16 before = w.getPaletteView()->getPalette();
    w.paletteInterpolateSelected();
    EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
    EXPECT_EQ(w.getPaletteView()->getPalette(), before);

    // Three indices: two spans.
    Palette16 q = ramp(11);
    // Worked: from 0 (black) to 5 (red 5000), entry 1 is 1/5 of the way, so red is 1000. From 5 to
    // 10 (green 10000), entry 6 is 1/5 of the way: red 5000 - 1000 = 4000, green 2000. Each
    // consecutive pair of selected indices is a span of its own.
    q.colors[0] = Color16(0, 0, 0, 65535);
    q.colors[5] = Color16(5000, 0, 0, 65535);
    q.colors[10] = Color16(0, 10000, 0, 65535);
    w.setPalette(q, 0, QString(), false, false, false);
    w.setSettings({0, 5, 10}, false, 1024, false);
    w.paletteInterpolateSelected();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors[1], Color16(1000, 0, 0, 65535));
    EXPECT_EQ(w.getPaletteView()->getPalette().colors[6], Color16(4000, 2000, 0, 65535));

    // Selected cells beyond the palette hold nothing to blend: with fewer
    // than two inside it, nothing is recorded.
    w.setPalette(ramp(256), 0, QString(), false, false, false);
    // Index 300 lies past the 256 entries, so only index 2 is inside.
    w.setSettings({2, 300}, false, 1024, false);
    steps = w.getUndoSystem().count();
    w.paletteInterpolateSelected();
    EXPECT_EQ(w.getUndoSystem().count(), steps);
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(256));
}

TEST_F(PaletteCommandsTest, InterpolationTicksFrameTheSelectedEntriesInsideThePalette)
{
    Palette16 p = hmtest::distinctEntries(10);
    // Packs the high byte of each 16-bit channel into a 0xRRGGBB int, the form a tick's colour
    // takes.
    const auto rgb = [&p](int i) {
        const Color16& c = p.colors[size_t(i)];
        return int((c.r >> 8) << 16 | (c.g >> 8) << 8 | (c.b >> 8));
    };
    using Ticks = std::vector<std::pair<int, int>>;
    // Ticks are (index, colour) pairs in ascending order: the first entry, each selected index
    // inside the palette, and the last entry.
    EXPECT_EQ(interpolationTicks(p, {3, 6}),
        (Ticks {{0, rgb(0)}, {3, rgb(3)}, {6, rgb(6)}, {9, rgb(9)}}));
    EXPECT_EQ(rgb(3), 0x0315c8);
    // Selected ends 0 and 9 each appear once, not twice.
    EXPECT_EQ(interpolationTicks(p, {0, 9}), (Ticks {{0, rgb(0)}, {9, rgb(9)}}));
    // 12 is past the 10 entries and gets no tick; 4 alone still brings in both ends.
    EXPECT_EQ(interpolationTicks(p, {4, 12}), (Ticks {{0, rgb(0)}, {4, rgb(4)}, {9, rgb(9)}}));
    EXPECT_TRUE(interpolationTicks(p, {}).empty());
    // With no selected index inside the palette there are no ticks at all, not even the ends.
    EXPECT_TRUE(interpolationTicks(p, {10, 40}).empty());
    EXPECT_TRUE(interpolationTicks(Palette16(), {0, 1}).empty());

    // An empty palette, or no selection, opens no dialog.
    HuemillMainWindow& w = open();
    w.setPalette(Palette16(), 0, QString(), false, false, false);
    w.setSettings({0, 1}, false, 1024, false);
    const int steps = w.getUndoSystem().count();
    // With an empty palette the command returns before any modal widget opens, and it records
    // nothing.
    EXPECT_EQ(modalWidgetsOpenedBy([&w] { w.paletteInterpolateSelectedExt(); }), 0);
    EXPECT_EQ(w.getUndoSystem().count(), steps);
}

TEST_F(PaletteCommandsTest, EditCommandsLeaveTheirUndoStepsAndMacroActions)
{
    HuemillMainWindow& w = open();
    // Recording must be on for lastMacro to see the commands' actions.
    w.macroRecord();
    w.setPalette(ramp(8), 0, QString(), false, false, false);
    struct Case {
        const char* name;
        void (HuemillMainWindow::*slot)();
        const char* macro;
        int steps;
        size_t size; // afterwards
    };
    // Worked: paste inserts the two copied entries at each of the two selected cells, 8 + 2 * 2 =
    // 12. Cut and delete remove the two, 8 - 2 = 6. Replace overwrites in place, keeping 8.
    const Case cases[] = {
        {"cut", &HuemillMainWindow::cut, "cut", 2, 6},
        {"paste", &HuemillMainWindow::paste, "paste", 2, 12}, // at each selected cell
        {"deleteA", &HuemillMainWindow::deleteA, "delete", 3, 6},
        {"replace", &HuemillMainWindow::replace, "replace", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.setPalette(ramp(8), 0, QString(), false, false, false);
        w.setSettings({1, 2}, false, 1024, false);
        // copy adds a macro action of its own and provides what paste and replace insert, so it
        // runs before every case.
        w.copy();
        EXPECT_EQ(lastMacro()->getName(), "copy");
        // Clearing keeps the count away from the history's limit, where a difference of counts
        // would no longer show the command's steps.
        w.clearHistory(); // the history keeps fewer than 20 steps
        const int steps = w.getUndoSystem().count();
        (w.*c.slot)();
        EXPECT_EQ(w.getUndoSystem().count(), steps + c.steps);
        EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), c.size);
        EXPECT_EQ(lastMacro()->getName(), c.macro);
        EXPECT_TRUE(lastMacro()->getParameters().isEmpty());
    }

    // A cut: the first undo brings the entries back, the second the selection.
    w.setPalette(ramp(8), 0, QString(), false, false, false);
    w.setSettings({1, 2}, false, 1024, false);
    w.cut();
    // The first undo gives the entries back with the selection still empty; the selection comes
    // back only with the second.
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(8));
    EXPECT_TRUE(w.getPaletteView()->getSelection().empty());
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getSelection(), (std::set<int> {1, 2}));

    // Nothing selected: the view refuses, nothing is recorded or offered.
    w.setSettings({}, false, 1024, false);
    const int steps = w.getUndoSystem().count();
    const int macros = w.getMacroSystem().count();
    // With nothing selected, both commands leave the undo and macro counts unchanged.
    w.cut();
    w.deleteA();
    EXPECT_EQ(w.getUndoSystem().count(), steps);
    EXPECT_EQ(w.getMacroSystem().count(), macros);

    // edit, with the view's colour prompt and its live preview: one palette
    // change.
    w.setSettings({3}, false, 1024, false);
    w.clearHistory();
    const int before = w.getUndoSystem().count();
    // Scripted answer for the view's colour prompt; the edit, preview included, must add exactly
    // one undo step.
    prompts_.answer(hmtest::ScriptedPrompts::color(QColor(10, 20, 30), {QColor(10, 20, 30)}));
    {
        hmtest::UnexpectedColorDialogs qtDialogs; // a dialog of its own fails, not waits
        w.edit();
        EXPECT_EQ(qtDialogs.count, 0);
    }
    EXPECT_EQ(prompts_.of(hmtest::PromptKind::Color).size(), 1u);
    EXPECT_EQ(w.getUndoSystem().count(), before + 1);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors[3], hmtest::rgb8(10, 20, 30));
    EXPECT_EQ(lastMacro()->getName(), "edit");
}

TEST_F(PaletteCommandsTest, StandardPalettesReorderingsAndSizes)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    struct Case {
        void (HuemillMainWindow::*slot)();
        const char* macro;
        size_t size;
    };
    // Expected sizes after each generator, whatever the 4 entries were before.
    const Case cases[] = {
        {&HuemillMainWindow::paletteGenerateGrayScale, "palette_generate_grayscale", 256},
        {&HuemillMainWindow::paletteGenerateExtendedGrayScale, "palette_generate_extgrayscale",
            766},
        {&HuemillMainWindow::paletteGenerateHueRot256, "palette_generate_huerot256", 256},
        {&HuemillMainWindow::paletteGenerateHueRot1024, "palette_generate_huerot1024", 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        // Starting each case from a named GIMP file shows that a generated palette drops both the
        // format (back to 0) and the file name.
        w.setPalette(ramp(4), PF_GIMP, "/x/p.gpl", false, false, false);
        const int steps = w.getUndoSystem().count();
        (w.*c.slot)();
        EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), c.size);
        EXPECT_EQ(w.getPaletteFormat(), 0);
        EXPECT_TRUE(w.getPaletteFileName().isEmpty());
        EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
        EXPECT_EQ(lastMacro()->getName(), c.macro);
    }

    // Reversing a palette just loaded keeps it unmodified, drops its name.
    Palette16 named = ramp(3);
    // A name hint, to see what reversal does with it.
    named.setHint(Palette16::HINT_NAME, "Three");
    w.setPalette(named, PF_GIMP, "/x/p.gpl", false, false, false);
    // Reversal records a macro action. The palette stays unmodified and keeps its file name, but
    // loses the name hint.
    w.paletteOrderInvert();
    const Palette16& reversed = w.getPaletteView()->getPalette();
    EXPECT_EQ(reversed.colors[0], named.colors[2]);
    EXPECT_FALSE(reversed.hasHint(Palette16::HINT_NAME));
    EXPECT_FALSE(w.isPaletteModified());
    EXPECT_EQ(w.getPaletteFileName(), "/x/p.gpl");
    EXPECT_EQ(lastMacro()->getName(), "palette_invert_order");

    // The mirror is appended whatever the maximum.
    w.setPalette(ramp(1024), 0, QString(), false, false, false);
    // The mirrored copy is appended past the 1024 maximum: 1024 + 1024 = 2048. Entry 1024, the
    // mirror's first, is the old last entry 1023.
    w.paletteAppendMirrored();
    ASSERT_EQ(w.getPaletteView()->getPalette().colors.size(), 2048u);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors[1024], ramp(1024).colors[1023]);

    // A default size from the triggering action's data.
    w.setPalette(ramp(4), 0, QString(), false, false, false);
    const int steps = w.getUndoSystem().count();
    // Default-size actions carry their size in their data. Triggering the 16 one records a step
    // and a macro with "16" as its parameter, and undo brings back the four entries.
    QAction* size16 = listAction(w.getDefaultSizeActions(), 16);
    ASSERT_NE(size16, nullptr);
    size16->trigger();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 16u);
    EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
    EXPECT_EQ(lastMacro()->getName(), "palette_set_default_size");
    EXPECT_EQ(lastMacro()->getParameters(), "16");
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(4));
}

TEST_F(PaletteCommandsTest, FixSizeAndFillColor)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    w.setSettings({2}, false, 1024, false);
    const int steps = w.getUndoSystem().count();
    // Found by its text. Triggering sets the fix, records one undo step and a macro with parameter
    // "1", and leaves the selection {2} as it was.
    QAction* fix = action("Fix palette size");
    ASSERT_NE(fix, nullptr);
    fix->trigger();
    EXPECT_TRUE(w.isFixPaletteSize());
    EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
    EXPECT_EQ(lastMacro()->getName(), "palette_fix_size");
    EXPECT_EQ(lastMacro()->getParameters(), "1");
    EXPECT_EQ(w.getSelection(), std::set<int> {2});

    ScriptedPrompts script;
    const Color16 fill = w.getPaletteView()->getFillColor();
    const int macros = w.getMacroSystem().count();
    // An invalid QColor is the answer of a cancelled dialog: the fill colour and the macro count
    // stay unchanged.
    script.answer(ScriptedPrompts::color(QColor()));
    w.paletteSetDefaultColor();
    EXPECT_EQ(w.getPaletteView()->getFillColor(), fill);
    EXPECT_EQ(w.getMacroSystem().count(), macros);
    // The dialog starts from the current fill, taking each channel's high byte.
    EXPECT_EQ(script.prompts[0].initialColor,
        QColor(int(fill.r >> 8), int(fill.g >> 8), int(fill.b >> 8)));

    // Worked: 0x12, 0xab, 0xef becomes the fill, and the macro parameter is "#12abef", lower case
    // with a leading '#'.
    script.answer(ScriptedPrompts::color(QColor(0x12, 0xab, 0xef)));
    w.paletteSetDefaultColor();
    EXPECT_EQ(w.getPaletteView()->getFillColor(), hmtest::rgb8(0x12, 0xab, 0xef));
    EXPECT_EQ(lastMacro()->getName(), "palette_set_default_color");
    EXPECT_EQ(lastMacro()->getParameters(), "#12abef");
    // The action's icon is repainted in the new fill; its centre pixel is checked.
    const QImage icon = action("Set default color...")->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(0x12, 0xab, 0xef));
}

TEST_F(PaletteCommandsTest, DatabaseStepsWrapAndRandomDrawsStayInside)
{
    HuemillMainWindow& w = openWithDatabase();
    ASSERT_EQ(db_.size(), 693);
    w.setPalette(ramp(4), PF_GIMP, "/x/p.gpl", false, false, false);
    // From no database position, next goes to index 0. The file name and format of the previous
    // palette are kept.
    w.paletteNextDB();
    EXPECT_EQ(w.getPaletteDBIndex(), 0);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, db_.at(0).colors);
    EXPECT_EQ(w.getPaletteFileName(), "/x/p.gpl"); // kept, and the format too
    EXPECT_EQ(w.getPaletteFormat(), PF_GIMP);
    // Prev from 0 wraps to the last index, 692, and next from there wraps back to 0.
    w.palettePrevDB();
    EXPECT_EQ(w.getPaletteDBIndex(), 692);
    w.paletteNextDB();
    EXPECT_EQ(w.getPaletteDBIndex(), 0);

    // Seeding makes the 1000 draws repeat from run to run. Each index must stay within 0..692, and
    // the palette shown must match the last entry drawn.
    std::srand(1);
    for (int i = 0; i < 1000; ++i) {
        w.paletteRandomDB();
        ASSERT_GE(w.getPaletteDBIndex(), 0);
        ASSERT_LE(w.getPaletteDBIndex(), 692);
    }
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, db_.at(w.getPaletteDBIndex()).colors);

    // Browsing: the index of the palette accepted.
    hmtest::ModalResponder<PaletteDBDialog> browse([this](PaletteDBDialog* d) {
        emit d->paletteChanged(db_.at(5));
        d->accept();
    });
    w.paletteBrowseDB();
    EXPECT_TRUE(browse.answered());
    EXPECT_EQ(w.getPaletteDBIndex(), 5);
    w.paletteNextDB();
    EXPECT_EQ(w.getPaletteDBIndex(), 6);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, db_.at(6).colors);
}

TEST_F(PaletteCommandsTest, DatabaseStepsOnAnEmptyDatabaseDoNothing)
{
    // db_.load is not called, so the database is empty. Next, prev and random leave the index at
    // -1, record nothing and keep the palette.
    window_ = std::make_unique<HuemillMainWindow>(&db_); // not loaded
    HuemillMainWindow& w = *window_;
    w.setPalette(ramp(4), 0, QString(), false, false, false);
    const int steps = w.getUndoSystem().count();
    w.paletteNextDB();
    w.palettePrevDB();
    w.paletteRandomDB();
    EXPECT_EQ(w.getPaletteDBIndex(), -1);
    EXPECT_EQ(w.getUndoSystem().count(), steps);
    EXPECT_EQ(w.getPaletteView()->getPalette(), ramp(4));
}

TEST_F(PaletteCommandsTest, ALowerMaximumCutsAnd8BitImageButIsRefusedFor32Bit)
{
    HuemillMainWindow& w = open();
    // An 8-bit indexed image whose palette has 1024 entries.
    w.setImage(indexed8(ramp(1024)), QString(), false, false);
    ASSERT_EQ(w.getPaletteView()->getPalette().colors.size(), 1024u);
    const int steps = w.getUndoSystem().count();
    // Lowering the maximum to 256 cuts the palette to 256 entries in one undo step. Undo restores
    // both the size and the 1024 maximum.
    listAction(w.getMaximumSizeActions(), 256)->trigger();
    EXPECT_EQ(w.getMaximumPaletteSize(), 256);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);
    EXPECT_EQ(checkedValues(w.getMaximumSizeActions()), std::vector<int> {256});
    EXPECT_EQ(w.getUndoSystem().count(), steps + 1);
    w.undo();
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 1024u);
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);

    // With a 32-bit image the lower maximum is refused, check marks as they were.
    listAction(w.getMaximumSizeActions(), 1024)->trigger();
    w.setImage(indexed32(ramp(1024)), QString(), false, false);
    ScriptedPrompts script;
    script.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    // With a 32-bit indexed image the lower maximum is refused with one Information box, and the
    // maximum and check marks stay at 1024.
    listAction(w.getMaximumSizeActions(), 256)->trigger();
    ASSERT_EQ(script.prompts.size(), 1u);
    EXPECT_EQ(script.prompts[0].title, "Image conflict");
    EXPECT_EQ(script.prompts[0].text,
        "The current image may use more colors than the new maximum value.\nPlease close the "
        "image first.");
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_EQ(checkedValues(w.getMaximumSizeActions()), std::vector<int> {1024});
}

} // namespace
