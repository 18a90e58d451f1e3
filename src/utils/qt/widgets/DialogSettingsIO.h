#pragma once
// The settings bar of the settings dialogs and the interface those dialogs
// implement.
//
// A dialog describes its state as a settings text: a first line with its
// settings kind, a blank and the version "2.0.0", then one "key:value" line
// per setting. The bar keeps such texts in four places: the last accepted
// settings of each kind in QSettings, named settings in the SQLite table
// `settings` (dialog, version, name, vals), built-in presets as resources
// ":res/presets/preset_<kind><n>.txt", and settings files chosen by the user.
//
// How a dialog uses it:
//   1. settingsIO = new DialogSettingsIO(this, database, presetCount);
//   2. put the bar at the top of its layout, then createSeparatorLine(settingsIO);
//   3. connect every control's change to settingsChanged();
//   4. end the constructor with restoreLast().
// getSettings/setSettings are usually a few lines over SettingsRows. While
// the bar applies a text, `loading` is true: the dialog's value slots see it
// and neither recompute nor call settingsChanged (a dialog may instead set
// its controls with their signals blocked, blockSignalsOf).
#include "utils/qt/widgets/Prompts.h"
#include "utils/qt/widgets/SettingsTable.h"
#include "utils/qt/widgets/SettingsText.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QFrame;
class QObject;
class QPushButton;
class QSqlDatabase;

class DialogSettingsIO : public QWidget {
    Q_OBJECT

public:
    using KeyValue = SettingsText::KeyValue;

    // Implemented by every settings dialog.
    class DialogSettingsIOParent {
    public:
        using KeyValue = SettingsText::KeyValue;

        DialogSettingsIOParent() = default;

        // The settings kind: one word without blanks ("tint", "julia", ...).
        virtual QString getSettingsName() const = 0;
        // The current settings, one "key:value\n" line per setting, without
        // the first line of a complete settings text.
        virtual QString getSettings() const = 0;
        // Applies (key, value) pairs in line order; unknown keys must be
        // accepted. Returns true when the dialog took the settings.
        virtual bool setSettings(const std::vector<KeyValue>& settings) = 0;

        // Call on every manual change of a control: the bar shows the settings
        // as modified (entry 0), unless the bar itself is applying a text.
        void settingsChanged();
        // These forward to the bar; without a bar they do nothing (false).
        void storeSettings();
        void restoreLast();
        bool applySettingsText(const QString& text);

        void setLoading(bool loading);
        static void blockSignalsOf(bool block, const QList<QObject*>& objects);

    protected:
        // Dialogs are never deleted through this interface.
        ~DialogSettingsIOParent() = default;

        DialogSettingsIO* settingsIO_ = nullptr; // the dialog's bar, once built
        bool loading_ = false; // true while the bar applies a text
    };

    // The questions and messages the bar shows: the program's prompts.
    using Prompts = ::Prompts;
    // Replaces the prompts of every bar, and of the whole program
    // (Prompts::setCurrent); nullptr restores Qt's dialogs.
    static void setPrompts(Prompts* prompts);

    DialogSettingsIO(DialogSettingsIOParent* parent, QSqlDatabase* settingsDb, int numPredefined,
        const std::vector<QString>& presetNames = {});

    // Applies a complete settings text; false (and nothing changes) when its
    // first word is not this dialog's kind.
    bool applySettingsText(const QString& text);
    // The complete settings text of a stored entry, or "" when there is none.
    QString loadFromDB(const QString& name);
    QStringList listDBNames();
    void fillList();
    void restoreLast();
    void selectFirstEntry();
    void storeSettings();
    void setButtonStates(bool stored, bool predefined);
    void setModified();
    static KeyValue splitKeyValue(const QString& line);

public slots:
    void presetIndexChanged(int index);

private slots:
    void saveDB();
    void removeDB();
    void renameDB();
    void reloadDB();
    void exportFile();
    void importFile();

private:
    void buildUi();
    void buildButtons(QWidget* row);
    QPushButton* createIconButton(QWidget* row, const QString& icon, const QString& toolTip);
    QString kind() const;
    bool isPresetIndex(int index) const;
    void selectEntry(int index);
    QString folderKey() const;

    DialogSettingsIOParent* dialog_;
    QPushButton* saveDBButton_ = nullptr;
    QPushButton* removeDBButton_ = nullptr;
    QPushButton* renameDBButton_ = nullptr;
    QPushButton* reloadDBButton_ = nullptr;
    QPushButton* saveFileButton_ = nullptr;
    QPushButton* readFileButton_ = nullptr;
    SettingsTable table_;
    QComboBox* entries_ = nullptr;
    int numPredefined_;
    std::vector<QString> presetNames_;
};

// A sunken horizontal line; dialogs put it under their bar.
QFrame* createSeparatorLine(QWidget* parent);
