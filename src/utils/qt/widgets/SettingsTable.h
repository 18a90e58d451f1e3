#pragma once
// The SQLite table `settings` of the settings database: one row per named
// entry (dialog = settings kind, version, name, vals = the settings lines
// without the first line of a settings text). The table has no key; names
// are kept unique per kind by their users, who look a name up first.
//
// Every value reaches SQLite as a bound parameter, so kinds, names and
// settings may hold any character. A connection that is missing or closed
// behaves as an empty table that refuses every change.
#include <QString>
#include <QStringList>

#include <optional>

class QSqlDatabase;

class SettingsTable {
public:
    struct Entry {
        QString version;
        QString vals;
    };

    // The statement that creates the table when it does not exist yet.
    static QString createStatement();

    // The connection stays owned by the caller; nullptr is allowed.
    explicit SettingsTable(QSqlDatabase* database);

    bool isOpen() const;
    // The names of a kind's entries, in the order they were inserted.
    QStringList names(const QString& kind) const;
    // The first entry of that kind and name; nothing when there is none or
    // the query fails.
    std::optional<Entry> load(const QString& kind, const QString& name) const;
    // Each returns whether its statement ran; removing or renaming a name
    // that is not there runs and changes nothing.
    bool insert(const QString& kind, const QString& name, const QString& vals,
        const QString& version) const;
    bool remove(const QString& kind, const QString& name) const;
    bool rename(const QString& kind, const QString& oldName, const QString& newName) const;

private:
    QSqlDatabase* database_;
};
