#pragma once
// What the palette dialog tests share: a recorder of the palettes a dialog
// emits, a clean settings store for the kinds under test, an in-memory
// settings database, and access to the settings bar's combo and buttons.
#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsTable.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const RGBAColor<unsigned int>& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Every palette a dialog emits from its construction on.
class PaletteRecorder {
public:
    explicit PaletteRecorder(PaletteDialog* dialog)
    {
        connection_ = QObject::connect(dialog, &PaletteDialog::paletteChanged,
            [this](const Palette<unsigned int>& palette) { palettes.push_back(palette); });
    }
    ~PaletteRecorder() { QObject::disconnect(connection_); }
    PaletteRecorder(const PaletteRecorder&) = delete;
    PaletteRecorder& operator=(const PaletteRecorder&) = delete;

    size_t count() const { return palettes.size(); }
    const Palette<unsigned int>& last() const { return palettes.back(); }
    void clear() { palettes.clear(); }

    std::vector<Palette<unsigned int>> palettes;

private:
    QMetaObject::Connection connection_;
};

// Removes the last settings of the given kinds from the settings store.
inline void forgetLastSettings(const QStringList& kinds)
{
    QSettings settings;
    for (const QString& kind : kinds) {
        for (const char* suffix : {"_settings", "_version", "_preset"})
            settings.remove("dialog_" + kind + QLatin1String(suffix));
    }
}

// A settings database in memory with an empty `settings` table.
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

    void store(const QString& kind, const QString& name, const QString& vals)
    {
        EXPECT_TRUE(SettingsTable(&db).insert(kind, name, vals, "2.0.0"));
    }

    QSqlDatabase db;

private:
    static QString connectionName() { return QStringLiteral("palette_dialog_tests"); }
};

inline QComboBox* barCombo(PaletteDialog* dialog)
{
    return dialog->settingsBar()->findChild<QComboBox*>();
}

inline QStringList barEntries(PaletteDialog* dialog)
{
    QStringList texts;
    QComboBox* combo = barCombo(dialog);
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

inline QPushButton* barButton(PaletteDialog* dialog, const QString& toolTip)
{
    for (QPushButton* button : dialog->settingsBar()->findChildren<QPushButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    ADD_FAILURE() << "no button " << toolTip.toStdString();
    return nullptr;
}

inline std::vector<DialogSettingsIO::KeyValue> pairs(
    std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<DialogSettingsIO::KeyValue> result;
    for (const auto& [key, value] : list)
        result.emplace_back(QString::fromUtf8(key), QString::fromUtf8(value));
    return result;
}
