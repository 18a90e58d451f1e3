// The settings table on a temporary SQLite database: every statement binds
// its values, so any name or text round-trips and nothing else is touched.
#include "utils/qt/widgets/SettingsTable.h"

#include "support/TempDir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Each test gets its own SQLite file in the temporary directory, under a named connection, with
// the settings table already created.
class SettingsTableTest : public hmtest::TempDirTest {
protected:
    void SetUp() override
    {
        // A named connection leaves Qt's default connection alone, and TearDown removes it by the
        // same name.
        db_ = QSqlDatabase::addDatabase("QSQLITE", "settings_table_test");
        db_.setDatabaseName(QString::fromStdString(path("huemill.db")));
        ASSERT_TRUE(db_.open());
        ASSERT_TRUE(QSqlQuery(db_).exec(SettingsTable::createStatement()));
    }

    void TearDown() override
    {
        // Closing, then dropping the fixture's own handle before removeDatabase, leaves no
        // QSqlDatabase referring to the connection when it is removed, which Qt needs in order to
        // remove it without a warning.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("settings_table_test");
    }

    // rows of the table as "dialog|version|name|vals", in insertion order
    QStringList rows()
    {
        // This uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the
        // function and so need a void one. Ordering by rowid gives insertion order.
        QStringList list;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec("SELECT dialog, version, name, vals FROM settings ORDER BY rowid"));
        while (q.next())
            list << q.value(0).toString() + "|" + q.value(1).toString() + "|"
                    + q.value(2).toString() + "|" + q.value(3).toString();
        return list;
    }

    QSqlDatabase db_;
};

// IF NOT EXISTS lets the statement run again after SetUp has already run it.
TEST_F(SettingsTableTest, CreateStatementIsIdempotent)
{
    EXPECT_EQ(SettingsTable::createStatement(),
        "CREATE TABLE IF NOT EXISTS `settings` (dialog text, version text, name text, vals text)");
    EXPECT_TRUE(QSqlQuery(db_).exec(SettingsTable::createStatement()));
}

TEST_F(SettingsTableTest, InsertLoadListPerKind)
{
    SettingsTable table(&db_);
    EXPECT_TRUE(table.isOpen());
    EXPECT_TRUE(table.insert("tint", "zeta", "opacity:1\n", "2.0.0"));
    EXPECT_TRUE(table.insert("blur", "zeta", "size:3\n", "2.0.0"));
    EXPECT_TRUE(table.insert("tint", "alpha", "opacity:2\n", "1.9"));
    EXPECT_EQ(rows(),
        QStringList({"tint|2.0.0|zeta|opacity:1\n", "blur|2.0.0|zeta|size:3\n",
            "tint|1.9|alpha|opacity:2\n"}));

    // names() keeps insertion order rather than sorting: "zeta" was inserted before "alpha".
    EXPECT_EQ(table.names("tint"), QStringList({"zeta", "alpha"})); // insertion order
    EXPECT_EQ(table.names("blur"), QStringList({"zeta"}));
    EXPECT_TRUE(table.names("noise").isEmpty());

    const auto alpha = table.load("tint", "alpha");
    ASSERT_TRUE(alpha.has_value());
    EXPECT_EQ(alpha->version, "1.9");
    EXPECT_EQ(alpha->vals, "opacity:2\n");
    EXPECT_EQ(table.load("blur", "zeta")->vals, "size:3\n");
    EXPECT_FALSE(table.load("blur", "alpha").has_value());
    // The dialog is matched case-sensitively.
    EXPECT_FALSE(table.load("Tint", "alpha").has_value());

    // Without a key, a second row of the same name is the caller's to avoid;
    // the first one is what loads.
    EXPECT_TRUE(table.insert("tint", "alpha", "opacity:3\n", "2.0.0"));
    EXPECT_EQ(table.load("tint", "alpha")->vals, "opacity:2\n");
}

TEST_F(SettingsTableTest, RemoveAndRenameTouchOnlyTheirKind)
{
    SettingsTable table(&db_);
    table.insert("tint", "dusk", "a:1\n", "2.0.0");
    table.insert("blur", "dusk", "b:2\n", "2.0.0");

    EXPECT_TRUE(table.rename("tint", "dusk", "dawn"));
    EXPECT_EQ(table.names("tint"), QStringList({"dawn"}));
    EXPECT_EQ(table.names("blur"), QStringList({"dusk"}));
    EXPECT_TRUE(table.rename("tint", "missing", "other")); // runs, changes nothing

    EXPECT_TRUE(table.remove("blur", "dusk"));
    // A second remove of the same row still returns true, because the result tells that the
    // statement ran, not that a row was removed.
    EXPECT_TRUE(table.remove("blur", "dusk"));
    EXPECT_EQ(rows(), QStringList({"tint|2.0.0|dawn|a:1\n"}));
}

// Each text is used as dialog, name, version and values at once. The texts hold quotes, SQL
// fragments, Qt placeholder syntax, a line break and non-ASCII letters, and every one must come
// back exactly.
TEST_F(SettingsTableTest, ValuesAreBoundNeverSql)
{
    const QStringList texts = {
        "O'Brien's dusk",
        "x'); DROP TABLE settings; --",
        "' OR '1'='1",
        "a\" OR \"1\"=\"1",
        ":name",
        "%1 ? :dialog",
        "line\nbreak",
        QString::fromUtf8("Gr\xc3\xbcn \xe2\x9c\x93"),
    };
    SettingsTable table(&db_);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(table.insert(text, text, text, text));
        const auto entry = table.load(text, text);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->version, text);
        EXPECT_EQ(entry->vals, text);
        EXPECT_EQ(table.names(text), QStringList({text}));
        // A name shaped like an injection matches no row, so no part of it reached the SQL as
        // code.
        EXPECT_FALSE(table.load(text, "' OR 1=1 --").has_value());
    }
    EXPECT_EQ(rows().size(), texts.size());
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The new name differs from the old one only by a trailing quote, so rename and remove
        // must also bind it as a value.
        EXPECT_TRUE(table.rename(text, text, text + "'"));
        EXPECT_EQ(table.names(text), QStringList({text + "'"}));
        EXPECT_TRUE(table.remove(text, text + "'"));
        EXPECT_TRUE(table.names(text).isEmpty());
    }
    EXPECT_TRUE(rows().isEmpty()); // the table is still there, and empty
}

// With a null database pointer or a closed connection, every operation reports failure or an empty
// result.
TEST_F(SettingsTableTest, WithoutAnOpenConnection)
{
    SettingsTable none(nullptr);
    db_.close();
    SettingsTable closed(&db_);
    for (SettingsTable* table : {&none, &closed}) {
        EXPECT_FALSE(table->isOpen());
        EXPECT_TRUE(table->names("tint").isEmpty());
        EXPECT_FALSE(table->load("tint", "a").has_value());
        EXPECT_FALSE(table->insert("tint", "a", "x:1\n", "2.0.0"));
        EXPECT_FALSE(table->remove("tint", "a"));
        EXPECT_FALSE(table->rename("tint", "a", "b"));
    }
}

// With the table dropped each statement fails, and the operations report that as false or as an
// empty result.
TEST_F(SettingsTableTest, AMissingTableFailsQuietly)
{
    ASSERT_TRUE(QSqlQuery(db_).exec("DROP TABLE settings"));
    SettingsTable table(&db_);
    EXPECT_TRUE(table.names("tint").isEmpty());
    EXPECT_FALSE(table.load("tint", "a").has_value());
    EXPECT_FALSE(table.insert("tint", "a", "x:1\n", "2.0.0"));
    EXPECT_FALSE(table.remove("tint", "a"));
    EXPECT_FALSE(table.rename("tint", "a", "b"));
}

} // namespace
