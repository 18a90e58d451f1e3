#pragma once
// A settings database in memory with an empty `settings` table, for the
// dialogs' settings bars; nothing reaches a file.
//
//   hmtest::MemorySettingsDb settingsDb;
//   settingsDb.store("tint", "evening", "color:#ff0000\nopacity:50\n");
//   TintDialog dialog(nullptr, &settingsDb.db, palette, {});

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

#include "utils/qt/widgets/SettingsTable.h"

namespace hmtest {

class MemorySettingsDb {
public:
    MemorySettingsDb()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", connectionName());
        db.setDatabaseName(":memory:");
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(SettingsTable::createStatement()));
    }
    ~MemorySettingsDb()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName());
    }
    MemorySettingsDb(const MemorySettingsDb&) = delete;
    MemorySettingsDb& operator=(const MemorySettingsDb&) = delete;

    /// Adds a named entry of the kind at the current version.
    void store(const QString& kind, const QString& name, const QString& vals)
    {
        EXPECT_TRUE(SettingsTable(&db).insert(kind, name, vals, "2.0.0"));
    }

    QSqlDatabase db;

private:
    // One database at a time: the connection name is fixed.
    static QString connectionName() { return QStringLiteral("palette_dialog_tests"); }
};

} // namespace hmtest
