// The help window on the generated manual. The window opens the collection
// beside the program, and the test binary is built into the same folder as
// the programs, where the build puts huemill.qhc. The search index is kept
// beside the collection too, so the help tests take turns through a lock.
#include "utils/qt/help/HelpWidget.h"

#include "utils/qt/help/HelpBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Catches what the help window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Called by QDesktopServices through the slot name "open" given to setUrlHandler in SetUp, so
    // it has to stay a slot that takes one QUrl; each URL handed over is appended here, which lets
    // the tests check that nothing, or exactly one URL, left the help window.
    void open(const QUrl& url) { urls << url; }

public:
    // URLs in the order they arrived; the tests read only the count and the first entry.
    QList<QUrl> urls;
};

// Polls done and gives the event loop up to 20 ms per pass between checks, so models filled in the
// background can make progress; returns false once more than ms have passed. With a done that
// never becomes true and ms 500, it simply keeps events flowing for about half a second.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Every page of the generated manual lives under this qthelp prefix, so page("formats.html") is
// the prefix with the file name appended; the tests compare browser sources against these URLs.
QString page(const char* name) { return QString("qthelp://org.zerlo.huemill/doc/") + name; }

// Searches every QAction under w for an exact text match. When none matches, it records a
// non-fatal failure and returns nullptr so the test goes on; only ActionsMenusAndToolBars checks
// for null before using the result.
QAction* action(QWidget* w, const QString& text)
{
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

// Each test opens its own window while holding a lock file, so help tests in other processes never
// share the collection's search index at the same moment.
class HelpWidgetTest : public ::testing::Test {
protected:
    // Three steps: check that the collection exists, take the lock, then send external schemes to
    // the catcher so that no real browser or mail program is started.
    void SetUp() override
    {
        const QString dir = QCoreApplication::applicationDirPath();
        // GTEST_FAIL returns from SetUp before lock_ is created, which is why TearDown checks
        // lock_ for null.
        if (!QFile::exists(dir + "/huemill.qhc"))
            GTEST_FAIL() << "no help collection beside the test program in " << dir.toStdString();
        // The lock file sits in the same folder as the collection and its index, so every copy of
        // the test binary built there contends for the same file.
        lock_ = std::make_unique<QLockFile>(dir + "/.huemill-helptest.lock");
        // A stale lock time of zero turns off the age-based staleness check, so a long search test
        // keeps its lock and another process cannot take it over merely because time has passed.
        lock_->setStaleLockTime(0);
        // lock() blocks until the other process releases the lock, which makes the help tests take
        // turns rather than fail.
        ASSERT_TRUE(lock_->lock());
        // These are the schemes an outside link in the manual can use; the catcher's "open" slot
        // receives each one.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &catcher_, "open");
    }

    // The order matters. Handlers are removed first, then the window and its search engine are
    // destroyed while the lock is still held, and only after that is the lock released for the
    // next process.
    void TearDown() override
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        help_.reset();
        // lock_ is still null when SetUp stopped at the missing-collection check.
        if (lock_)
            lock_->unlock();
    }

    // Replaces any earlier window. The start page is always index.html; an empty home means the
    // start page also acts as home, as BackForwardAndHome checks.
    HelpWidget* open(const QString& home = QString())
    {
        help_ = std::make_unique<HelpWidget>(page("index.html"), nullptr, home);
        return help_.get();
    }

    // Both helpers return the first child of that type, or null if there is none; the layout test
    // checks the splitter's children against them.
    HelpBrowser* browser() { return help_->findChild<HelpBrowser*>(); }
    QTabWidget* tabs() { return help_->findChild<QTabWidget*>(); }

    // Members are destroyed in reverse order: help_ first, then catcher_, then lock_ last. So the
    // window is gone before the URL handler object, and the lock outlives both.
    std::unique_ptr<QLockFile> lock_;
    UrlCatcher catcher_;
    std::unique_ptr<HelpWidget> help_;
};

// Expected start state: a 1000 by 600 window with a splitter holding the Contents and Index tabs
// on the left and the browser on the right, a hidden, closable-only results dock at the bottom,
// and both history actions disabled.
TEST_F(HelpWidgetTest, OpensTheStartPage)
{
    open();
    EXPECT_EQ(browser()->source(), QUrl(page("index.html")));
    EXPECT_TRUE(browser()->toPlainText().contains("Huemill manual"));
    EXPECT_EQ(help_->size(), QSize(1000, 600));
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), "Contents");
    EXPECT_EQ(tabs()->tabText(1), "Index");
    auto* splitter = qobject_cast<QSplitter*>(help_->centralWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), tabs());
    EXPECT_EQ(splitter->widget(1), browser());
    EXPECT_EQ(splitter->contentsMargins(), QMargins(10, 10, 10, 10));
    auto* dock = help_->findChild<QDockWidget*>();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "Search results");
    // Only Closable is set, so the dock can be neither moved nor floated.
    EXPECT_EQ(dock->features(), QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(help_->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(action(help_.get(), "Go back")->isEnabled());
    EXPECT_FALSE(action(help_.get(), "Go forward")->isEnabled());
}

// Checks all four actions, with their shortcut, status tip and icon, and their placement. The
// Navigate menu lists forward before back, while the Navigate tool bar lists back before forward.
TEST_F(HelpWidgetTest, ActionsMenusAndToolBars)
{
    open();
    struct Expected {
        const char* text;
        QKeySequence shortcut;
        const char* statusTip;
    };
    const Expected expected[] = {
        {"Go to home page", QKeySequence("Ctrl+0"), "Go to home page"},
        {"Go back", QKeySequence(QKeySequence::Back), "Go to previous page"},
        {"Go forward", QKeySequence(QKeySequence::Forward), "Go to next page"},
        {"Search ...", QKeySequence(QKeySequence::Find), "Search in the help"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        QAction* a = action(help_.get(), e.text);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut(), e.shortcut);
        EXPECT_EQ(a->statusTip(), e.statusTip);
        EXPECT_FALSE(a->icon().isNull());
    }
    // Exactly two menus. Only the Edit menu's text carries a mnemonic ampersand.
    QList<QAction*> menus = help_->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "Navigate");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    QStringList navigate;
    for (QAction* a : menus[0]->menu()->actions())
        navigate << a->text();
    EXPECT_EQ(navigate, QStringList({"Go to home page", "Go forward", "Go back"}));
    ASSERT_EQ(menus[1]->menu()->actions().size(), 1);
    EXPECT_EQ(menus[1]->menu()->actions()[0]->text(), "Search ...");

    // The bars are expected in the order findChildren reports them, with Navigate first and Search
    // second.
    QList<QToolBar*> bars = help_->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->windowTitle(), "Navigate");
    QStringList navigateBar;
    for (QAction* a : bars[0]->actions())
        navigateBar << a->text();
    EXPECT_EQ(navigateBar, QStringList({"Go to home page", "Go back", "Go forward"}));
    EXPECT_EQ(bars[1]->windowTitle(), "Search");
    ASSERT_EQ(bars[1]->actions().size(), 1);
    EXPECT_EQ(bars[1]->actions()[0]->text(), "Search ...");
}

TEST_F(HelpWidgetTest, BackForwardAndHome)
{
    open();
    // Setting a source pushes the start page onto the history, which is what enables Go back.
    browser()->setSource(QUrl(page("formats.html")));
    EXPECT_TRUE(browser()->toPlainText().contains("Palette formats"));
    EXPECT_TRUE(action(help_.get(), "Go back")->isEnabled());
    EXPECT_FALSE(action(help_.get(), "Go forward")->isEnabled());

    action(help_.get(), "Go back")->trigger();
    EXPECT_EQ(browser()->source(), QUrl(page("index.html")));
    EXPECT_FALSE(action(help_.get(), "Go back")->isEnabled());
    EXPECT_TRUE(action(help_.get(), "Go forward")->isEnabled());

    action(help_.get(), "Go forward")->trigger();
    EXPECT_EQ(browser()->source(), QUrl(page("formats.html")));
    EXPECT_TRUE(action(help_.get(), "Go back")->isEnabled());
    EXPECT_FALSE(action(help_.get(), "Go forward")->isEnabled());

    // Without a home address, home is the start page.
    action(help_.get(), "Go to home page")->trigger();
    // Going home also switches the side panel to the Index tab (index 1).
    EXPECT_EQ(browser()->source(), QUrl(page("index.html")));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    // Home is an internal page, so nothing goes to the desktop.
    EXPECT_TRUE(catcher_.urls.isEmpty());

    // setHomeUrl retargets the same action from now on.
    help_->setHomeUrl(page("converter.html"));
    action(help_.get(), "Go to home page")->trigger();
    EXPECT_EQ(browser()->source(), QUrl(page("converter.html")));
}

TEST_F(HelpWidgetTest, GivenHomePage)
{
    open(page("dialogs.html"));
    action(help_.get(), "Go to home page")->trigger();
    EXPECT_EQ(browser()->source(), QUrl(page("dialogs.html")));
    EXPECT_TRUE(browser()->toPlainText().contains("Stored settings and presets"));
}

TEST_F(HelpWidgetTest, ContentsAndIndexShowTheirPages)
{
    open();
    auto* contents = help_->findChild<QHelpContentWidget*>();
    auto* index = help_->findChild<QHelpIndexWidget*>();
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(index, nullptr);
    QAbstractItemModel* contentModel = contents->model();
    // The content model is filled in the background, so the test waits up to 30 seconds for its
    // first row.
    ASSERT_TRUE(waitFor([&] { return contentModel->rowCount() > 0; }));
    const QModelIndex root = contentModel->index(0, 0);
    EXPECT_EQ(contentModel->data(root).toString(), "Huemill manual");
    // The root entry has four chapters; row 1 under the root is the formats chapter.
    ASSERT_TRUE(waitFor([&] { return contentModel->rowCount(root) == 4; }));
    const QModelIndex formats = contentModel->index(1, 0, root);
    EXPECT_EQ(contentModel->data(formats).toString(), "Palette formats");
    emit contents->activated(formats); // as a click or Enter on the entry
    EXPECT_EQ(browser()->source(), QUrl(page("formats.html")));
    EXPECT_TRUE(action(help_.get(), "Go back")->isEnabled());

    // The index model loads in the background too.
    ASSERT_TRUE(waitFor([&] { return index->model()->rowCount() > 0; }));
    // After filtering for the keyword, row 0 is the first matching entry, and activating it opens
    // the converter page.
    index->filterIndices("huepress");
    index->setCurrentIndex(index->model()->index(0, 0));
    index->activateCurrentItem();
    EXPECT_EQ(browser()->source(), QUrl(page("converter.html")));
    EXPECT_TRUE(browser()->toPlainText().contains("command line"));
}

TEST_F(HelpWidgetTest, ExternalLinksGoToTheDesktop)
{
    open();
    browser()->setSource(QUrl(page("formats.html")));
    const QUrl external("https://en.wikipedia.org/wiki/Palette_(computing)");
    browser()->setSource(external); // what following the link in the page does
    // Exactly one hand-off, and it is the link's own URL.
    ASSERT_EQ(catcher_.urls.size(), 1);
    EXPECT_EQ(catcher_.urls[0], external);
    // The page that held the link stays, not its style sheet or anything else.
    EXPECT_TRUE(browser()->toPlainText().contains("Palette formats"));
    EXPECT_TRUE(browser()->toPlainText().contains("Exports as text"));
}

// Calls loadResource directly so that each kind of resource can be checked apart from navigation.
TEST_F(HelpWidgetTest, OnlyFollowedLinksGoToTheDesktop)
{
    open();
    HelpBrowser* b = browser();
    // Pictures and style sheets from outside are neither shown nor opened.
    EXPECT_FALSE(
        b->loadResource(QTextDocument::ImageResource, QUrl("https://example.org/a.png")).isValid());
    EXPECT_FALSE(
        b->loadResource(QTextDocument::StyleSheetResource, QUrl("https://example.org/a.css"))
            .isValid());
    // Refused images and style sheets are not handed to the desktop either.
    EXPECT_TRUE(catcher_.urls.isEmpty());
    // A help style sheet does not become the page to come back to.
    EXPECT_FALSE(b->loadResource(QTextDocument::StyleSheetResource, QUrl(page("help.css")))
                     .toByteArray()
                     .isEmpty());
    // An HTML request for a mail URL returns the page already shown, which contains the manual's
    // title, while the URL itself goes to the catcher.
    const QByteArray shown
        = b->loadResource(QTextDocument::HtmlResource, QUrl("mailto:someone@example.org"))
              .toByteArray();
    EXPECT_TRUE(shown.contains("Huemill manual"));
    ASSERT_EQ(catcher_.urls.size(), 1);
    EXPECT_EQ(catcher_.urls[0], QUrl("mailto:someone@example.org"));
}

TEST_F(HelpWidgetTest, SearchFindsAWordAndReusesTheResultsTab)
{
    open();
    auto* engine = help_->findChild<QHelpSearchEngine*>();
    ASSERT_NE(engine, nullptr);
    // The spy has to exist before the wait starts; indexing can take up to a minute on a fresh
    // index.
    QSignalSpy indexed(engine, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(60000));

    action(help_.get(), "Search ...")->trigger();
    auto* dock = help_->findChild<QDockWidget*>();
    // Triggering Search reveals the results dock.
    EXPECT_TRUE(dock->isVisible() || !dock->isHidden());

    auto* query = engine->queryWidget();
    QSignalSpy finished(engine, &QHelpSearchEngine::searchingFinished);
    // Two rounds prove that the second search reuses the Results tab instead of adding a fourth
    // tab.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        action(help_.get(), "Search ...")->trigger();
        query->setSearchInput(round == 0 ? "Persian" : "swatches");
        emit query->search();
        // A count above round covers a finish signal that came while search() was being emitted.
        // For example, round 1 needs a second emission, so a count of 2 skips the wait.
        ASSERT_TRUE(finished.count() > round || finished.wait(30000));
        // Once results arrive, the dock is hidden again and the results show as the third tab,
        // which becomes current.
        EXPECT_TRUE(dock->isHidden());
        ASSERT_EQ(tabs()->count(), 3); // one Results tab, reused
        EXPECT_EQ(tabs()->tabText(2), "Results");
        EXPECT_EQ(tabs()->currentIndex(), 2);
        ASSERT_GE(engine->searchResultCount(), 1);
        const QUrl expected = page(round == 0 ? "dialogs.html" : "formats.html");
        bool found = false;
        // Walks all results, from 0 to the result count, looking for the page expected to contain
        // the query word.
        for (const QHelpSearchResult& r : engine->searchResults(0, engine->searchResultCount()))
            found = found || r.url() == expected;
        EXPECT_TRUE(found);
    }

    // A found page is shown in the browser.
    emit engine->resultWidget()->requestShowLink(QUrl(page("dialogs.html")));
    EXPECT_EQ(browser()->source(), QUrl(page("dialogs.html")));

    // Let the query field's fade animation end; it frees itself when done.
    waitFor([] { return false; }, 500);
}

// The window beside a program without a collection: a copy of this binary in
// an empty folder runs the probe below.
TEST_F(HelpWidgetTest, MissingCollectionShowsEmptyPanels)
{
    // The folder goes under the build directory, and QTemporaryDir replaces the X's to make it
    // unique; it is removed, together with the copy, when dir goes out of scope.
    QTemporaryDir dir(QString(HM_BINARY_DIR) + "/helpprobe-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + "/test_widgets";
    // The copy lands in a new, empty folder, so no collection sits beside it and QFile::copy does
    // not meet an existing file.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess probe;
    // Merged channels put GoogleTest's summary into the output that is checked below.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // The probe is one case of this binary: a shard setting inherited from
    // this run would leave it out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    probe.setProcessEnvironment(env);
    // The probe case is disabled, so it runs only when asked for both by the filter and by the
    // also-run-disabled flag.
    probe.start(copy,
        {"--gtest_also_run_disabled_tests",
            "--gtest_filter=HelpWidgetProbe.DISABLED_NoCollectionBesideProgram"});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(probe.readAll());
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    // An exit code of 0 alone would also come from a filter that matched no test, so the summary
    // line has to confirm that exactly one test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The DISABLED_ prefix keeps this case out of normal runs; only the copied binary runs it.
TEST(HelpWidgetProbe, DISABLED_NoCollectionBesideProgram)
{
    // Guards against running beside a real collection, where the empty-panel checks would be
    // meaningless.
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/huemill.qhc"));
    HelpWidget help(page("index.html"));
    auto* contents = help.findChild<QHelpContentWidget*>();
    auto* index = help.findChild<QHelpIndexWidget*>();
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(index, nullptr);
    // Gives any queued loading one pass before the row counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(contents->model()->rowCount(), 0);
    EXPECT_EQ(index->model()->rowCount(), 0);
    EXPECT_TRUE(help.findChild<HelpBrowser*>()->toPlainText().isEmpty());
    // At least the help window itself is top-level. None of the top-level widgets may be a
    // QMessageBox, meaning a missing collection raises no error box.
    EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
}

} // namespace

#include "HelpWidgetTest.moc"
