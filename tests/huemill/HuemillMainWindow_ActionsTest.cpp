// The action table, the menus and the tool bars, walked against listings
// written from the description of the window.
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "MainWindowFixture.h"

namespace {

// Writes one line per entry of the menu, in the menu's own order: a separator as "---", a submenu
// as "> " plus its text with its own entries after it two spaces further in, and any other action
// as its text. Because order is kept, the test catches moved entries as well as missing ones.
void dumpMenu(const QMenu* menu, const QString& indent, QStringList& out)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + QStringLiteral("---");
        } else if (a->menu()) {
            out << indent + QStringLiteral("> ") + a->text();
            dumpMenu(a->menu(), indent + QStringLiteral("  "), out);
        } else {
            out << indent + a->text();
        }
    }
}

// Builds one newline-ended line per value, each prefixed by the indent. For example, sizes("    ",
// {2, 4}) gives "    2\n    4\n". It fills the numeric submenus of the listing.
QString sizes(const char* indent, std::initializer_list<int> values)
{
    QString out;
    for (int v : values)
        out += QString::fromLatin1(indent) + QString::number(v) + QLatin1Char('\n');
    return out;
}

// The degree sign is built from its code point. Both the expected menu text and the Rotate lookups
// further down append it.
const QString deg = QString(QChar(0x00B0));

// The whole menu bar as one string. Top-level titles sit at column zero and their entries start
// two spaces in. Every line, the last one included, ends in a newline. Mnemonic ampersands stay
// in, because QAction::text returns them.
QString expectedMenus()
{
    return QStringLiteral("&File\n"
                          "  New project\n  Open project...\n  Save project\n  Save project as...\n"
                          "  ---\n"
                          "  Open palette...\n  Save palette\n  Save palette as...\n"
                          "  Export palette as image...\n  Export palette as text...\n"
                          "  ---\n"
                          "  &Open image...\n  &Save image\n  Save image &as...\n  Close image\n"
                          "  ---\n"
                          "  &Print image...\n  &Print palette...\n"
                          "  ---\n"
                          "  E&xit\n"
                          "&Edit\n"
                          "  Undo\n  Redo\n  Clear history\n"
                          "  ---\n"
                          "  Cu&t\n  &Copy\n  &Paste\n  &Replace\n  &Delete\n  &Edit...\n"
                          "  ---\n"
                          "  Select &all\n  Select none\n  Invert selection\n"
                          "  ---\n"
                          "  Selection pattern...\n  Load selection...\n  Save selection...\n"
                          "&Palette\n"
                          "  Browse DB...\n  Random from DB\n  Prior from DB\n  Next from DB\n"
                          "  ---\n"
                          "  Interpolate selected\n"
                          "  > Generate\n"
                          "    By interpolation...\n    By interpolating selected...\n"
                          "    Using cosini...\n"
                          "  > Standard palettes\n"
                          "    Grayscale\n    Extended grayscale\n    Rainbow (256 entries)\n"
                          "    Rainbow (1024 entries)\n"
                          "  ---\n"
                          "  > Adjust colors\n"
                          "    Brighness / contrast...\n    Hue / saturation / value...\n"
                          "    Tint...\n    Gradient tint...\n    Blur...\n"
                          "  ---\n"
                          "  > Reorder\n"
                          "    Invert order\n    Shift by offset...\n    Sort colors...\n"
                          "  > Apply pattern\n"
                          "    Repetition pattern...\n    Append mirrored\n    Persian raster...\n"
                          "  ---\n"
                          "  Resize the palette...\n  Set default color...\n  Fix palette size\n"
                          "  > Set palette size to\n")
        + sizes("    ",
            {2, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 512, 768, 1024, 2048, 4096, 8192})
        + QStringLiteral(
            "&Image\n"
            "  > Generate\n"
            "    Mandelbrot...\n    Julia...\n    Noise...\n"
            "  ---\n"
            "  Convert...\n"
            "  > Fast convert\n"
            "    To grayscale\n    To extended grayscale\n    To continuous grayscale\n"
            "    ---\n"
            "    To 8bit indexed using the last palette\n"
            "    To continuous using the last palette\n"
            "    ---\n"
            "    To 8bit indexed\n"
            "    ---\n"
            "    To 32bit indexed as ints\n"
            "    ---\n"
            "    To continuous\n"
            "  ---\n"
            "  Interpolate colors\n"
            "  ---\n"
            "  > Transform\n"
            "    Mirror horizontally\n    Mirror vertically\n"
            "    ---\n")
        + QStringLiteral("    Rotate 90%1 CW\n    Rotate 90%1 CCW\n").arg(deg)
        + QStringLiteral("  ---\n"
                         "  Export animation...\n"
                         "&View\n"
                         "  &Normal size\n  Zoom in (25 %)\n  Zoom out (25 %)\n"
                         "&Settings\n"
                         "  > Color clipboard format\n"
                         "    RGB hex (#000000)\n    RGB hex (000000)\n    RGB ints (0, 0, 0)\n"
                         "  Palette clipboard format...\n"
                         "  ---\n"
                         "  > Default RGB image action\n"
                         "    Ask...\n    Nothing (keep as RGB)\n    Open convert dialog...\n"
                         "    Convert to 8bit grayscale\n    Convert to 32bit extended grayscale\n"
                         "    Convert to continuous grayscale\n"
                         "    Convert to indexed using last palette\n"
                         "    Convert to continuous using last palette\n"
                         "    Convert to 8bit indexed image\n"
                         "    Convert 32bit assuming int indices\n"
                         "  ---\n"
                         "  > Set maximum palette size\n")
        + sizes("    ", {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536})
        + QStringLiteral("  ---\n"
                         "  > Show tool bars\n"
                         "    Project bar\n    Palette bar\n    Image bar\n    Undo bar\n"
                         "    Edit bar\n    DB bar\n    Export bar\n    Help bar\n"
                         "  Show status bar\n"
                         "&Help\n"
                         "  &About...\n"
                         "  ---\n"
                         "  Help...\n"
                         "  ---\n"
                         "  Visit huemill.example\n");
}

} // namespace

using ActionsTest = MainWindowFixture;

TEST_F(ActionsTest, MenusListEveryEntryInOrder)
{
    HuemillMainWindow& w = open();
    QStringList dump;
    // Each top-level entry's title is written unindented, then its menu is walked starting at two
    // spaces, matching the layout of expectedMenus.
    for (QAction* top : w.menuBar()->actions()) {
        dump << top->text();
        dumpMenu(top->menu(), QStringLiteral("  "), dump);
    }
    // The joined dump lacks the newline after its last line, which expectedMenus has, so one is
    // appended before comparing.
    EXPECT_EQ(dump.join(QLatin1Char('\n')) + QLatin1Char('\n'), expectedMenus());
}

TEST_F(ActionsTest, EightToolBarsHoldTheirActions)
{
    HuemillMainWindow& w = open();
    // Each line is the bar's window title, then its action texts joined by " | ". The comparison
    // is by position, so the bars must be found in this order as well as holding these actions.
    const QStringList expected = {
        "Project: New project | Open project... | Save project | Save project as...",
        "Palette: Open palette... | Save palette | Save palette as...",
        "Image: &Open image... | &Save image | Save image &as...",
        "Undo: Undo | Redo",
        "Edit: Cu&t | &Copy | &Paste | &Delete | &Edit...",
        "DB: Browse DB... | Random from DB | Prior from DB | Next from DB",
        "Export: Export animation...",
        "Help: &About...",
    };
    QStringList actual;
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        QStringList texts;
        for (QAction* a : bar->actions())
            texts << a->text();
        actual << bar->windowTitle() + QStringLiteral(": ") + texts.join(QStringLiteral(" | "));
    }
    EXPECT_EQ(actual, expected);
    // After construction, with no image loaded, the status bar shows its initial message.
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(ActionsTest, ActionCountAndActionsOutsideTheMenus)
{
    HuemillMainWindow& w = open();
    // Only actions parented directly to the window are counted. Submenu holders and separators are
    // then skipped, which leaves the triggerable commands.
    const auto all = w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    int plain = 0;
    for (QAction* a : all)
        if (!a->menu() && !a->isSeparator())
            ++plain;
    // 99 + 18 + 3 + 10 + 9 = 139. The four lists are the ones whose sizes the generated-lists test
    // checks.
    EXPECT_EQ(plain, 139); // 99 single actions and lists of 18, 3, 10 and 9
    struct Hidden {
        const char* text;
        const char* tip;
    };
    // These actions are children of the window but appear in no menu and no tool bar. Each is
    // found by its text and must still carry its status tip and have no shortcut.
    const Hidden hidden[] = {{"Component manipulation...", "Adapt hue / saturation / value..."},
        {"Sharpen...", "Sharpen the palette..."},
        {"Quantisize...", "Quantisizes the image to a indexed format..."},
        {"!!!Gradient...", "Generate a gradient..."},
        {"!!!Moiree...", "Generate a moiree pattern..."},
        {"Apollonian...", "Generate a Apollonian fractal..."},
        {"Plasma", "Generate a plasma image..."}, {"Open PDF docs", "Open PDF docs from web"}};
    for (const Hidden& h : hidden) {
        QAction* a = action(QString::fromLatin1(h.text));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->statusTip(), QString::fromLatin1(h.tip));
        EXPECT_TRUE(a->shortcut().isEmpty()) << h.text;
        // An empty list of associated widgets means no menu or bar shows the action.
        EXPECT_TRUE(a->associatedWidgets().isEmpty()) << h.text; // no menu, no bar
    }
}

TEST_F(ActionsTest, ShortcutsTipsAndIcons)
{
    open();
    struct Row {
        const char* text;
        QKeySequence key;
        const char* tip;
    };
    using K = QKeySequence;
    // A standard key such as K::Open is compared as QKeySequence builds it for the running
    // platform, so those rows follow platform bindings. K() means the action must have no shortcut
    // at all.
    const Row rows[] = {{"Open project...", K(K::Open), "Open project..."},
        {"Save project", K(K::Save), "Save project"},
        {"Save project as...", K(K::SaveAs), "Save project under a new name..."},
        {"&Print image...", K(K::Print), "Print the image..."},
        {"E&xit", K(K::Quit), "Exit the application"}, {"Undo", K(K::Undo), "Undo the last action"},
        {"Redo", K(K::Redo), "Redo the last action"},
        {"Cu&t", K(K::Cut), "Cut the current selection's contents to the clipboard"},
        {"&Copy", K(K::Copy), "Copy the current selection's contents to the clipboard"},
        {"&Paste", K(QStringLiteral("Ctrl+V")),
            "Paste the clipboard's contents into the current selection"},
        {"&Replace", K(K::Replace), "Replace the current selection by clipboard contents"},
        {"&Delete", K(K::Delete), "Delete the selected entries"},
        {"&Edit...", K(QStringLiteral("Ctrl+E")), "Edit the selected entries..."},
        {"Select &all", K(K::SelectAll), "Select all entries"},
        {"Select none", K(), "Deselect all entries"},
        {"Invert selection", K(QStringLiteral("Ctrl+I")), "Invert selection"},
        {"Browse DB...", K(QStringLiteral("Ctrl+D")), "Browse the palette database..."},
        {"Random from DB", K(QStringLiteral("Ctrl+W")), "Choose a random palette from the DB"},
        {"Prior from DB", K(K::Back), "Get the prior palette from the DB"},
        {"Next from DB", K(K::Forward), "Get the next palette from the DB"},
        {"Fix palette size", K(), "When checked, the palette remains its size"},
        {"Interpolate colors", K(),
            "Allow / disallow color interpolation (continuous images only)"},
        {"&Normal size", K(QStringLiteral("Ctrl+0")), "Show image in normal size"},
        {"Zoom in (25 %)", K(QStringLiteral("Ctrl++")), "Zoom into the image"},
        {"Zoom out (25 %)", K(QStringLiteral("Ctrl+-")), "Zoom out of the image"},
        {"Palette clipboard format...", K(),
            "Opens a dialog for defining how a palette shall be copied into the clipboard"},
        {"Visit huemill.example", K(), "Visit the application's web site"},
        {"Show status bar", K(), "Trigger status bar visibility"},
        {"Undo bar", K(), "Trigger undo/redo tool bar visibility"},
        {"DB bar", K(), "Trigger database tool bar visibility"}};
    for (const Row& r : rows) {
        QAction* a = action(QString::fromLatin1(r.text));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut(), r.key) << r.text;
        // Tips are read as UTF-8 to match the literals above.
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.tip)) << r.text;
    }
    // The Rotate texts contain the degree sign, so they are looked up by concatenation rather than
    // from the plain-Latin-1 table.
    QAction* cw = action(QStringLiteral("Rotate 90") + deg + QStringLiteral(" CW"));
    QAction* ccw = action(QStringLiteral("Rotate 90") + deg + QStringLiteral(" CCW"));
    ASSERT_TRUE(cw && ccw);
    EXPECT_EQ(cw->statusTip(), QStringLiteral("Rotate the image clockwise by 90") + deg);
    EXPECT_EQ(ccw->statusTip(), QStringLiteral("Rotate the image counter-clockwise by 90") + deg);

    // Every action with an icon shows a loaded image.
    int withIcon = 0;
    // Every directly owned action that has an icon is counted. Each one must render a 16 x 16
    // pixmap; a null pixmap means its image did not load.
    for (QAction* a : window_->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (a->icon().isNull())
            continue;
        ++withIcon;
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(withIcon, 34);
    EXPECT_FALSE(window_->windowIcon().pixmap(48, 48).isNull());
    // The icon resource must offer exactly these three sizes, in this order.
    const QIcon ico(QStringLiteral(":/res/images/huemill.ico"));
    EXPECT_EQ(ico.availableSizes(), (QList<QSize> {QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

TEST_F(ActionsTest, GeneratedListsCarryDataTipsAndChecks)
{
    HuemillMainWindow& w = open();
    const auto& defaults = w.getDefaultSizeActions();
    // The 18 size entries match the values listed under "Set palette size to". They are plain
    // commands, not checkable options.
    ASSERT_EQ(defaults.size(), 18u);
    EXPECT_EQ(defaults.front()->statusTip(), QStringLiteral("Set the size of the palette to 2"));
    EXPECT_EQ(defaults.back()->data().toInt(), 8192);
    EXPECT_FALSE(defaults.front()->isCheckable());

    const auto& maxima = w.getMaximumSizeActions();
    ASSERT_EQ(maxima.size(), 9u);
    // The expected tip has two spaces before the number, and the comparison is exact, so the
    // spacing is part of the check.
    EXPECT_EQ(maxima[1]->statusTip(), QStringLiteral("Set the maximum palette size to  512"));
    EXPECT_EQ(maxima.back()->data().toInt(), 65536);

    const auto& copies = w.getCopyFormatActions();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(
        copies[2]->statusTip(), QStringLiteral("Set color copy format to  RGB ints (0, 0, 0)"));

    const auto& rgb = w.getRgbOnLoadActions();
    ASSERT_EQ(rgb.size(), 10u);
    EXPECT_EQ(rgb[9]->statusTip(),
        QStringLiteral("Set default action when opening RGB images to  "
                       "'Convert 32bit assuming int indices'"));
    // The entry's data holds its index in the list as a qulonglong. QVariant equality is checked
    // against that type.
    EXPECT_EQ(rgb[9]->data(), QVariant(qulonglong(9)));

    // Collects the texts of the checked entries, in list order, so a result of exactly one text
    // proves the entries are mutually exclusive.
    const auto checked = [](const std::vector<QAction*>& list) {
        QStringList out;
        for (QAction* a : list)
            if (a->isChecked())
                out << a->text();
        return out;
    };
    // The fresh window starts on the first copy format, on "Ask...", and on the 1024 maximum.
    EXPECT_EQ(checked(copies), QStringList {"RGB hex (#000000)"});
    EXPECT_EQ(checked(rgb), QStringList {"Ask..."});
    EXPECT_EQ(checked(maxima), QStringList {"1024"});
    for (const char* show : {"Project bar", "Palette bar", "Image bar", "Undo bar", "Edit bar",
             "DB bar", "Export bar", "Help bar", "Show status bar"})
        EXPECT_TRUE(action(QString::fromLatin1(show))->isChecked()) << show;

    // A list slot checks the triggered entry and unchecks the others.
    rgb[3]->trigger();
    // After the trigger only entry 3 is checked, and the window reports 3 as its RGB action, so
    // the list index and the stored setting agree.
    EXPECT_EQ(checked(rgb), QStringList {"Convert to 8bit grayscale"});
    EXPECT_EQ(w.getRgbOnLoadAction(), 3);
    // A checkable action normally flips on trigger. The entry must still be the only checked one
    // afterwards.
    rgb[3]->trigger(); // triggering the checked entry keeps it checked
    EXPECT_EQ(checked(rgb), QStringList {"Convert to 8bit grayscale"});
    copies[2]->trigger();
    EXPECT_EQ(checked(copies), QStringList {"RGB ints (0, 0, 0)"});
    // The chosen copy format reaches the palette view as index 2, the third entry.
    EXPECT_EQ(w.getPaletteView()->getSingleColorFormat(), 2);
}

TEST_F(ActionsTest, ShowActionsHideAndShowTheirBars)
{
    HuemillMainWindow& w = open();
    w.show();
    QToolBar* edit = nullptr;
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (bar->windowTitle() == QStringLiteral("Edit"))
            edit = bar;
    ASSERT_NE(edit, nullptr);
    QAction* show = action(QStringLiteral("Edit bar"));
    // The bar starts shown and its action checked, so the first trigger hides the bar and unchecks
    // the action; the second trigger restores both.
    show->trigger();
    EXPECT_TRUE(edit->isHidden());
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(edit->isHidden());
    EXPECT_TRUE(show->isChecked());

    QAction* status = action(QStringLiteral("Show status bar"));
    status->trigger();
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(status->isChecked());
}

TEST_F(ActionsTest, SelectionActionsGoStraightToTheView)
{
    HuemillMainWindow& w = open();
    action(QStringLiteral("Select &all"))->trigger();
    // A fresh window holds the 256-entry gray palette, so "Select all" selects 256 indices.
    // Inverting a full selection then leaves it empty.
    EXPECT_EQ(w.getPaletteView()->getSelection().size(), 256u);
    action(QStringLiteral("Invert selection"))->trigger();
    EXPECT_TRUE(w.getPaletteView()->getSelection().empty());
}
