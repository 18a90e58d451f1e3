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
    : QMainWindow(parent), homePage(homePage), startPage(startPage)
{
    initHelpResources();
    createActions();
    createMenus();

    helpEngine
        = new QHelpEngine(QCoreApplication::applicationDirPath() + "/" + "huemill.qhc", this);
    helpEngine->setupData(); // a missing collection just leaves everything empty

    tabs = new QTabWidget(this);
    tabs->addTab(helpEngine->contentWidget(), tr("Contents"));
    indexTab = tabs->addTab(helpEngine->indexWidget(), tr("Index"));

    searchEngine = new QHelpSearchEngine(helpEngine, this);
    // The engine indexes only when told after the collection was set up, which
    // happened above; without an index every search finds nothing.
    searchEngine->scheduleIndexDocumentation();

    browser = new HelpBrowser(helpEngine, this);

    searchDock = new QDockWidget(tr("Search results"), this);
    searchDock->setFeatures(QDockWidget::DockWidgetClosable);
    searchDock->resize(width(), height() / 3);
    searchDock->setWidget(searchEngine->queryWidget());
    searchDock->hide();
    addDockWidget(Qt::BottomDockWidgetArea, searchDock);

    // The result panel joins the tabs with the first finished search; until
    // then the window keeps it.
    QHelpSearchResultWidget* results = searchEngine->resultWidget();
    results->setParent(this);
    results->hide();

    // setSource has an overload with a resource type; the one-argument form is meant.
    const auto showPage = qOverload<const QUrl&>(&QTextBrowser::setSource);
    connect(helpEngine->contentWidget(), &QHelpContentWidget::linkActivated, browser, showPage);
    connect(helpEngine->indexWidget(), &QHelpIndexWidget::documentActivated, browser,
        [this](const QHelpLink& document) { browser->setSource(document.url); });
    connect(searchEngine->queryWidget(), &QHelpSearchQueryWidget::search, this,
        &HelpWidget::startSearch);
    connect(searchEngine, &QHelpSearchEngine::searchingFinished, this, &HelpWidget::showResults);
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWidget::showFoundSite);
    connect(
        browser, &QTextBrowser::sourceChanged, this, qOverload<const QUrl&>(&HelpWidget::update));
    connect(browser, &QTextBrowser::historyChanged, this, &HelpWidget::updateButtons);

    browser->setSource(QUrl(startPage));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setContentsMargins(10, 10, 10, 10);
    setCentralWidget(splitter);
    resize(1000, 600);

    createToolBars();
    updateButtons();
}

HelpWidget::~HelpWidget()
{
    // The browser borrows the engine: it goes first.
    delete searchDock;
    delete browser;
}

void HelpWidget::createActions()
{
    homeAction = new QAction(QIcon(":res/images/nav_home16x16.png"), tr("Go to home page"), this);
    homeAction->setShortcut(QKeySequence(tr("Ctrl+0")));
    homeAction->setStatusTip(tr("Go to home page"));
    connect(homeAction, &QAction::triggered, this, &HelpWidget::goHome);

    backAction = new QAction(QIcon(":res/images/nav_back16x16.png"), tr("Go back"), this);
    backAction->setShortcut(QKeySequence::Back);
    backAction->setStatusTip(tr("Go to previous page"));
    connect(backAction, &QAction::triggered, this, &HelpWidget::goBack);

    forwardAction = new QAction(QIcon(":res/images/nav_fore16x16.png"), tr("Go forward"), this);
    forwardAction->setShortcut(QKeySequence::Forward);
    forwardAction->setStatusTip(tr("Go to next page"));
    connect(forwardAction, &QAction::triggered, this, &HelpWidget::goForward);

    searchAction = new QAction(QIcon(":res/images/magnify16x16.png"), tr("Search ..."), this);
    searchAction->setShortcut(QKeySequence::Find);
    searchAction->setStatusTip(tr("Search in the help"));
    connect(searchAction, &QAction::triggered, this, &HelpWidget::showSearchWidget);
}

void HelpWidget::createMenus()
{
    navigateMenu = menuBar()->addMenu(tr("Navigate"));
    navigateMenu->addAction(homeAction);
    navigateMenu->addAction(forwardAction);
    navigateMenu->addAction(backAction);
    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addAction(searchAction);
}

void HelpWidget::createToolBars()
{
    navigateToolBar = addToolBar(tr("Navigate"));
    navigateToolBar->addAction(homeAction);
    navigateToolBar->addAction(backAction);
    navigateToolBar->addAction(forwardAction);
    searchToolBar = addToolBar(tr("Search"));
    searchToolBar->addAction(searchAction);
}

void HelpWidget::setHomeUrl(const QString& page) { homePage = page; }

void HelpWidget::openLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qthelp"))
        browser->setSource(url);
    else
        QDesktopServices::openUrl(url);
}

void HelpWidget::startSearch() { searchEngine->search(searchEngine->queryWidget()->searchInput()); }

void HelpWidget::goBack()
{
    browser->backward();
    updateButtons();
}

void HelpWidget::goForward()
{
    browser->forward();
    updateButtons();
}

void HelpWidget::goHome()
{
    openLink(QUrl(homePage.isEmpty() ? startPage : homePage));
    tabs->setCurrentIndex(indexTab);
    updateButtons();
}

void HelpWidget::showSearchWidget() { searchDock->show(); }

void HelpWidget::linkActivated(const QUrl& url) { openLink(url); }

void HelpWidget::activateLink(const QUrl& url) { openLink(url); }

void HelpWidget::showFoundSite(const QUrl& url) { openLink(url); }

void HelpWidget::showResults(int)
{
    searchDock->hide();
    QHelpSearchResultWidget* results = searchEngine->resultWidget();
    int resultsTab = tabs->indexOf(results);
    if (resultsTab < 0)
        resultsTab = tabs->addTab(results, tr("Results"));
    tabs->setCurrentIndex(resultsTab);
}

void HelpWidget::update(const QUrl&) { updateButtons(); }

void HelpWidget::openFoundSite(QListWidgetItem*) { }

void HelpWidget::updateButtons()
{
    backAction->setEnabled(browser->isBackwardAvailable());
    forwardAction->setEnabled(browser->isForwardAvailable());
}
