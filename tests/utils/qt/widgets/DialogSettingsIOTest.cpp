// The settings bar with a small fake settings dialog of the kind "testkind",
// whose presets 1 and 2 are test resources (preset 3 is missing on purpose),
// a temporary SQLite database and a private QSettings folder per test.
// Questions and messages go through recording prompts, except in the last
// tests, which answer Qt's real modal boxes with modal responders.
#include "utils/qt/widgets/DialogSettingsIO.h"

#include "support/ModalResponder.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "utils/qt/widgets/SettingsRows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextCodec>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using KeyValue = DialogSettingsIO::KeyValue;
using Pairs = std::vector<KeyValue>;
using hmtest::Prompt;
using hmtest::PromptKind;

namespace {

// Stands in for a real settings dialog: a free-text colour and an opacity spin box. The settings
// text is a colour line followed by what the rows write. setSettings counts its calls, keeps the
// pairs it received and whether the loading flag was set, and returns accept.
class FakeDialog : public QWidget, public DialogSettingsIO::DialogSettingsIOParent {
public:
    // The bar is created and added to the layout first, which is why the bar and the separator
    // line lead the dialog.
    FakeDialog(QSqlDatabase* db, int presets, const std::vector<QString>& names = {},
        const QString& kind = "testkind")
        : kindName(kind)
    {
        auto* layout = new QVBoxLayout(this);
        settingsIO_ = new DialogSettingsIO(this, db, presets, names);
        layout->addWidget(settingsIO_);
        // The line is created with the bar as its parent; adding it to the layout moves it to the
        // dialog, as BarLayout checks.
        separator = createSeparatorLine(settingsIO_);
        layout->addWidget(separator);
        color = new QLineEdit("#000000", this);
        opacity = new QSpinBox(this);
        opacity->setRange(0, 100);
        layout->addWidget(color);
        layout->addWidget(opacity);
        // No signal blocking in setSettings: the loading flag alone must keep
        // these echoes from marking the settings modified.
        QObject::connect(color, &QLineEdit::textChanged, [this] { settingsChanged(); });
        // Every spin box change, loading included, reaches settingsChanged through this
        // connection.
        QObject::connect(
            opacity, QOverload<int>::of(&QSpinBox::valueChanged), [this] { settingsChanged(); });
        // Only opacity is registered with the rows; the colour line is read by hand in
        // setSettings.
        rows.add("opacity", opacity);
    }

    QString getSettingsName() const override { return kindName; }
    // "color" is free text, which the rows do not encode; it comes first.
    QString getSettings() const override { return "color:" + color->text() + "\n" + rows.write(); }
    // rows.read runs first, and a false return refuses the whole text before the colour is
    // touched. ARefusedTextChangesNeitherDialogNorBar relies on this order.
    bool setSettings(const Pairs& settings) override
    {
        ++applied;
        received = settings;
        // loading_ is the interface's flag, read here while the bar is applying.
        loadingSeen = loading_;
        if (!rows.read(settings))
            return false;
        for (const auto& [key, value] : settings) {
            if (key == "color")
                color->setText(value);
        }
        // Gives accept back whether or not the pairs contained a colour.
        return accept;
    }

    DialogSettingsIO* bar() const { return settingsIO_; }
    bool isLoading() const { return loading_; }

    QString kindName;
    QLineEdit* color;
    QSpinBox* opacity;
    QFrame* separator;
    SettingsRows rows;
    // applied counts setSettings calls; received holds the pairs of the latest call; accept is
    // what the next call returns.
    int applied = 0;
    Pairs received;
    bool loadingSeen = false;
    bool accept = true;
};

// A dialog that never built a bar.
class BarlessDialog : public DialogSettingsIO::DialogSettingsIOParent {
public:
    // settingsIO_ stays null because no bar is ever built, so each interface call below is
    // expected to do nothing.
    QString getSettingsName() const override { return "testkind"; }
    QString getSettings() const override { return "a:1\n"; }
    bool setSettings(const Pairs&) override
    {
        ++applied;
        return true;
    }
    DialogSettingsIO* bar() const { return settingsIO_; }
    int applied = 0;
};

// The prompts the bar asks, as RecordingPrompts records them.
Prompt textAsk(const QString& title, const QString& label)
{
    // These helpers build the Prompt values that the prompts recorded by RecordingPrompts are
    // compared against.
    return {PromptKind::Text, title, label};
}
Prompt questionBox(const QString& title, const QString& text)
{
    return {PromptKind::Question, title, text};
}
Prompt criticalBox(const QString& title, const QString& text)
{
    return {PromptKind::Critical, title, text};
}
// For the file prompts, the second field is the file filter.
Prompt saveAsk(const QString& caption, const QString& filter)
{
    return {PromptKind::SaveFileName, caption, filter};
}
Prompt openAsk(const QString& caption, const QString& filter)
{
    return {PromptKind::OpenFileName, caption, filter};
}

// The bar's buttons have no text, so each one is found by its tool tip.
QPushButton* button(DialogSettingsIO* bar, const QString& toolTip)
{
    for (QPushButton* b : bar->findChildren<QPushButton*>())
        if (b->toolTip() == toolTip)
            return b;
    ADD_FAILURE() << "no button " << toolTip.toStdString();
    return nullptr;
}

QComboBox* combo(DialogSettingsIO* bar) { return bar->findChild<QComboBox*>(); }

// All the combo box's entries, starting with the empty entry at index 0.
QStringList entries(DialogSettingsIO* bar)
{
    QStringList list;
    for (int i = 0; i < combo(bar)->count(); ++i)
        list << combo(bar)->itemText(i);
    return list;
}

// (save, remove, rename) enabled
struct States {
    bool save, remove, rename;
    bool operator==(const States& o) const
    {
        return save == o.save && remove == o.remove && rename == o.rename;
    }
};

// Lets GoogleTest print a States value when a comparison fails.
std::ostream& operator<<(std::ostream& os, const States& s)
{
    return os << "save " << s.save << " remove " << s.remove << " rename " << s.rename;
}

// Order: save, remove, rename.
States states(DialogSettingsIO* bar)
{
    return {button(bar, "Save to DB")->isEnabled(), button(bar, "Remove from DB")->isEnabled(),
        button(bar, "Rename in DB")->isEnabled()};
}

// Each test gets a private QSettings folder, a fresh SQLite file in its own temporary folder, and
// recording prompts in place of modal boxes.
class DialogSettingsIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own settings store (tests run in parallel).
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmpPath() + "/config");
        // Both formats point at the same folder so that whichever one QSettings uses stays private
        // to the test; clear() then wipes any keys left over.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmpPath() + "/config");
        QSettings().clear();

        // A named connection leaves the default connection alone; TearDown removes it under the
        // same name.
        db_ = QSqlDatabase::addDatabase("QSQLITE", "settings_test");
        db_.setDatabaseName(tmpPath() + "/huemill.db");
        ASSERT_TRUE(db_.open());
        QSqlQuery create(db_);
        ASSERT_TRUE(create.exec("CREATE TABLE IF NOT EXISTS `settings` (dialog text, version text, "
                                "name text, vals text)"));
        // The prompts object is static in the bar, so it is set here and reset in TearDown.
        DialogSettingsIO::setPrompts(&prompts_);
    }

    void TearDown() override
    {
        // Dialogs are destroyed before the database closes, because their bars hold a pointer to
        // db_. Replacing db_ with an empty handle drops the last copy of the connection before
        // removeDatabase.
        DialogSettingsIO::setPrompts(nullptr);
        dialogs_.clear();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("settings_test");
    }

    // Each row is stored with version 2.0.0 and bound values, like the rows the bar writes itself.
    void insert(const QString& kind, const QString& name, const QString& vals)
    {
        QSqlQuery q(db_);
        ASSERT_TRUE(
            q.prepare("INSERT INTO settings (dialog, version, name, vals) VALUES (?, ?, ?, ?)"));
        q.addBindValue(kind);
        q.addBindValue("2.0.0");
        q.addBindValue(name);
        q.addBindValue(vals);
        ASSERT_TRUE(q.exec());
    }

    // rows of the table as "dialog|version|name|vals", in insertion order
    QStringList rows()
    {
        QStringList list;
        QSqlQuery q(db_);
        // Ordering by rowid gives insertion order.
        EXPECT_TRUE(q.exec("SELECT dialog, version, name, vals FROM settings ORDER BY rowid"));
        while (q.next())
            list << q.value(0).toString() + "|" + q.value(1).toString() + "|"
                    + q.value(2).toString() + "|" + q.value(3).toString();
        return list;
    }

    // The fixture owns every dialog until TearDown, so the tests can keep raw pointers.
    FakeDialog* make(
        int presets, const std::vector<QString>& names = {}, const QString& kind = "testkind")
    {
        dialogs_.push_back(std::make_unique<FakeDialog>(&db_, presets, names, kind));
        return dialogs_.back().get();
    }

    // A dialog as the program builds it: restoreLast at the end of construction.
    FakeDialog* open(int presets, const QString& kind = "testkind")
    {
        // Built first, then restoreLast, the same order the program uses.
        FakeDialog* d = make(presets, {}, kind);
        d->restoreLast();
        return d;
    }

    // The test's own folder, without "/" at its end.
    QString tmpPath() const { return QString::fromStdString(tmp_.path()); }

    // What the bar asked, by kind, in order.
    std::vector<Prompt> asked() const { return prompts_.of(PromptKind::Text); }
    std::vector<Prompt> questions() const { return prompts_.of(PromptKind::Question); }
    std::vector<Prompt> boxes() const { return prompts_.of(PromptKind::Critical); }
    // Both file prompts, in order.
    std::vector<Prompt> fileAsks() const
    {
        // Save and open prompts are kept in the single order in which they were asked.
        std::vector<Prompt> list;
        for (const Prompt& p : prompts_.prompts)
            if (p.kind == PromptKind::SaveFileName || p.kind == PromptKind::OpenFileName)
                list.push_back(p);
        return list;
    }

    // tmp_ is declared first, so it is destroyed last, after the database file is closed.
    hmtest::TempDir tmp_;
    QSqlDatabase db_;
    hmtest::RecordingPrompts prompts_;
    std::vector<std::unique_ptr<FakeDialog>> dialogs_;
};

// --- settings texts ---------------------------------------------------------

struct SettingsIOCase {
    // taken is what applySettingsText returns; pairs is what setSettings receives, an empty list
    // when the text is refused.
    const char* name;
    QString text;
    bool taken;
    Pairs pairs;
};

// The first line must start with this dialog's kind as a whole, case-sensitive word, though
// leading blanks are allowed. Its version becomes the first pair as a key with an empty value.
// Each later line is split at its first colon, and blank lines give empty pairs. For example, " k
// : v " gives (" k ", " v "), with the blanks kept.
TEST_F(DialogSettingsIOTest, ParsesSettingsTexts)
{
    const std::vector<SettingsIOCase> cases = {
        {"LF", "testkind 2.0.0\ncolor:#acf9ff\na:b:c\n", true,
            {{"2.0.0", ""}, {"color", "#acf9ff"}, {"a", "b:c"}}},
        {"CR LF", "testkind 2.0.0\r\ncolor:#acf9ff\r\na:b:c\r\n", true,
            {{"2.0.0", ""}, {"color", "#acf9ff"}, {"a", "b:c"}}},
        {"empty lines and untrimmed values", "testkind 1.5\n\n k : v \n  bare word \n\n", true,
            {{"1.5", ""}, {"", ""}, {" k ", " v "}, {"bare word", ""}, {"", ""}}},
        {"no line end", "testkind 2.0.0\nopacity:7", true, {{"2.0.0", ""}, {"opacity", "7"}}},
        {"leading blanks before the kind", "  testkind 2.0.0\nx:1\n", true,
            {{"2.0.0", ""}, {"x", "1"}}},
        {"another kind", "tint 2.0.0\ncolor:#acf9ff\n", false, {}},
        {"kind differs in case", "Testkind 2.0.0\ncolor:#acf9ff\n", false, {}},
        {"kind is only a prefix", "testkind2 2.0.0\ncolor:#acf9ff\n", false, {}},
        {"empty", "", false, {}},
    };
    // A single dialog serves every case, so its counters are reset before each one.
    FakeDialog* d = make(0);
    for (const SettingsIOCase& c : cases) {
        SCOPED_TRACE(c.name);
        d->applied = 0;
        d->received.clear();
        EXPECT_EQ(d->bar()->applySettingsText(c.text), c.taken);
        EXPECT_EQ(d->applied, c.taken ? 1 : 0);
        EXPECT_EQ(d->received, c.pairs);
        // The loading flag is cleared after every case, accepted or refused.
        EXPECT_FALSE(d->isLoading());
    }
}

TEST_F(DialogSettingsIOTest, ApplyingSetsTheLoadingFlagAndReturnsTheDialogsAnswer)
{
    FakeDialog* d = make(0);
    // The call goes through the dialog's interface and on to its bar; the returned value is the
    // dialog's accept.
    EXPECT_TRUE(d->applySettingsText("testkind 2.0.0\ncolor:#010203\n"));
    EXPECT_TRUE(d->loadingSeen);
    EXPECT_FALSE(d->isLoading());
    // The dialog's own echo during loading does not mark the settings modified.
    EXPECT_EQ(d->color->text(), "#010203");

    // With accept false, the text is parsed and applied but reported as refused, and the flag
    // still clears.
    d->accept = false;
    EXPECT_FALSE(d->applySettingsText("testkind 2.0.0\ncolor:#040506\n"));
    EXPECT_FALSE(d->isLoading());
}

TEST_F(DialogSettingsIOTest, ARefusedTextChangesNeitherDialogNorBar)
{
    insert("testkind", "stored", "color:#445566\nopacity:9\n");
    insert("testkind", "broken", "color:#778899\nopacity:nine\n");
    FakeDialog* d = open(0);
    ASSERT_EQ(combo(d->bar())->currentText(), "stored");
    // The list is empty entry, "stored", "broken", so index 2 is the broken row, whose opacity
    // does not parse.
    combo(d->bar())->setCurrentIndex(2); // "broken": refused as a whole
    EXPECT_EQ(d->color->text(), "#445566");
    EXPECT_EQ(d->opacity->value(), 9);
    // The refused entry stays selected, so remove and rename apply to it while save stays off.
    EXPECT_EQ(states(d->bar()), States({false, true, true}));
    // An empty opacity value is refused as well, so the colour keeps its earlier value.
    EXPECT_FALSE(d->applySettingsText("testkind 2.0.0\ncolor:#000000\nopacity:\n"));
    EXPECT_EQ(d->color->text(), "#445566");

    // A number that parses is clamped by the dialog's spin box.
    EXPECT_TRUE(d->applySettingsText("testkind 2.0.0\nopacity:250\n"));
    // The dialog's spin box clamps 250 to its maximum of 100.
    EXPECT_EQ(d->opacity->value(), 100);
}

// A line with a colon splits at the first colon and keeps the blanks on both sides. A line without
// a colon is trimmed and becomes the key, as "  2.0.0 " becomes ("2.0.0", "").
TEST_F(DialogSettingsIOTest, SplitKeyValue)
{
    EXPECT_EQ(DialogSettingsIO::splitKeyValue("a:b:c"), KeyValue("a", "b:c"));
    EXPECT_EQ(DialogSettingsIO::splitKeyValue(" key: value "), KeyValue(" key", " value "));
    EXPECT_EQ(DialogSettingsIO::splitKeyValue("  2.0.0 "), KeyValue("2.0.0", ""));
    EXPECT_EQ(DialogSettingsIO::splitKeyValue(":x"), KeyValue("", "x"));
    EXPECT_EQ(DialogSettingsIO::splitKeyValue(""), KeyValue("", ""));
}

TEST_F(DialogSettingsIOTest, InterfaceWithoutBarDoesNothing)
{
    BarlessDialog d;
    EXPECT_EQ(d.bar(), nullptr);
    d.settingsChanged();
    d.storeSettings();
    d.restoreLast();
    EXPECT_FALSE(d.applySettingsText("testkind 2.0.0\na:1\n"));
    EXPECT_EQ(d.applied, 0);
    // storeSettings on a dialog without a bar writes no key.
    EXPECT_FALSE(QSettings().contains("dialog_testkind_settings"));
}

// The helper sets each object's blocked state, both on and off.
TEST_F(DialogSettingsIOTest, BlockSignalsOfEveryObject)
{
    QSpinBox a, b;
    DialogSettingsIO::DialogSettingsIOParent::blockSignalsOf(true, {&a, &b});
    EXPECT_TRUE(a.signalsBlocked());
    EXPECT_TRUE(b.signalsBlocked());
    DialogSettingsIO::DialogSettingsIOParent::blockSignalsOf(false, {&a, &b});
    EXPECT_FALSE(a.signalsBlocked());
    EXPECT_FALSE(b.signalsBlocked());
}

// --- the bar and its list ---------------------------------------------------

TEST_F(DialogSettingsIOTest, BarLayout)
{
    // Six icon-only 16 by 16 buttons, found in the order findChildren reports them, which must
    // match the tool tip order.
    FakeDialog* d = make(2);
    DialogSettingsIO* bar = d->bar();
    const QStringList tips = {"Save to DB", "Remove from DB", "Rename in DB", "Reload DB",
        "Read from file", "Save to file"};
    QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), tips.size());
    for (int i = 0; i < tips.size(); ++i) {
        SCOPED_TRACE(tips[i].toStdString());
        EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
        EXPECT_TRUE(buttons[i]->text().isEmpty());
        EXPECT_EQ(buttons[i]->minimumSize(), QSize(16, 16));
        EXPECT_EQ(buttons[i]->maximumSize(), QSize(16, 16));
        EXPECT_FALSE(buttons[i]->icon().isNull());
    }
    // left to right in the order above, then a stretch
    QLayout* row = buttons[0]->parentWidget()->layout();
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(row->indexOf(buttons[i]), i);
    // Six buttons plus a trailing stretch make seven layout items.
    ASSERT_EQ(row->count(), 7);
    EXPECT_NE(row->itemAt(6)->spacerItem(), nullptr);
    ASSERT_NE(bar->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(bar->findChild<QLabel*>()->text(), "Stored settings:");
    EXPECT_EQ(bar->parentWidget(), d);

    EXPECT_EQ(d->separator->parentWidget(), d); // taken over by the dialog's layout
    EXPECT_EQ(d->separator->frameShape(), QFrame::HLine);
    EXPECT_EQ(d->separator->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(d->separator->lineWidth(), 1);
}

// The order is the empty entry, this kind's stored names, then the presets; rows of other kinds
// are left out.
TEST_F(DialogSettingsIOTest, ListHoldsEmptyEntryStoredNamesAndPresets)
{
    insert("testkind", "first", "color:#111111\n");
    insert("otherkind", "foreign", "color:#222222\n");
    insert("testkind", "second", "color:#333333\n");

    // Unnamed presets are numbered from 1: three presets give Predefined #1 to #3.
    FakeDialog* plain = make(3);
    EXPECT_EQ(entries(plain->bar()),
        QStringList({"", "first", "second", "Predefined #1", "Predefined #2", "Predefined #3"}));
    // Names beyond the preset count are not shown, missing ones are numbered.
    FakeDialog* named = make(3, {"Ice", "Night", "Sun", "Beyond"});
    // mid(3) skips the empty entry and the two stored names.
    EXPECT_EQ(entries(named->bar()).mid(3), QStringList({"Ice", "Night", "Sun"}));
    FakeDialog* fewNames = make(3, {"Ice"});
    EXPECT_EQ(
        entries(fewNames->bar()).mid(3), QStringList({"Ice", "Predefined #2", "Predefined #3"}));

    // Nothing is applied while the bar is built.
    EXPECT_EQ(plain->applied + named->applied + fewNames->applied, 0);
    // Entry 0 stays current after construction, because only restoreLast chooses an entry.
    EXPECT_EQ(combo(plain->bar())->currentIndex(), 0);
}

TEST_F(DialogSettingsIOTest, StoredNamesKeepInsertionOrderEvenWithAnIndex)
{
    // With an index on the name, SQLite would return names sorted unless the
    // query orders by row.
    QSqlQuery(db_).exec("CREATE INDEX settings_by_name ON settings (dialog, name)");
    insert("testkind", "zeta", "opacity:1\n");
    insert("testkind", "alpha", "opacity:2\n");
    insert("testkind", "mid", "opacity:3\n");
    FakeDialog* d = make(0);
    // listDBNames gives rows in insertion order, and the list shows them in that same order.
    EXPECT_EQ(d->bar()->listDBNames(), QStringList({"zeta", "alpha", "mid"}));
    EXPECT_EQ(entries(d->bar()), QStringList({"", "zeta", "alpha", "mid"}));
}

TEST_F(DialogSettingsIOTest, ChoosingEntriesAppliesThem)
{
    insert("testkind", "stored", "color:#445566\nopacity:9\n");
    FakeDialog* d = make(3);
    QComboBox* list = combo(d->bar());

    list->setCurrentIndex(1); // the stored entry
    EXPECT_EQ(d->received, Pairs({{"2.0.0", ""}, {"color", "#445566"}, {"opacity", "9"}}));
    // A stored entry just applied is unmodified, so save is off, while remove and rename act on
    // the stored row.
    EXPECT_EQ(states(d->bar()), States({false, true, true}));

    list->setCurrentIndex(2); // preset 1 (LF)
    EXPECT_EQ(d->color->text(), "#acf9ff");
    EXPECT_EQ(d->opacity->value(), 25);
    // Presets are not in the database, so all three database buttons are off.
    EXPECT_EQ(states(d->bar()), States({false, false, false}));

    list->setCurrentIndex(3); // preset 2 (CR LF)
    EXPECT_EQ(d->received, Pairs({{"2.0.0", ""}, {"color", "#102030"}, {"opacity", "50"}}));

    // Preset 3 has no resource: nothing is applied, the buttons stay.
    d->settingsChanged();
    // Three successful applies so far: the stored entry and presets 1 and 2. The missing preset
    // adds none, and save stays enabled from the settingsChanged call.
    list->setCurrentIndex(4);
    EXPECT_EQ(d->applied, 3);
    EXPECT_EQ(d->color->text(), "#102030");
    EXPECT_EQ(states(d->bar()), States({true, false, false}));

    // Entry 0 applies nothing.
    list->setCurrentIndex(0);
    // Choosing the empty entry leaves the counter at 3.
    EXPECT_EQ(d->applied, 3);
}

TEST_F(DialogSettingsIOTest, ManualChangeTurnsTheListToTheEmptyEntry)
{
    insert("testkind", "stored", "color:#445566\n");
    FakeDialog* d = make(2);
    combo(d->bar())->setCurrentIndex(1);
    ASSERT_EQ(states(d->bar()), States({false, true, true}));
    const int applied = d->applied;

    // The spin box connection calls settingsChanged, which moves the list to entry 0 without
    // applying anything.
    d->opacity->setValue(42); // a manual change
    EXPECT_EQ(combo(d->bar())->currentIndex(), 0);
    EXPECT_EQ(states(d->bar()), States({true, false, false}));
    EXPECT_TRUE(button(d->bar(), "Save to file")->isEnabled());
    EXPECT_TRUE(button(d->bar(), "Read from file")->isEnabled());
    EXPECT_TRUE(button(d->bar(), "Reload DB")->isEnabled());
    // The file and reload buttons stay enabled on entry 0 and nothing is applied.
    EXPECT_EQ(d->applied, applied);
}

// --- first run and last settings ----------------------------------------------

TEST_F(DialogSettingsIOTest, FirstRunSelectsTheFirstEntry)
{
    {
        SCOPED_TRACE("first preset");
        // With nothing remembered in QSettings and no rows, restoreLast selects entry 1, here
        // preset 1, and applies it.
        FakeDialog* d = open(3);
        EXPECT_EQ(combo(d->bar())->currentIndex(), 1);
        EXPECT_EQ(d->color->text(), "#acf9ff");
        EXPECT_EQ(states(d->bar()), States({false, false, false}));
    }
    {
        SCOPED_TRACE("no entries at all: the dialog keeps its defaults");
        // A kind with no presets and no rows leaves nothing selected (index -1) and applies
        // nothing.
        FakeDialog* d = open(0, "emptykind");
        EXPECT_EQ(combo(d->bar())->currentIndex(), -1);
        EXPECT_EQ(d->applied, 0);
        EXPECT_EQ(d->color->text(), "#000000");
    }
    // Rows inserted between blocks show up only in dialogs opened afterwards.
    insert("testkind", "mine", "color:#abcdef\n");
    {
        SCOPED_TRACE("first stored entry");
        FakeDialog* d = open(3);
        EXPECT_EQ(combo(d->bar())->currentText(), "mine");
        EXPECT_EQ(d->color->text(), "#abcdef");
        EXPECT_EQ(states(d->bar()), States({false, true, true}));
    }
    {
        SCOPED_TRACE("first entry is a preset without resource");
        // Entry 1 is this kind's only preset. It has no resource, so it is selected but nothing is
        // applied.
        FakeDialog* d = make(1, {}, "nopresetkind");
        d->restoreLast();
        EXPECT_EQ(combo(d->bar())->currentIndex(), 1);
        EXPECT_EQ(d->applied, 0);
    }
}

TEST_F(DialogSettingsIOTest, SelectFirstEntryReappliesTheCurrentFirstEntry)
{
    FakeDialog* d = open(2);
    ASSERT_EQ(combo(d->bar())->currentIndex(), 1);
    // The manual change moves the list to entry 0, and choosing entry 1 again re-applies preset 1.
    d->color->setText("#999999"); // manual change: entry 0
    combo(d->bar())->setCurrentIndex(1);
    const int applied = d->applied;
    d->color->blockSignals(true);
    d->color->setText("#888888");
    d->color->blockSignals(false);
    // The blocked edit left entry 1 current, so selecting it again raises no change signal; the
    // bar has to apply it itself, which adds one call and restores the preset's colour.
    d->bar()->selectFirstEntry(); // already current: applied directly
    EXPECT_EQ(d->applied, applied + 1);
    EXPECT_EQ(d->color->text(), "#acf9ff");
}

TEST_F(DialogSettingsIOTest, StoreWritesTheThreeDialogKeys)
{
    FakeDialog* d = open(3);
    // Without stored rows, index 2 is Predefined #2.
    combo(d->bar())->setCurrentIndex(2);
    d->storeSettings();
    QSettings s;
    // The keys are named after the kind. The settings value is getSettings' text without a header
    // line, and the preset value is the current entry's text.
    EXPECT_EQ(s.value("dialog_testkind_settings").toString(), "color:#102030\nopacity:50\n");
    EXPECT_EQ(s.value("dialog_testkind_version").toString(), "2.0.0");
    EXPECT_EQ(s.value("dialog_testkind_preset").toString(), "Predefined #2");
}

TEST_F(DialogSettingsIOTest, RestoresAnUnnamedPresetByItsEntry)
{
    FakeDialog* first = open(3);
    combo(first->bar())->setCurrentIndex(2); // Predefined #2
    first->color->blockSignals(true);
    // The stored settings text holds this colour, but restore reapplies the entry, so it never
    // shows up in the next dialog.
    first->color->setText("#ffffff"); // not applied again on restore
    first->color->blockSignals(false);
    first->storeSettings();

    FakeDialog* next = open(3);
    EXPECT_EQ(combo(next->bar())->currentText(), "Predefined #2");
    EXPECT_EQ(next->color->text(), "#102030");
    EXPECT_EQ(states(next->bar()), States({false, false, false}));
}

TEST_F(DialogSettingsIOTest, RestoresAStoredEntryByItsName)
{
    insert("testkind", "other", "color:#000001\n");
    insert("testkind", "mine", "color:#abcdef\nopacity:3\n");
    FakeDialog* first = open(1);
    // The list is empty entry, "other", "mine", Predefined #1, so index 2 is "mine".
    combo(first->bar())->setCurrentIndex(2);
    first->storeSettings();

    FakeDialog* next = open(1);
    EXPECT_EQ(combo(next->bar())->currentText(), "mine");
    EXPECT_EQ(next->color->text(), "#abcdef");
    EXPECT_EQ(states(next->bar()), States({false, true, true}));
}

TEST_F(DialogSettingsIOTest, RestoresModifiedSettingsOnTheEmptyEntry)
{
    FakeDialog* first = open(3);
    first->color->setText("#123456"); // manual change
    first->opacity->setValue(77);
    first->storeSettings();
    // A modified dialog stores an empty preset name.
    EXPECT_EQ(QSettings().value("dialog_testkind_preset").toString(), "");

    FakeDialog* next = open(3);
    EXPECT_EQ(combo(next->bar())->currentIndex(), 0);
    EXPECT_EQ(next->color->text(), "#123456");
    EXPECT_EQ(next->opacity->value(), 77);
    // On restore, the stored text gets a header, and its version arrives as the first pair.
    EXPECT_EQ(next->received.front(), KeyValue("2.0.0", ""));
    EXPECT_EQ(states(next->bar()), States({true, false, false}));
}

TEST_F(DialogSettingsIOTest, RestoresStoredTextWhenThePresetEntryIsGone)
{
    QSettings s;
    s.setValue("dialog_testkind_settings", "color:#0a0b0c\n");
    s.setValue("dialog_testkind_preset", "vanished");
    s.sync();
    FakeDialog* d = open(3);
    // The remembered preset name matches no entry, so the stored text is applied on entry 0 and
    // counts as modified.
    EXPECT_EQ(combo(d->bar())->currentIndex(), 0);
    EXPECT_EQ(d->color->text(), "#0a0b0c");
    EXPECT_EQ(states(d->bar()), States({true, false, false}));
}

// --- database buttons -------------------------------------------------------

TEST_F(DialogSettingsIOTest, SaveToDatabase)
{
    FakeDialog* d = open(2);
    d->color->setText("#0f0f0f"); // modified: entry 0
    // Text answers are used one per text prompt, in order.
    prompts_.textAnswers = {QString("evening")};
    button(d->bar(), "Save to DB")->click();

    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0], textAsk("Save settings to DB as...", "Name:"));
    EXPECT_TRUE(boxes().empty());
    // The saved row holds the dialog's text without a header line; the version goes into its own
    // column.
    EXPECT_EQ(rows(), QStringList({"testkind|2.0.0|evening|color:#0f0f0f\nopacity:25\n"}));
    EXPECT_EQ(entries(d->bar()), QStringList({"", "evening", "Predefined #1", "Predefined #2"}));
    // The list is reloaded with the new name, but the selection stays on entry 0.
    EXPECT_EQ(combo(d->bar())->currentIndex(), 0); // a modified dialog stays on entry 0
    EXPECT_EQ(d->color->text(), "#0f0f0f");

    // Cancel and an empty name end without a change.
    prompts_.textAnswers = {std::nullopt, QString("")};
    button(d->bar(), "Save to DB")->click();
    button(d->bar(), "Save to DB")->click();
    // Still the single row from the first save.
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DialogSettingsIOTest, SavingAnExistingNameIsRefusedPerKind)
{
    insert("testkind", "dusk", "color:#000000\n");
    insert("otherkind", "dawn", "color:#000000\n");
    FakeDialog* d = open(0);
    // Marking the dialog modified enables Save; clicking a disabled button would do nothing.
    d->settingsChanged();
    prompts_.textAnswers = {QString("dusk"), QString("dawn")};
    button(d->bar(), "Save to DB")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
        criticalBox("Could not save", "Could not save dusk to database.\nName already exists."));
    // The box's parent is the bar.
    EXPECT_EQ(boxes()[0].parent, d->bar());

    // The second answer is a name that exists only for another kind, so the save goes ahead.
    d->settingsChanged();
    button(d->bar(), "Save to DB")->click(); // same name, other kind: accepted
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(rows().size(), 3);
    // The new name follows the existing one in insertion order.
    EXPECT_EQ(entries(d->bar()), QStringList({"", "dusk", "dawn"}));
}

TEST_F(DialogSettingsIOTest, WithoutDatabaseOnlySavingReports)
{
    // The connection stays registered but closed; presets still work without it.
    db_.close();
    FakeDialog* d = open(2); // presets still work
    EXPECT_EQ(d->color->text(), "#acf9ff");
    EXPECT_EQ(entries(d->bar()), QStringList({"", "Predefined #1", "Predefined #2"}));
    d->settingsChanged();
    prompts_.textAnswers = {QString("name")};
    button(d->bar(), "Save to DB")->click();
    ASSERT_EQ(boxes().size(), 1u);
    // A database failure gets its own message, distinct from the duplicate-name box.
    EXPECT_EQ(boxes()[0], criticalBox("Could not save", "Unable to save name to database."));

    // the same with no connection at all
    auto* none = make(1, {}, "testkind");
    delete none->bar();
    // A bar built with no database pointer lists no names and loads an empty text.
    DialogSettingsIO bar(none, nullptr, 1);
    EXPECT_TRUE(bar.listDBNames().isEmpty());
    EXPECT_EQ(bar.loadFromDB("name"), "");
}

TEST_F(DialogSettingsIOTest, RemoveFromDatabase)
{
    insert("testkind", "one", "color:#010101\n");
    insert("testkind", "two", "color:#020202\n");
    FakeDialog* d = open(1);
    combo(d->bar())->setCurrentIndex(2); // "two"

    // A No answer leaves both rows in place.
    prompts_.questionAnswer = QMessageBox::No;
    button(d->bar(), "Remove from DB")->click();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0],
        questionBox("Remove from DB?", "Shall the selected setting be really removed?"));
    EXPECT_EQ(rows().size(), 2);

    prompts_.questionAnswer = QMessageBox::Yes;
    button(d->bar(), "Remove from DB")->click();
    EXPECT_EQ(rows(), QStringList({"testkind|2.0.0|one|color:#010101\n"}));
    // After the removal, the list is reloaded without "two".
    EXPECT_EQ(entries(d->bar()), QStringList({"", "one", "Predefined #1"}));
    // the removed entry is gone: entry 1 is selected and applied
    EXPECT_EQ(combo(d->bar())->currentIndex(), 1);
    EXPECT_EQ(d->color->text(), "#010101");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DialogSettingsIOTest, RemovingAnEntryThatAnotherDialogRemoved)
{
    insert("testkind", "shared", "color:#0e0e0e\n");
    FakeDialog* stale = open(2);
    FakeDialog* other = open(2);
    // The other dialog removes the shared row first, and the stale dialog's list still shows it.
    button(other->bar(), "Remove from DB")->click();
    ASSERT_TRUE(boxes().empty());
    ASSERT_EQ(combo(stale->bar())->currentText(), "shared");
    // The stale removal must report the missing row rather than pass silently.
    button(stale->bar(), "Remove from DB")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
        criticalBox("Could not remove",
            "Unable to remove shared.\nThe entry was not found in the database."));
}

// With no presets, removing the only row leaves just the empty entry, with nothing selected and
// nothing applied.
TEST_F(DialogSettingsIOTest, RemovingTheLastEntryWithoutPresetsLeavesNoEntry)
{
    insert("emptykind", "only", "color:#0c0c0c\n");
    FakeDialog* d = open(0, "emptykind");
    ASSERT_EQ(combo(d->bar())->currentText(), "only");
    const int applied = d->applied;
    button(d->bar(), "Remove from DB")->click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(entries(d->bar()), QStringList({""}));
    EXPECT_EQ(combo(d->bar())->currentIndex(), -1);
    EXPECT_EQ(d->applied, applied);
}

TEST_F(DialogSettingsIOTest, RenameInDatabase)
{
    insert("testkind", "one", "color:#010101\n");
    insert("testkind", "two", "color:#020202\n");
    FakeDialog* d = open(0);
    combo(d->bar())->setCurrentIndex(2); // "two"

    // "one" already exists, so the rename is refused with a box naming both names.
    prompts_.textAnswers = {QString("one")};
    button(d->bar(), "Rename in DB")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(asked()[0], textAsk("Rename settings...", "Name:"));
    EXPECT_EQ(boxes()[0],
        criticalBox(
            "Could not rename", "Unable to rename two.\nDestination name one already exists."));

    // Cancel and an empty name each end without a box or any change.
    prompts_.textAnswers = {std::nullopt, QString()};
    button(d->bar(), "Rename in DB")->click();
    button(d->bar(), "Rename in DB")->click();
    EXPECT_EQ(boxes().size(), 1u);

    prompts_.textAnswers = {QString("three")};
    button(d->bar(), "Rename in DB")->click();
    EXPECT_EQ(boxes().size(), 1u);
    // The renamed row keeps its position and its values.
    EXPECT_EQ(rows(),
        QStringList(
            {"testkind|2.0.0|one|color:#010101\n", "testkind|2.0.0|three|color:#020202\n"}));
    EXPECT_EQ(entries(d->bar()), QStringList({"", "one", "three"}));
    // The selection falls back to entry 1, and that entry is applied, as the colour shows.
    EXPECT_EQ(combo(d->bar())->currentIndex(), 1); // the old name is gone
    EXPECT_EQ(d->color->text(), "#010101");
}

TEST_F(DialogSettingsIOTest, RenamingAnEntryThatAnotherDialogRenamed)
{
    insert("testkind", "shared", "color:#0e0e0e\n");
    FakeDialog* stale = open(2);
    FakeDialog* other = open(2);
    // The first answer goes to the other dialog; the second goes to the stale one, whose old name
    // no longer exists.
    prompts_.textAnswers = {QString("moved"), QString("new")};
    button(other->bar(), "Rename in DB")->click();
    ASSERT_TRUE(boxes().empty());
    button(stale->bar(), "Rename in DB")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
        criticalBox("Could not rename",
            "Unable to rename shared.\nThe entry was not found in the database."));
}

TEST_F(DialogSettingsIOTest, ReloadPicksUpEntriesOfOtherDialogs)
{
    FakeDialog* d = open(1);
    insert("testkind", "late", "color:#0d0d0d\n");
    // Reload rereads the names, so rows written elsewhere appear.
    button(d->bar(), "Reload DB")->click();
    EXPECT_EQ(entries(d->bar()), QStringList({"", "late", "Predefined #1"}));
    EXPECT_EQ(combo(d->bar())->currentText(), "Predefined #1"); // kept by its text
}

// Names full of quotes, semicolons, SQL words and format markers must be stored and found again
// exactly as typed, through save, load, rename and remove.
TEST_F(DialogSettingsIOTest, NamesWithQuotesAndSqlTextRoundTrip)
{
    const QStringList names = {
        "O'Brien's dusk",
        "say \"hi\"",
        "a;b;c",
        "x'); DROP TABLE settings; --",
        "SELECT * FROM settings",
        "' OR '1'='1",
        "%1 and %2",
        "Grün ✓",
    };
    FakeDialog* d = open(0);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // A distinct opacity per name lets each loaded text be matched to its name.
        d->opacity->setValue(i + 1);
        prompts_.textAnswers = {names[i]};
        button(d->bar(), "Save to DB")->click();
        EXPECT_TRUE(boxes().empty());
        // loadFromDB returns the full text, with its header line.
        EXPECT_EQ(d->bar()->loadFromDB(names[i]),
            QString("testkind 2.0.0\ncolor:#000000\nopacity:%1\n").arg(i + 1));
    }
    EXPECT_EQ(d->bar()->listDBNames(), names);
    // A name that does not exist loads as an empty text.
    EXPECT_EQ(d->bar()->loadFromDB("' OR 1=1 --"), "");

    // choose, rename and remove each one
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Index 0 is the empty entry, so a found name has to be above 0.
        const int index = combo(d->bar())->findText(names[i]);
        ASSERT_GT(index, 0);
        combo(d->bar())->setCurrentIndex(index);
        EXPECT_EQ(d->opacity->value(), i + 1);
        // Each name is renamed to the next name plus a quote. For i = 7, (7 + 1) % 8 = 0 gives
        // "O'Brien's dusk'". The names are distinct, so no new name equals an existing one.
        const QString renamed = names[(i + 1) % names.size()] + "'";
        prompts_.textAnswers = {renamed};
        button(d->bar(), "Rename in DB")->click();
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(d->bar()->loadFromDB(names[i]), "");
        EXPECT_NE(d->bar()->loadFromDB(renamed), "");
    }
    EXPECT_EQ(rows().size(), names.size());
    // Each removal must shrink the list; a removal that does nothing fails
    // here instead of looping for ever.
    for (int left = combo(d->bar())->count(); left > 1; --left) {
        ASSERT_EQ(combo(d->bar())->count(), left) << "the last removal left the list as it was";
        // Remembered so that, after the removal, the test can check that this name no longer
        // loads.
        const QString current = combo(d->bar())->currentText();
        button(d->bar(), "Remove from DB")->click();
        ASSERT_TRUE(boxes().empty()) << current.toStdString();
        EXPECT_EQ(d->bar()->loadFromDB(current), "");
    }
    EXPECT_TRUE(rows().isEmpty());
    QSqlQuery check(db_);
    // The table itself survives all the names that contain SQL text.
    EXPECT_TRUE(check.exec("SELECT count(*) FROM settings")); // the table is still there
}

// --- settings files ---------------------------------------------------------

// Settings files are UTF-8 whatever the locale: the file tests run with a
// Latin-1 locale, where a stream without its own codec would garble them.
class Latin1Locale {
public:
    // Switches the locale codec for the test's lifetime and restores it in the destructor, even
    // when an assertion ends the test early.
    Latin1Locale() : saved_(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    }
    ~Latin1Locale() { QTextCodec::setCodecForLocale(saved_); }

private:
    QTextCodec* saved_;
};

TEST_F(DialogSettingsIOTest, ExportWritesAUtf8SettingsFile)
{
    Latin1Locale latin1;
    FakeDialog* d = open(0);
    d->color->setText("Grün ✓");
    QDir(tmpPath()).mkdir("out");
    const QString path = tmpPath() + "/out/mine.txt";
    // The save prompt returns this path.
    prompts_.fileAnswer = path;
    button(d->bar(), "Save to file")->click();

    ASSERT_EQ(fileAsks().size(), 1u);
    EXPECT_EQ(fileAsks()[0], saveAsk("Save settings as", "Settings (*.txt)"));
    // With no folder remembered yet, the first file prompt starts in the current directory.
    EXPECT_EQ(fileAsks()[0].dir, QDir::currentPath());
    EXPECT_TRUE(boxes().empty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file has a header line and one line per setting, with the colour text written as UTF-8
    // despite the Latin-1 locale.
    EXPECT_EQ(
        f.readAll(), QByteArray("testkind 2.0.0\ncolor:Gr\xc3\xbcn \xe2\x9c\x93\nopacity:0\n"));
    // The folder of the written file is remembered under a key that names the kind.
    EXPECT_EQ(QSettings().value("default_dir__testkind").toString(), tmpPath() + "/out");

    // The next file dialog starts in the remembered folder.
    prompts_.fileAnswer.clear();
    // With an empty answer the prompt acts as cancelled, but it is still recorded with its start
    // folder.
    button(d->bar(), "Save to file")->click();
    EXPECT_EQ(fileAsks()[1].dir, tmpPath() + "/out");
}

// /dev/full opens but refuses writes, so the write error is reported and the folder is not
// remembered.
TEST_F(DialogSettingsIOTest, FailedExportWriteIsReportedAndNotRemembered)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to simulate a full disk";
    FakeDialog* d = open(0);
    prompts_.fileAnswer = "/dev/full";
    button(d->bar(), "Save to file")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
        criticalBox(QGuiApplication::applicationDisplayName(), "Cannot save /dev/full."));
    EXPECT_FALSE(QSettings().contains("default_dir__testkind"));
}

// The folder does not exist, so the file cannot be opened; the box shows the path with native
// separators.
TEST_F(DialogSettingsIOTest, ExportToAFileThatCannotBeOpened)
{
    FakeDialog* d = open(0);
    const QString path = tmpPath() + "/missing/folder/x.txt";
    prompts_.fileAnswer = path;
    button(d->bar(), "Save to file")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
        criticalBox(QGuiApplication::applicationDisplayName(),
            "Cannot save " + QDir::toNativeSeparators(path) + "."));
    EXPECT_FALSE(QSettings().contains("default_dir__testkind"));
}

// CR LF line ends and UTF-8 text in the file must read back exactly under a Latin-1 locale.
TEST_F(DialogSettingsIOTest, ImportReadsUtf8AndRemembersTheFolder)
{
    Latin1Locale latin1;
    QDir(tmpPath()).mkdir("in");
    const QString path = tmpPath() + "/in/s.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("testkind 2.0.0\r\ncolor:Gr\xc3\xbcn \xe2\x9c\x93\r\nopacity:61\r\n");
    f.close();

    FakeDialog* d = open(0);
    prompts_.fileAnswer = path;
    button(d->bar(), "Read from file")->click();
    ASSERT_EQ(fileAsks().size(), 1u);
    EXPECT_EQ(fileAsks()[0], openAsk("Open settings", "Settings (*.txt)"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(d->color->text(), QString::fromUtf8("Gr\xc3\xbcn \xe2\x9c\x93"));
    EXPECT_EQ(d->opacity->value(), 61);
    // A successful import remembers the file's folder.
    EXPECT_EQ(QSettings().value("default_dir__testkind").toString(), tmpPath() + "/in");
}

TEST_F(DialogSettingsIOTest, ExportedFileImportsBack)
{
    FakeDialog* d = open(0);
    d->color->setText("#fedcba");
    d->opacity->setValue(12);
    prompts_.fileAnswer = tmpPath() + "/round.txt";
    button(d->bar(), "Save to file")->click();

    FakeDialog* other = make(0);
    // fileAnswer still holds the exported path, so the second dialog's open prompt gets the same
    // file back.
    button(other->bar(), "Read from file")->click();
    EXPECT_EQ(other->color->text(), "#fedcba");
    EXPECT_EQ(other->opacity->value(), 12);
    EXPECT_TRUE(boxes().empty());
}

// A file of another kind is ignored without a box, and its folder is not remembered.
TEST_F(DialogSettingsIOTest, ImportIgnoresAnotherKindsFile)
{
    QDir(tmpPath()).mkdir("foreign");
    const QString path = tmpPath() + "/foreign/tint.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tint 2.0.0\ncolor:#acf9ff\nopacity:25\nsel_only:1\n");
    f.close();

    FakeDialog* d = open(0);
    const int applied = d->applied;
    prompts_.fileAnswer = path;
    button(d->bar(), "Read from file")->click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(d->applied, applied);
    EXPECT_FALSE(QSettings().contains("default_dir__testkind"));
}

TEST_F(DialogSettingsIOTest, ImportOfAFileThatCannotBeOpened)
{
    FakeDialog* d = open(0);
    const QString path = tmpPath() + "/nothing.txt";
    prompts_.fileAnswer = path;
    button(d->bar(), "Read from file")->click();
    ASSERT_EQ(boxes().size(), 1u);
    // An unreadable file is reported with a critical box titled with the application's display
    // name.
    EXPECT_EQ(boxes()[0],
        criticalBox(QGuiApplication::applicationDisplayName(),
            "Cannot save " + QDir::toNativeSeparators(path) + "."));

    prompts_.fileAnswer.clear(); // no file chosen: nothing happens
    button(d->bar(), "Read from file")->click();
    // An empty answer, meaning no file chosen, adds no box.
    EXPECT_EQ(boxes().size(), 1u);
}

// --- Qt's own boxes, answered by modal responders ---------------------------

TEST_F(DialogSettingsIOTest, RealInputDialogAndMessageBox)
{
    insert("testkind", "taken", "color:#000000\n");
    // With no prompts set, the bar uses Qt's real modal dialogs, which the responders answer.
    DialogSettingsIO::setPrompts(nullptr);
    FakeDialog* d = open(0);
    d->show();
    // Marking the dialog modified enables the Save button.
    d->settingsChanged();

    QString title, label;
    // Each responder answers the next modal dialog of its type, recording what it saw.
    hmtest::ModalResponder<QInputDialog> input([&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        dialog->setTextValue("taken");
        dialog->accept();
    });
    // The duplicate name is refused with a critical box next.
    hmtest::ModalResponder<QMessageBox> refusal([&input](QMessageBox* box) {
        // The refusal box has to come after the name was entered.
        EXPECT_TRUE(input.answered());
        EXPECT_EQ(box->windowTitle(), "Could not save");
        EXPECT_EQ(box->text(), "Could not save taken to database.\nName already exists.");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        box->accept();
    });
    button(d->bar(), "Save to DB")->click();
    EXPECT_TRUE(input.answered());
    EXPECT_TRUE(refusal.answered());
    EXPECT_EQ(title, "Save settings to DB as...");
    EXPECT_EQ(label, "Name:");
    // The refused duplicate adds no row.
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(DialogSettingsIOTest, RealRemovalQuestion)
{
    insert("testkind", "keep", "color:#000000\n");
    DialogSettingsIO::setPrompts(nullptr);
    FakeDialog* d = open(0);
    d->show();
    hmtest::ModalResponder<QMessageBox> answer([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Remove from DB?");
        EXPECT_EQ(box->text(), "Shall the selected setting be really removed?");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // Answering No must leave the stored row in place.
        box->button(QMessageBox::No)->click();
    });
    button(d->bar(), "Remove from DB")->click();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(rows().size(), 1);
}

} // namespace
