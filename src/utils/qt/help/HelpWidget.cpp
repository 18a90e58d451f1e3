/*
 * Builds and runs the help window. A help engine reads the collection huemill.qhc from the
 * program's folder and feeds the contents and index tabs on the left and the HelpBrowser on the
 * right. A dock holds the search query; each finished search hides it and shows the result list as
 * a tab. Links from the contents, index and results go to the browser, and only qthelp addresses
 * stay inside it. The same actions serve the menus and tool bars, and their back and forward
 * states follow the browser's history.
 */
#include "utils/qt/help/HelpWidget.h"

#include "utils/qt/help/HelpBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

static void initHelpResources()
{
    // The icons live in this static library; referencing the resource's
    // initialiser keeps the linker from dropping it.
    static const bool done = [] {
        Q_INIT_RESOURCE(HelpWidget);
        return true;
    }();
    (void)done;
}

HelpWidget::HelpWidget(const QString& startPage, QWidget* parent, const QString& homePage)
    : QMainWindow(parent), homePage_(homePage), startPage_(startPage)
{
    // This must come before createActions, whose icons come from these resources. createActions
    // must in turn come before createMenus, which adds the actions.
    initHelpResources();
    createActions();
    createMenus();

    helpEngine_
        = new QHelpEngine(QCoreApplication::applicationDirPath() + "/" + "huemill.qhc", this);
    helpEngine_->setupData(); // a missing collection just leaves everything empty

    tabs_ = new QTabWidget(this);
    tabs_->addTab(helpEngine_->contentWidget(), tr("Contents"));
    // Kept for goHome, which brings the left panel back to this tab.
    indexTab_ = tabs_->addTab(helpEngine_->indexWidget(), tr("Index"));

    searchEngine_ = new QHelpSearchEngine(helpEngine_, this);
    // The engine indexes only when told after the collection was set up, which
    // happened above; without an index every search finds nothing.
    searchEngine_->scheduleIndexDocumentation();

    browser_ = new HelpBrowser(helpEngine_, this);

    searchDock_ = new QDockWidget(tr("Search results"), this);
    searchDock_->setFeatures(QDockWidget::DockWidgetClosable);
    // The window has not yet been resized to 1000×600 at this point, so the dock takes a third of
    // the window's earlier height.
    searchDock_->resize(width(), height() / 3);
    searchDock_->setWidget(searchEngine_->queryWidget());
    searchDock_->hide();
    addDockWidget(Qt::BottomDockWidgetArea, searchDock_);

    // The result panel joins the tabs with the first finished search; until
    // then the window keeps it.
    QHelpSearchResultWidget* results = searchEngine_->resultWidget();
    results->setParent(this);
    results->hide();

    // setSource has an overload with a resource type; the one-argument form is meant.
    const auto showPage = qOverload<const QUrl&>(&QTextBrowser::setSource);
    connect(helpEngine_->contentWidget(), &QHelpContentWidget::linkActivated, browser_, showPage);
    // The index reports a QHelpLink; only its address is used.
    connect(helpEngine_->indexWidget(), &QHelpIndexWidget::documentActivated, browser_,
        [this](const QHelpLink& document) { browser_->setSource(document.url); });
    connect(searchEngine_->queryWidget(), &QHelpSearchQueryWidget::search, this,
        &HelpWidget::startSearch);
    connect(searchEngine_, &QHelpSearchEngine::searchingFinished, this, &HelpWidget::showResults);
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWidget::showFoundSite);
    // qOverload picks the URL form of update, which only refreshes the buttons.
    connect(
        browser_, &QTextBrowser::sourceChanged, this, qOverload<const QUrl&>(&HelpWidget::update));
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpWidget::updateButtons);

    // This load creates the first history entry; updateButtons at the end takes it into account.
    browser_->setSource(QUrl(startPage));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // The browser takes all extra width, and the tabs keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setContentsMargins(10, 10, 10, 10);
    setCentralWidget(splitter);
    resize(1000, 600);

    createToolBars();
    // updateButtons needs both browser_ and the actions, so it runs once everything exists.
    updateButtons();
}

HelpWidget::~HelpWidget()
{
    // The browser borrows the engine: it goes first.
    delete searchDock_;
    delete browser_;
}

void HelpWidget::createActions()
{
    homeAction_ = new QAction(QIcon(":res/images/nav_home16x16.png"), tr("Go to home page"), this);
    // The shortcut text goes through tr so it is translated with the labels.
    homeAction_->setShortcut(QKeySequence(tr("Ctrl+0")));
    homeAction_->setStatusTip(tr("Go to home page"));
    connect(homeAction_, &QAction::triggered, this, &HelpWidget::goHome);

    backAction_ = new QAction(QIcon(":res/images/nav_back16x16.png"), tr("Go back"), this);
    backAction_->setShortcut(QKeySequence::Back);
    backAction_->setStatusTip(tr("Go to previous page"));
    connect(backAction_, &QAction::triggered, this, &HelpWidget::goBack);

    forwardAction_ = new QAction(QIcon(":res/images/nav_fore16x16.png"), tr("Go forward"), this);
    forwardAction_->setShortcut(QKeySequence::Forward);
    forwardAction_->setStatusTip(tr("Go to next page"));
    connect(forwardAction_, &QAction::triggered, this, &HelpWidget::goForward);

    searchAction_ = new QAction(QIcon(":res/images/magnify16x16.png"), tr("Search ..."), this);
    searchAction_->setShortcut(QKeySequence::Find);
    searchAction_->setStatusTip(tr("Search in the help"));
    connect(searchAction_, &QAction::triggered, this, &HelpWidget::showSearchWidget);
}

void HelpWidget::createMenus()
{
    navigateMenu_ = menuBar()->addMenu(tr("Navigate"));
    navigateMenu_->addAction(homeAction_);
    navigateMenu_->addAction(forwardAction_);
    navigateMenu_->addAction(backAction_);
    editMenu_ = menuBar()->addMenu(tr("&Edit"));
    editMenu_->addAction(searchAction_);
}

void HelpWidget::createToolBars()
{
    navigateToolBar_ = addToolBar(tr("Navigate"));
    navigateToolBar_->addAction(homeAction_);
    navigateToolBar_->addAction(backAction_);
    navigateToolBar_->addAction(forwardAction_);
    searchToolBar_ = addToolBar(tr("Search"));
    searchToolBar_->addAction(searchAction_);
}

void HelpWidget::setHomeUrl(const QString& page) { homePage_ = page; }

// Only qthelp addresses are shown in the browser; any other scheme is opened by the desktop's
// handler.
void HelpWidget::openLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qthelp"))
        browser_->setSource(url);
    else
        QDesktopServices::openUrl(url);
}

void HelpWidget::startSearch()
{
    // Searches for the text now in the query widget; the results arrive through searchingFinished.
    searchEngine_->search(searchEngine_->queryWidget()->searchInput());
}

void HelpWidget::goBack()
{
    // The buttons are refreshed right away here, as well as through historyChanged.
    browser_->backward();
    updateButtons();
}

void HelpWidget::goForward()
{
    browser_->forward();
    updateButtons();
}

void HelpWidget::goHome()
{
    // An empty home page falls back to the start page. Either one goes through openLink, so a
    // non-help address opens outside the window.
    openLink(QUrl(homePage_.isEmpty() ? startPage_ : homePage_));
    // Also brings the Index tab to the front.
    tabs_->setCurrentIndex(indexTab_);
    updateButtons();
}

void HelpWidget::showSearchWidget() { searchDock_->show(); }

void HelpWidget::linkActivated(const QUrl& url) { openLink(url); }

void HelpWidget::activateLink(const QUrl& url) { openLink(url); }

void HelpWidget::showFoundSite(const QUrl& url) { openLink(url); }

// The hit count is not used.
void HelpWidget::showResults(int)
{
    searchDock_->hide();
    QHelpSearchResultWidget* results = searchEngine_->resultWidget();
    // The result widget becomes a tab only after the first search; later searches switch to that
    // same tab.
    int resultsTab = tabs_->indexOf(results);
    if (resultsTab < 0)
        resultsTab = tabs_->addTab(results, tr("Results"));
    tabs_->setCurrentIndex(resultsTab);
}

void HelpWidget::update(const QUrl&) { updateButtons(); }

void HelpWidget::openFoundSite(QListWidgetItem*) { }

// Enabled state follows the browser's history, so at either end of it the matching action is
// disabled.
void HelpWidget::updateButtons()
{
    backAction_->setEnabled(browser_->isBackwardAvailable());
    forwardAction_->setEnabled(browser_->isForwardAvailable());
}
