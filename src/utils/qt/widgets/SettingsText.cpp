/*
 * Splits a settings text into its kind and (key, value) pairs, and joins a kind, version and lines
 * back into one. parse reads through a QTextStream, so both "\n" and "\r\n" end a line.
 */
#include "utils/qt/widgets/SettingsText.h"

#include <QTextStream>

namespace SettingsText {

KeyValue splitKeyValue(const QString& line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {line.trimmed(), QString()};
    // For example, "a:b:c" gives ("a", "b:c"), with neither part trimmed.
    return {line.left(colon), line.mid(colon + 1)};
}

Parsed parse(const QString& text)
{
    Parsed parsed;
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    stream >> parsed.kind;
    // The rest of the first line (the version) is the first pair.
    while (!stream.atEnd())
        parsed.pairs.push_back(splitKeyValue(stream.readLine()));
    if (!parsed.pairs.empty())
        parsed.version = parsed.pairs.front().first;
    return parsed;
}

QString compose(const QString& kind, const QString& settings, const QString& textVersion)
{
    return kind + QLatin1Char(' ') + textVersion + QLatin1Char('\n') + settings;
}

} // namespace SettingsText
