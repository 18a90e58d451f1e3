#include "huemill/propertybrowser/HMPropertyWidget.h"

#include "../MainWindowFixture.h"

#include "huemill/propertybrowser/QtTreePropertyBrowser.h"
#include "support/Files.h"
#include "utils/image/HMImage.h"
#include "utils/palette/PaletteFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

Palette16 colors(int n)
{
    Palette16 p;
    for (int i = 0; i < n; ++i)
        p.addColor(i << 8, 0, 0, 65535);
    return p;
}

std::unique_ptr<HMImage> image(HMImage::ImageMode mode, int width, int height)
{
    const Palette16 pal = colors(4);
    const int pixels = width * height;
    switch (mode) {
    case HMImage::MODE_RGB:
        return std::make_unique<HMImage>(width, height, mode, new unsigned int[pixels](), pal);
    case HMImage::MODE_INDEXED_8BIT:
        return std::make_unique<HMImage>(
            width, height, mode, new unsigned char[((width + 3) & ~3) * height](), pal);
    case HMImage::MODE_INDEXED_32BIT:
        return std::make_unique<HMImage>(width, height, mode, new unsigned int[pixels](), pal);
    default:
        return std::make_unique<HMImage>(width, height, mode, new float[pixels](), pal);
    }
}

// The window's layout puts no size limit on the window itself: the offscreen
// platform warns about size limits of a shown window.
void placeInWindow(QWidget* browser, QWidget* window)
{
    auto* layout = new QHBoxLayout(window);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(browser);
}

// The panel as the main window holds it: the browser in a layout of the
// window, the panel itself without parent.
class HMPropertyWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        panel_ = new HMPropertyWidget(window_.get(), 241);
        placeInWindow(panel_->getBrowser(), window_.get());
    }
    void TearDown() override
    {
        delete panel_; // before the window, as the main window's destructor does
        window_.reset();
    }

    QTreeWidget* tree() const { return panel_->getBrowser()->treeWidget(); }
    QTreeWidgetItem* group(int i) const { return tree()->topLevelItem(i); }
    // Value of row `row` of group `g` (0 "Palette", 1 "Image").
    QString value(int g, int row) const { return group(g)->child(row)->text(1); }
    QStringList values(int g) const
    {
        QStringList list;
        for (int i = 0; i < group(g)->childCount(); ++i)
            list << value(g, i);
        return list;
    }

    std::unique_ptr<QWidget> window_;
    HMPropertyWidget* panel_ = nullptr;
};

} // namespace

TEST_F(HMPropertyWidgetTest, ShowsTwoShadedGroupsOfFourEmptyDisabledRowsBeforeTheFirstUpdate)
{
    QtTreePropertyBrowser* browser = panel_->getBrowser();
    EXPECT_EQ(panel_->parent(), nullptr);
    EXPECT_TRUE(browser->propertiesWithoutValueMarked());
    EXPECT_FALSE(browser->rootIsDecorated());
    EXPECT_FALSE(browser->isHeaderVisible());
    ASSERT_EQ(tree()->columnCount(), 2);
    ASSERT_EQ(tree()->topLevelItemCount(), 2);

    const struct {
        QString name;
        QStringList rows;
    } groups[] = {
        {"Palette", {"Name", "Comment", "File", "Size"}},
        {"Image", {"File", "Height", "Width", "Mode"}},
    };
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(groups[g].name.toStdString());
        QTreeWidgetItem* item = group(g);
        EXPECT_EQ(item->text(0), groups[g].name);
        EXPECT_EQ(item->text(1), QString());
        EXPECT_TRUE(item->isExpanded());
        EXPECT_TRUE(browser->isMarked(item));
        QStringList labels;
        for (int r = 0; r < item->childCount(); ++r) {
            QTreeWidgetItem* row = item->child(r);
            labels << row->text(0);
            EXPECT_EQ(row->text(1), QString());
            EXPECT_TRUE(row->isDisabled());
            EXPECT_FALSE(row->flags() & Qt::ItemIsEditable);
            EXPECT_FALSE(browser->isMarked(row));
        }
        EXPECT_EQ(labels, groups[g].rows);
    }
    EXPECT_EQ(tree()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(HMPropertyWidgetTest, IsFixedToTheGivenWidthAndShowsAllTenRowsWithoutScrolling)
{
    QtTreePropertyBrowser* browser = panel_->getBrowser();
    EXPECT_EQ(browser->width(), 241); // before it is shown, for the window's layout
    EXPECT_EQ(browser->minimumWidth(), 241);
    EXPECT_EQ(browser->maximumWidth(), 241);
    EXPECT_EQ(browser->minimumHeight(), browser->maximumHeight());

    window_->resize(600, 700);
    window_->show();
    QApplication::processEvents();
    EXPECT_EQ(browser->width(), 241);
    EXPECT_EQ(tree()->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(tree()->verticalScrollBar()->isVisible());
    const QRect viewport = tree()->viewport()->rect();
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it, ++rows) {
        const QRect r = tree()->visualItemRect(*it);
        EXPECT_FALSE(r.isEmpty()) << (*it)->text(0).toStdString();
        EXPECT_TRUE(viewport.contains(r)) << (*it)->text(0).toStdString();
    }
    EXPECT_EQ(rows, 10);

    // Filled rows keep the size.
    Palette16 named = colors(1024);
    named.setHint(
        Palette16::HINT_COMMENT, "a comment far longer than the panel is wide, by some way");
    auto img = image(HMImage::MODE_CONTINUOUS, 4000, 3000);
    panel_->updateProperties(named, img.get(), "/tmp/a/long/folder/name/render.npy");
    QApplication::processEvents();
    EXPECT_EQ(browser->width(), 241);
    EXPECT_EQ(tree()->verticalScrollBar()->maximum(), 0);
}

TEST_F(HMPropertyWidgetTest, ShowsTheModeOfEveryKindOfImage)
{
    const Palette16 pal = colors(256);
    panel_->updateProperties(pal, nullptr, "ignored.png");
    EXPECT_EQ(values(1), (QStringList {"", "", "", "N/A"}));

    const struct {
        HMImage::ImageMode mode;
        bool interpolate;
        const char* text;
    } cases[] = {
        {HMImage::MODE_RGB, false, "RGB"}, {HMImage::MODE_INDEXED_8BIT, false, "indexed 8bit"},
        {HMImage::MODE_INDEXED_32BIT, false, "indexed 32bit"},
        {HMImage::MODE_CONTINUOUS, false, "continuous"},
        {HMImage::MODE_CONTINUOUS, true, "continuous (interpolated)"},
        {HMImage::MODE_INDEXED_8BIT, true, "indexed 8bit"}, // the flag means nothing here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto img = image(c.mode, 7, 3);
        img->setInterpolate(c.interpolate);
        panel_->updateProperties(pal, img.get(), "/home/u/pictures/bild.png");
        EXPECT_EQ(values(1), (QStringList {"/home/u/pictures/bild.png", "3", "7", c.text}));
        EXPECT_EQ(HMPropertyWidget::modeText(img.get()), QString(c.text));
    }

    // Back to no image: the image rows empty again.
    panel_->updateProperties(pal, nullptr, "/home/u/pictures/bild.png");
    EXPECT_EQ(values(1), (QStringList {"", "", "", "N/A"}));
}

TEST_F(HMPropertyWidgetTest, ShowsThePaletteHintsAsUtf8AndItsSize)
{
    panel_->updateProperties(colors(256), nullptr, QString());
    EXPECT_EQ(values(0), (QStringList {"", "", "", "256"}));

    // "Grün–Blau", "日本 ✓ café", the file "grün.blau.gpl".
    const char* name = "Gr\xc3\xbcn\xe2\x80\x93"
                       "Blau";
    const char* comment = "\xe6\x97\xa5\xe6\x9c\xac \xe2\x9c\x93 caf\xc3\xa9";
    Palette16 pal = colors(3);
    pal.setFileInfo("/tmp/farben/gr\xc3\xbcn.blau.gpl"); // sets the name too
    pal.setHint(Palette16::HINT_NAME, name);
    pal.setHint(Palette16::HINT_COMMENT, comment);
    panel_->updateProperties(pal, nullptr, QString());
    EXPECT_EQ(values(0),
        (QStringList {QString::fromUtf8(name), QString::fromUtf8(comment),
            QString::fromUtf8("gr\xc3\xbcn"), "3"}));

    panel_->updateProperties(Palette16(), nullptr, QString());
    EXPECT_EQ(values(0), (QStringList {"", "", "", "0"}));
}

// A comment of megabytes (the names of a large palette) is shown as a prefix
// of at most 4096 characters and an ellipsis: every repaint lays out the
// shown text, and the whole comment kept the window from answering. A
// comment up to the bound is shown as it is; a character beyond the bound
// that has two UTF-16 halves is not cut in two.
TEST_F(HMPropertyWidgetTest, ShowsABoundedPrefixOfALongComment)
{
    const int bound = 4096;
    const QString ellipsis(QChar(0x2026));
    const std::string eightMegabytes(size_t(8) << 20, 'n');
    std::string wide; // "日" is three bytes, one UTF-16 unit
    for (int i = 0; i < (1 << 20); ++i)
        wide += "\xe6\x97\xa5";
    const std::string clef = std::string(bound - 1, 'c') + "\xf0\x9d\x84\x9e" + "more";
    const struct {
        const char* what;
        std::string comment;
        QString shown;
    } cases[] = {
        {"at the bound", std::string(bound, 'b'), QString(bound, QChar('b'))},
        {"one beyond", std::string(bound + 1, 'b'), QString(bound, QChar('b')) + ellipsis},
        {"eight megabytes", eightMegabytes, QString(bound, QChar('n')) + ellipsis},
        {"three-byte characters", wide, QString(bound, QChar(0x65e5)) + ellipsis},
        {"a pair across the bound", clef, QString(bound - 1, QChar('c')) + ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Palette16 pal = colors(3);
        pal.setHint(Palette16::HINT_COMMENT, c.comment);
        panel_->updateProperties(pal, nullptr, QString());
        ASSERT_EQ(value(0, 1).size(), c.shown.size());
        EXPECT_EQ(value(0, 1), c.shown);
        EXPECT_EQ(pal.getHint(Palette16::HINT_COMMENT), c.comment);
        EXPECT_TRUE(group(0)->child(1)->isDisabled());
        EXPECT_FALSE(group(0)->child(1)->flags() & Qt::ItemIsEditable);
    }

    // Shown and repainted with the longest comment: the window answers.
    QElapsedTimer timer;
    timer.start();
    window_->resize(600, 700);
    window_->show();
    for (int i = 0; i < 3; ++i) {
        tree()->viewport()->repaint();
        QApplication::processEvents();
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(panel_->getBrowser()->width(), 241);
}

TEST(HMPropertyWidgetLifetimeTest, TheBrowserOutlivesThePanelAndTouchesNoProperty)
{
    auto window = std::make_unique<QWidget>();
    auto* panel = new HMPropertyWidget(window.get(), 241);
    QtTreePropertyBrowser* browser = panel->getBrowser();
    placeInWindow(browser, window.get());
    window->show();
    panel->updateProperties(colors(5), nullptr, QString());
    QApplication::processEvents();

    delete panel;
    EXPECT_EQ(browser->properties().size(), 0);
    EXPECT_EQ(browser->treeWidget()->topLevelItemCount(), 0);
    QApplication::processEvents(); // a repaint of the emptied browser
    window.reset(); // deletes the browser; ASan sees any touched property
}

TEST(HMPropertyWidgetLifetimeTest, ABrowserNeverPlacedGoesWithThePanel)
{
    auto* panel = new HMPropertyWidget(nullptr, 241);
    QPointer<QtTreePropertyBrowser> browser = panel->getBrowser();
    delete panel;
    EXPECT_TRUE(browser.isNull());
}

using PanelCommentWindowTest = MainWindowFixture;

// A palette file whose names make a comment of megabytes, as a user opens it:
// the window answers, the panel shows the prefix, the document keeps the
// whole comment, and a project saved from it brings the whole of it back.
TEST_F(PanelCommentWindowTest, AMegabyteCommentShowsAPrefixAndIsSavedWhole)
{
    std::string text, comment;
    for (int i = 0; i < 256; ++i) { // 256 names of 16 K characters: 4 MB
        const std::string name = std::to_string(i) + std::string(16384, char('a' + i % 26));
        text += "1 2 3 " + name + "\n";
        comment += " " + name;
    }
    const QString map = home_.filePath(QStringLiteral("names.map"));
    ASSERT_TRUE(hmtest::writeFile(QFile::encodeName(map).toStdString(), text));
    const QString shown = QString::fromStdString(comment.substr(0, 4096)) + QChar(0x2026);

    HuemillMainWindow& w = open();
    w.show();
    ASSERT_TRUE(w.loadPalette(map, PF_FRACTINT));
    ASSERT_EQ(panel(QStringLiteral("Palette"), QStringLiteral("Comment")).size(), shown.size());
    EXPECT_EQ(panel(QStringLiteral("Palette"), QStringLiteral("Comment")), shown);
    EXPECT_EQ(w.currentPalette().getHint(Palette16::HINT_COMMENT), comment);
    QElapsedTimer timer;
    timer.start();
    for (QTreeWidget* tree : w.findChildren<QTreeWidget*>())
        tree->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 5000);

    const QString project = home_.filePath(QStringLiteral("names.hmp"));
    ASSERT_TRUE(w.saveProjectFile(project));
    HuemillMainWindow& again = reopen();
    ASSERT_TRUE(again.loadProject(project));
    EXPECT_EQ(again.currentPalette().getHint(Palette16::HINT_COMMENT), comment);
    EXPECT_EQ(panel(QStringLiteral("Palette"), QStringLiteral("Comment")), shown);
}
