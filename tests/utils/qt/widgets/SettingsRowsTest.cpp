// The settings rows of a dialog: one table of settings lists read into a
// set of rows of every kind, each case checked through the lines the rows
// write afterwards.
#include "utils/qt/widgets/SettingsRows.h"

#include "utils/qt/colorwidgets/SelectColorButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

using Pairs = std::vector<SettingsRows::KeyValue>;

// Every test starts from the same eleven rows, registered in one fixed order. That order is the
// order of the lines write() produces and of the table in lines(), so a row added, moved or
// removed here must be changed there too.
class SettingsRowsTest : public ::testing::Test {
protected:
    SettingsRowsTest()
    {
        // Two read cases rely on the range -2 to 2 and on five decimals: -1e9 is clamped to -2,
        // and 0.123456789 comes back as 0.12346.
        dbl_->setRange(-2, 2);
        dbl_->setDecimals(5);
        // Three entries make 0 to 2 the only valid indexes. So "combo" refuses 3 and -1, while
        // "loose", added with KeepAsNone, turns them into -1.
        combo_->addItems({"a", "b", "c"});
        loose_->addItems({"a", "b", "c"});
        spin_->setRange(0, 100);
        // The start values must be in place before the first write(), which WritesEveryRowInOrder
        // compares with lines() unchanged.
        reset();

        // The rows take the addresses of the four plain members, and write() reads them when it
        // runs: WrittenLinesReadBack assigns color_ later and sees it written. withDefault("0")
        // holds for the "index" row just before it. An accepted list without an "index" pair
        // leaves index_ at 0, while a refused list leaves it at 7.
        rows_.add("spin", spin_)
            .add("dbl", dbl_)
            .add("combo", combo_)
            .add("loose", loose_, SettingsRows::ComboRange::KeepAsNone)
            .add("check", check_)
            .add("color", &color_)
            .add("index", &index_, 0, 255)
            .withDefault("0")
            .add("flag", &flag_)
            .add("ratio", &ratio_, 0, 1)
            .add("slider", slider_)
            .add("button", button_);
    }

    // Sets each widget and bound value to the value that the start table in lines() lists for its
    // key, so the two must change together. ReadsASettingsList calls it before each case because
    // an accepted read leaves its values behind.
    void reset()
    {
        spin_->setValue(10);
        dbl_->setValue(0.5);
        combo_->setCurrentIndex(1);
        loose_->setCurrentIndex(0);
        check_->setChecked(false);
        slider_->setValue(0);
        button_->setColor(QColor("#abcdef"));
        color_ = QColor("#102030");
        index_ = 7;
        flag_ = false;
        ratio_ = 0.25;
    }

    // The lines the rows write, with some values replaced.
    static QString lines(const std::map<QString, QString>& changed = {})
    {
        // Keys in registration order with their start values. An entry in changed replaces only
        // the value, so the order stays the same. For example, {{"spin", "6"}} gives
        // "spin:6\ndbl:0.5\ncombo:1\n...", and a key of changed that is not listed here is never
        // written.
        const std::vector<std::pair<QString, QString>> start = {{"spin", "10"}, {"dbl", "0.5"},
            {"combo", "1"}, {"loose", "0"}, {"check", "0"}, {"color", "#102030"}, {"index", "7"},
            {"flag", "0"}, {"ratio", "0.25"}, {"slider", "0"}, {"button", "#abcdef"}};
        QString text;
        for (const auto& [key, value] : start) {
            const auto it = changed.find(key);
            text += key + ":" + (it != changed.end() ? it->second : value) + "\n";
        }
        return text;
    }

    // Declared first so that it is built before the widgets that take it as parent, and destroyed
    // after rows_ and the bound values. Deleting it deletes every widget below it.
    QWidget parent_;
    QSpinBox* spin_ = new QSpinBox(&parent_);
    QDoubleSpinBox* dbl_ = new QDoubleSpinBox(&parent_);
    QComboBox* combo_ = new QComboBox(&parent_);
    QComboBox* loose_ = new QComboBox(&parent_);
    QCheckBox* check_ = new QCheckBox(&parent_);
    QCombinedSliderSpin* slider_ = new QCombinedSliderSpin("Offset", -100, 100, 0, 1, 20, &parent_);
    SelectColorButton* button_ = new SelectColorButton(&parent_);
    QColor color_;
    int index_ = 0;
    bool flag_ = false;
    double ratio_ = 0;
    SettingsRows rows_;
};

TEST_F(SettingsRowsTest, WritesEveryRowInOrder)
{
    EXPECT_EQ(rows_.write().toStdString(), lines().toStdString());
}

// taken is the expected result of read(). changed lists only the lines that differ from the start
// table after the read.
struct ReadCase {
    const char* name;
    Pairs pairs;
    bool taken;
    std::map<QString, QString> changed; // what the rows write afterwards
};

TEST_F(SettingsRowsTest, ReadsASettingsList)
{
    // "index" has the fixed default 0: every accepted list without it sets 0.
    const std::vector<ReadCase> cases = {
        {"header only", {{"2.0.0", ""}}, true, {{"index", "0"}}},
        {"every row",
            {{"2.0.0", ""}, {"spin", "42"}, {"dbl", "-1.25"}, {"combo", "2"}, {"loose", "1"},
                {"check", "1"}, {"color", "#acf9ff"}, {"index", "200"}, {"flag", "1"},
                {"ratio", "0.75"}, {"slider", "-30"}, {"button", "#0a0b0c"}},
            true,
            {{"spin", "42"}, {"dbl", "-1.25"}, {"combo", "2"}, {"loose", "1"}, {"check", "1"},
                {"color", "#acf9ff"}, {"index", "200"}, {"flag", "1"}, {"ratio", "0.75"},
                {"slider", "-30"}, {"button", "#0a0b0c"}}},
        {"unknown keys and empty lines are ignored",
            {{"2.0.0", ""}, {"", ""}, {"foo", "bar"}, {"Spin", "x"}, {" spin", "x"}}, true,
            {{"index", "0"}}},
        {"the later pair wins", {{"spin", "5"}, {"spin", "6"}, {"index", "9"}}, true,
            {{"spin", "6"}, {"index", "9"}}},
        {"numbers are clamped to their range",
            {{"spin", "150"}, {"dbl", "-1e9"}, {"index", "300"}, {"ratio", "1.5"},
                {"slider", "500"}},
            true,
            {{"spin", "100"}, {"dbl", "-2"}, {"index", "255"}, {"ratio", "1"}, {"slider", "100"}}},
        {"and from below", {{"spin", "-5"}, {"index", "-1"}, {"ratio", "-3"}, {"slider", "-101"}},
            true, {{"spin", "0"}, {"index", "0"}, {"ratio", "0"}, {"slider", "-100"}}},
        {"a check box is checked only by 1", {{"check", "2"}, {"flag", "-1"}}, true,
            {{"index", "0"}}},
        {"0 unchecks", {{"check", "1"}, {"check", "0"}, {"flag", "0"}}, true, {{"index", "0"}}},
        {"an index beyond a keeping combo is -1", {{"loose", "3"}}, true,
            {{"loose", "-1"}, {"index", "0"}}},
        {"a negative one too", {{"loose", "-7"}}, true, {{"loose", "-1"}, {"index", "0"}}},
        {"colour names in any spelling", {{"color", "#ABCDEF"}, {"button", "red"}}, true,
            {{"color", "#abcdef"}, {"button", "#ff0000"}, {"index", "0"}}},
        {"a colour that is no colour name is invalid, not refused",
            {{"color", "nonsense"}, {"button", ""}}, true,
            {{"color", "#000000"}, {"button", "#000000"}, {"index", "0"}}},
        {"doubles through the text stream", {{"dbl", "0.123456789"}, {"ratio", "0.123456789"}},
            true, {{"dbl", "0.12346"}, {"ratio", "0.123457"}, {"index", "0"}}},
        {"small doubles in scientific notation", {{"ratio", "1e-7"}}, true,
            {{"ratio", "1e-07"}, {"index", "0"}}},
        // refused as a whole: nothing changes, not even the fixed default
        {"a letter in a number", {{"spin", "12a"}}, false, {}},
        {"an empty number", {{"spin", ""}}, false, {}},
        {"a fraction for an integer", {{"slider", "1.5"}}, false, {}},
        {"an integer beyond int", {{"index", "99999999999"}}, false, {}},
        {"a decimal comma", {{"ratio", "0,5"}}, false, {}},
        {"not a number", {{"dbl", "nan"}}, false, {}},
        {"not finite", {{"ratio", "inf"}}, false, {}},
        {"a word for a check box", {{"check", "yes"}}, false, {}},
        {"an empty flag", {{"flag", ""}}, false, {}},
        {"an index beyond the list", {{"combo", "3"}}, false, {}},
        {"no current entry", {{"combo", "-1"}}, false, {}},
        {"a word for a keeping combo", {{"loose", "b"}}, false, {}},
        {"a bad value after good ones",
            {{"2.0.0", ""}, {"spin", "1"}, {"color", "#ffffff"}, {"check", "1"}, {"dbl", "x"}},
            false, {}},
        {"a bad value overridden by a good one", {{"spin", "x"}, {"spin", "3"}}, true,
            {{"spin", "3"}, {"index", "0"}}},
    };
    // Calling reset() before each case keeps the cases independent: each case's expectations are
    // measured against the start values, not against what the case before it read.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // To the rows, the header pair "2.0.0" is just an unknown key, so lists with and without
        // it are accepted alike.
        EXPECT_EQ(rows_.read(c.pairs), c.taken);
        EXPECT_EQ(rows_.write().toStdString(), lines(c.changed).toStdString());
    }
}

// Together with the refused cases above, this shows that read() checks every pair before it sets
// any widget: a list with one bad value emits no change signal at all.
TEST_F(SettingsRowsTest, ARefusedListSetsNoWidgetAndAnAcceptedOneLetsSignalsRun)
{
    QSignalSpy spinSpy(spin_, QOverload<int>::of(&QSpinBox::valueChanged));
    QSignalSpy comboSpy(combo_, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy checkSpy(check_, &QCheckBox::stateChanged);

    // Only "ratio" is bad here, and it comes last, after three valid pairs for other rows.
    EXPECT_FALSE(rows_.read({{"spin", "20"}, {"combo", "0"}, {"check", "1"}, {"ratio", "?"}}));
    EXPECT_EQ(spinSpy.count() + comboSpy.count() + checkSpy.count(), 0);

    // Each of the three widgets moves away from its start value (10, index 1, unchecked), so each
    // signals exactly once.
    EXPECT_TRUE(rows_.read({{"spin", "20"}, {"combo", "0"}, {"check", "1"}}));
    EXPECT_EQ(spinSpy.count(), 1);
    EXPECT_EQ(comboSpy.count(), 1);
    EXPECT_EQ(checkSpy.count(), 1);
}

// The values are chosen to reach the harder cases of writing: a small negative double, a keeping
// combo with no current entry, a colour built from integers, and 1/3, which is written with six
// significant digits.
TEST_F(SettingsRowsTest, WrittenLinesReadBack)
{
    spin_->setValue(99);
    dbl_->setValue(-0.00012);
    combo_->setCurrentIndex(0);
    loose_->setCurrentIndex(-1);
    check_->setChecked(true);
    color_ = QColor(1, 2, 3);
    index_ = 128;
    flag_ = true;
    ratio_ = 1.0 / 3.0;
    slider_->setValue(-55);
    button_->setColor(QColor(255, 254, 253));
    const QString written = rows_.write();
    EXPECT_EQ(written.toStdString(),
        "spin:99\ndbl:-0.00012\ncombo:0\nloose:-1\ncheck:1\ncolor:#010203\nindex:128\nflag:1\n"
        "ratio:0.333333\nslider:-55\nbutton:#fffefd\n");

    // The rows go back to their start values first, so the final comparison passes only if read()
    // itself restores every written value.
    reset();
    Pairs pairs;
    // SkipEmptyParts drops the empty piece after the last newline, and splitKeyValue splits each
    // line at its first colon.
    for (const QString& line : written.split('\n', Qt::SkipEmptyParts))
        pairs.push_back(SettingsText::splitKeyValue(line));
    EXPECT_TRUE(rows_.read(pairs));
    EXPECT_EQ(rows_.write().toStdString(), written.toStdString());
}

} // namespace
