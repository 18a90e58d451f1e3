/*
 * Puts a Qt message handler in front of the previous one that drops a single exact warning and
 * forwards every other message.
 */
#include "support/PlatformNoteFilter.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace hmtest {

namespace {

QtMessageHandler previous = nullptr;
bool installed = false;

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only an exact match at warning level is dropped; the same text as info, or a longer text,
    // passes on.
    if (type == QtWarningMsg
        && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (previous != nullptr)
        previous(type, context, message);
    else // (Qt 5.15 hands back its default handler, so this is only a guard.)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void installPlatformNoteFilter()
{
    if (installed)
        return;
    // The flag stops a second call from installing the filter over itself, which would leave
    // previous pointing at filter.
    installed = true;
    previous = qInstallMessageHandler(&filter);
}

} // namespace hmtest
