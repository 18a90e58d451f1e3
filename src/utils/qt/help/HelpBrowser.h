#pragma once
// The page view of the help window: a text browser that takes pages,
// pictures and style sheets of help addresses ("qthelp:") from the help
// engine. A link outside the collection is handed to the desktop and the
// browser keeps showing the last help page.
#include <QTextBrowser>
#include <QUrl>

class QHelpEngineCore;

class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    HelpBrowser(QHelpEngineCore* engine, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngineCore* helpEngine_; // borrowed from the help window
    QUrl lastHelpPage_; // the last "qthelp" page loaded
};
