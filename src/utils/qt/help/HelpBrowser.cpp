#include "utils/qt/help/HelpBrowser.h"

#include <QDesktopServices>
#include <QHelpEngineCore>
#include <QTextDocument>

HelpBrowser::HelpBrowser(QHelpEngineCore* engine, QWidget* parent)
    : QTextBrowser(parent), helpEngine_(engine)
{ }

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() == QLatin1String("qthelp")) {
        // Pictures and style sheets of a page are no page to come back to.
        if (type == QTextDocument::HtmlResource)
            lastHelpPage_ = name;
        return helpEngine_->fileData(name);
    }
    // Only a followed link leaves the collection; a picture or style sheet
    // outside it is simply not shown.
    if (type != QTextDocument::HtmlResource)
        return QVariant();
    QDesktopServices::openUrl(name);
    return helpEngine_->fileData(lastHelpPage_);
}
