// The palette database browser over the built-in database and a small one.
#include "huemill/dialogs/PaletteDBDialog.h"

#include "PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "huemill/core/PaletteDB.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// A function-local static, so the database is loaded on the first call only, and the address
// passed to each dialog stays valid for the whole test run.
const PaletteDB& builtIn()
{
    static const PaletteDB db = [] {
        PaletteDB d;
        d.load();
        return d;
    }();
    return db;
}

// A palette's name is kept as its HINT_NAME hint.
std::string nameOf(const Palette16& p) { return p.getHint(Palette16::HINT_NAME); }

} // namespace

TEST(PaletteDBDialogTest, OpensOnEveryPaletteWithTheFirstEmitted)
{
    PaletteDBDialog dialog(nullptr, &builtIn());
    EXPECT_EQ(dialog.windowTitle(), "Browse the DB");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.size(), QSize(528, 400));
    EXPECT_EQ(dialog.getSettingsName(), "palette_db");
    EXPECT_EQ(dialog.getSettings(), "");
    // The browser has no settings of its own: its settings text is empty and any settings are
    // accepted.
    EXPECT_TRUE(dialog.setSettings({{"x", "y"}}));
    EXPECT_TRUE(dialog.appliesToImage());
    // The built-in database shows 693 rows, and the first is fractint/2.
    ASSERT_EQ(dialog.table->rowCount(), 693);
    EXPECT_EQ(dialog.table->item(0, 0)->text(), "fractint/2");
    EXPECT_EQ(dialog.table->horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(dialog.table->horizontalHeaderItem(1)->text(), "Palette");
    for (int column : {0, 1})
        EXPECT_EQ(
            dialog.table->horizontalHeader()->sectionResizeMode(column), QHeaderView::Stretch);
    EXPECT_EQ(dialog.table->currentRow(), 0);
    EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->centerButtons());

    // The runner's first recompute emits the first palette, hints included.
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last(), builtIn().at(0));
    Palette16 out;
    dialog.getPalette(out);
    EXPECT_EQ(out, builtIn().at(0));
}

TEST(PaletteDBDialogTest, SubsetsListTheirGroupInDatabaseOrder)
{
    PaletteDBDialog dialog(nullptr, &builtIn());
    const QStringList texts
        = {"all", "fractint", "gimp", "belmor", "tessal96", "plomber", "grunet"};
    const int counts[] = {693, 135, 39, 294, 24, 79, 122};
    ASSERT_EQ(dialog.subsetCombo->count(), texts.size());
    // Runs from the last subset back to "all", so each setCurrentIndex changes the index and
    // triggers the update, including the final move to 0.
    for (int i = texts.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(texts[i].toStdString());
        PaletteRecorder recorder(&dialog);
        dialog.subsetCombo->setCurrentIndex(i);
        EXPECT_EQ(dialog.subsetCombo->currentText(), texts[i]);
        ASSERT_EQ(dialog.table->rowCount(), counts[i]);
        // "all" uses an empty prefix, and each group uses its name plus a slash, such as "gimp/".
        const std::string prefix = i == 0 ? "" : texts[i].toStdString() + "/";
        std::vector<Palette16> expected;
        builtIn().collectByPrefix(prefix, expected);
        ASSERT_EQ(dialog.shownPalettes().size(), expected.size());
        EXPECT_EQ(dialog.shownPalettes().front(), expected.front());
        EXPECT_EQ(dialog.shownPalettes().back(), expected.back());
        EXPECT_EQ(
            dialog.table->item(counts[i] - 1, 0)->text().toStdString(), nameOf(expected.back()));
        EXPECT_EQ(dialog.currentRow(), 0);
        // Switching the subset selects row 0 and emits its palette at least once.
        ASSERT_GE(recorder.count(), 1u);
        EXPECT_EQ(recorder.last(), expected.front());
    }
}

TEST(PaletteDBDialogTest, RowsEmitOnEveryChangeAndStripsAreOpaque)
{
    Palette16 wide;
    // 300 entries with distinct channels and an alpha that alternates between 0 and 0x4000, so the
    // strip's forced alpha can be seen.
    for (int i = 0; i < 300; ++i)
        wide.colors.emplace_back(i << 8, 0x8000, 0xFFFF - (i << 6), i % 2 ? 0 : 0x4000);
    PaletteDB db;
    db.loadFromText("gimp/first;102030405060;\ngimp/second;ffffff;\n");
    PaletteDBDialog dialog(nullptr, &db);
    ASSERT_EQ(dialog.table->rowCount(), 2);

    PaletteRecorder recorder(&dialog);
    dialog.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    dialog.show();
    auto* strip = qobject_cast<QLabel*>(dialog.table->cellWidget(1, 1));
    ASSERT_TRUE(strip);
    // Clicks the strip widget of row 1, not the cell's item, to check that a click on the cell
    // widget also selects the row.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(1, strip->height() / 2));
    EXPECT_EQ(dialog.currentRow(), 1);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(nameOf(recorder.last()), "gimp/second");
    QTest::mouseClick(dialog.table->viewport(), Qt::LeftButton, {},
        dialog.table->visualItemRect(dialog.table->item(0, 0)).center());
    EXPECT_EQ(dialog.currentRow(), 0);
    ASSERT_EQ(recorder.count(), 2u);
    EXPECT_EQ(nameOf(recorder.last()), "gimp/first");

    // The strip has one pixel per entry and is 16 high. Each pixel takes the high byte of each
    // channel with alpha 255. For example, entry 1 gives red 256 >> 8 = 1 and green 0x8000 >> 8 =
    // 0x80.
    const QImage image = PaletteDBDialog::stripImage(wide);
    EXPECT_EQ(image.size(), QSize(300, 16));
    for (int x : {0, 1, 150, 299}) {
        for (int y : {0, 15}) {
            const auto& c = wide.colors[std::size_t(x)];
            EXPECT_EQ(image.pixel(x, y), qRgba(int(c.r >> 8), int(c.g >> 8), int(c.b >> 8), 255));
        }
    }
    // The strip shown for row 1 is one pixel wide.
    EXPECT_EQ(strip->pixmap(Qt::ReturnByValue).size(), QSize(1, 16));
}

TEST(PaletteDBDialogTest, EmptySubsetEmitsNothingAndLeavesTheCallersPalette)
{
    PaletteDB db;
    db.loadFromText("gimp/only;ff0000;\n");
    PaletteDBDialog dialog(nullptr, &db);
    PaletteRecorder recorder(&dialog);
    // Index 3 names a group with no palette in this database, so the table is empty.
    dialog.subsetCombo->setCurrentIndex(3);
    EXPECT_EQ(dialog.table->rowCount(), 0);
    // Even a forced recompute emits nothing when there is no row.
    dialog.recompute(true);
    EXPECT_EQ(recorder.count(), 0u);
    Palette16 out;
    out.colors.emplace_back(1, 2, 3, 4);
    const Palette16 before = out;
    dialog.getPalette(out);
    // With nothing to show, getPalette leaves the caller's palette as it was.
    EXPECT_EQ(out, before);
}

TEST(PaletteDBDialogTest, PrefixNeedsNoSlash)
{
    PaletteDB db;
    db.loadFromText("gimpish;ff0000;\ngimp/a;00ff00;\nfractint/x;0000ff;\n");
    PaletteDBDialog dialog(nullptr, &db);
    // "gimpish" also starts with "gimp", so both rows show, in database order.
    dialog.subsetCombo->setCurrentText("gimp");
    ASSERT_EQ(dialog.table->rowCount(), 2);
    EXPECT_EQ(dialog.table->item(0, 0)->text(), "gimpish");
    EXPECT_EQ(dialog.table->item(1, 0)->text(), "gimp/a");
}
