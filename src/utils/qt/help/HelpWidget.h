#pragma once
// The help window: the program's manual from the help collection
// "huemill.qhc" beside the program, with contents, index, full-text search
// and back/forward/home navigation. A missing collection shows empty panels.
#include <QMainWindow>
#include <QString>
#include <QUrl>

class HelpBrowser;
class QAction;
class QDockWidget;
class QHelpEngine;
class QHelpSearchEngine;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolBar;

// The start page of the manual.
inline constexpr const char* HM_HELP_START_PAGE = "qthelp://org.zerlo.huemill/doc/index.html";

class HelpWidget : public QMainWindow {
    Q_OBJECT

public:
    // An empty homePage makes Go to home page return to startPage.
    HelpWidget(
        const QString& startPage, QWidget* parent = nullptr, const QString& homePage = QString());
    ~HelpWidget() override;

    void setHomeUrl(const QString& homePage);

    using QMainWindow::update;

private slots:
    void startSearch();
    void goBack();
    void goForward();
    void goHome();
    void showSearchWidget();
    void linkActivated(const QUrl& url);
    void activateLink(const QUrl& url);
    void showFoundSite(const QUrl& url);
    void showResults(int hits);
    void update(const QUrl& url);
    void openFoundSite(QListWidgetItem* item);
    void updateButtons();

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void openLink(const QUrl& url);

    QDockWidget* searchDock_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QHelpEngine* helpEngine_ = nullptr;
    QHelpSearchEngine* searchEngine_ = nullptr;
    QString homePage_;
    QString startPage_;
    int indexTab_ = -1;
    QAction* backAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
    QAction* homeAction_ = nullptr;
    QAction* searchAction_ = nullptr;
    QToolBar* navigateToolBar_ = nullptr;
    QToolBar* searchToolBar_ = nullptr;
    QMenu* navigateMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
};
