#pragma once
// Settings texts: how a settings dialog's state is written down in settings
// files, built-in presets, the settings table and the settings store.
//
// A complete text is a first line with the settings kind, a blank and the
// version ("2.0.0" when this program writes it), then one "key:value" line
// per setting. Lines end in "\n"; "\r\n" is read as a line end too.
//
// Reading keeps the text's lines as they are: the rest of the first line
// (the version) becomes the first pair, as a key with an empty value, and
// every further line a pair, split at its first ":" and not trimmed; a line
// without ":" gives its trimmed text as key and an empty value. Dialogs
// therefore see the version and empty lines as pairs and ignore keys they do
// not know. Qt Core only.
#include <QString>

#include <utility>
#include <vector>

namespace SettingsText {

using KeyValue = std::pair<QString, QString>;

// The version this program writes.
inline QString version() { return QStringLiteral("2.0.0"); }

struct Parsed {
    QString kind; // the first whitespace-delimited word; empty for an empty text
    QString version; // the rest of the first line, trimmed
    std::vector<KeyValue> pairs; // the version's pair first, then one per line
};

// One line as a (key, value) pair.
KeyValue splitKeyValue(const QString& line);

Parsed parse(const QString& text);

// kind + " " + textVersion + "\n" + settings, where settings are the
// "key:value\n" lines of a dialog.
QString compose(
    const QString& kind, const QString& settings, const QString& textVersion = version());

} // namespace SettingsText
