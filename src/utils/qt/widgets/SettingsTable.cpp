/*
 * Wraps a caller-owned SQL connection with prepared statements on the `settings` table, where the
 * dialog column holds the settings kind. Each method first checks isOpen, so a null or closed
 * connection makes reads come back empty and changes return false. Then it prepares, binds and
 * executes, and it returns early on any failure. Nothing here makes names unique, so load takes
 * the earliest row with that kind and name, while remove and rename act on every such row.
 */
#include "utils/qt/widgets/SettingsTable.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

QString SettingsTable::createStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS `settings` (dialog text, version text, name text, vals text)");
}

SettingsTable::SettingsTable(QSqlDatabase* database) : database_(database) { }

// The null test comes first, so a nullptr connection is never dereferenced.
bool SettingsTable::isOpen() const { return database_ != nullptr && database_->isOpen(); }

QStringList SettingsTable::names(const QString& kind) const
{
    QStringList names;
    if (!isOpen())
        return names;
    // Without the order, an index on the name would return the names sorted.
    QSqlQuery query(*database_);
    // A failed prepare or exec gives the same empty list as a kind with no entries.
    if (!query.prepare("SELECT name FROM settings WHERE dialog = :dialog ORDER BY rowid"))
        return names;
    query.bindValue(":dialog", kind);
    if (!query.exec())
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::optional<SettingsTable::Entry> SettingsTable::load(
    const QString& kind, const QString& name) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(*database_);
    // With duplicates present, ORDER BY rowid and a single next() pick the row inserted first.
    if (!query.prepare("SELECT vals, version FROM settings WHERE dialog = :dialog AND name = :name "
                       "ORDER BY rowid"))
        return std::nullopt;
    query.bindValue(":dialog", kind);
    query.bindValue(":name", name);
    // A failed query and a missing name both give nullopt.
    if (!query.exec() || !query.next())
        return std::nullopt;
    // The columns were selected as vals and then version, so index 1 fills Entry's first field
    // (version) and index 0 fills vals.
    return Entry {query.value(1).toString(), query.value(0).toString()};
}

bool SettingsTable::insert(
    const QString& kind, const QString& name, const QString& vals, const QString& version) const
{
    if (!isOpen())
        return false;
    QSqlQuery query(*database_);
    if (!query.prepare("INSERT INTO settings (dialog, version, name, vals) "
                       "VALUES (:dialog, :version, :name, :vals)"))
        return false;
    query.bindValue(":dialog", kind);
    query.bindValue(":version", version);
    query.bindValue(":name", name);
    query.bindValue(":vals", vals);
    // No existing row is checked, so inserting a name twice leaves two rows, and load then returns
    // the older one.
    return query.exec();
}

bool SettingsTable::remove(const QString& kind, const QString& name) const
{
    if (!isOpen())
        return false;
    QSqlQuery query(*database_);
    // Every row of that kind and name is deleted, duplicates included.
    if (!query.prepare("DELETE FROM settings WHERE dialog = :dialog AND name = :name"))
        return false;
    query.bindValue(":dialog", kind);
    query.bindValue(":name", name);
    return query.exec();
}

bool SettingsTable::rename(
    const QString& kind, const QString& oldName, const QString& newName) const
{
    if (!isOpen())
        return false;
    QSqlQuery query(*database_);
    // Renaming to a name the kind already has gives two rows with one name.
    if (!query.prepare(
            "UPDATE settings SET name = :newname WHERE dialog = :dialog AND name = :oldname"))
        return false;
    query.bindValue(":newname", newName);
    query.bindValue(":dialog", kind);
    query.bindValue(":oldname", oldName);
    return query.exec();
}
