#pragma once
// The rows of a settings dialog's text: (key, widget or variable, encoding).
// One set of rows writes the dialog's "key:value" lines and reads them back,
// with the rules most settings dialogs share:
//
//   writing, one line per row in row order:
//     spin boxes, sliders and integers   decimal
//     combo boxes                        the current index, decimal
//     check boxes and flags              1 when checked, else 0
//     doubles                            through a QTextStream (six
//                                        significant digits, %g style)
//     colours                            QColor::name(): "#rrggbb", lower case
//   reading a list of (key, value) pairs:
//     - unknown keys are ignored; when a key occurs twice the later wins;
//     - a row whose key is missing keeps its current value, or takes its
//       fixed default (withDefault) when it has one;
//     - numbers are read in base 10 (integers) or as C-locale doubles, and a
//       number that parses is clamped to its widget's (or variable's) range;
//     - a check box is checked only by the value 1 (0 and 2 uncheck it);
//     - a combo index outside the list is refused, unless the row keeps it
//       as -1 (no current entry);
//     - a colour text that is not a colour name is not refused: it gives an
//       invalid QColor, whose channels read as 0 and which writes "#000000";
//     - any value that does not parse (a letter in a number, an empty
//       number, a non-finite double) refuses the whole list: read returns
//       false before a single row is applied;
//     - otherwise every row is applied in row order. Signals are not blocked:
//       the dialog's value slots run and find its loading flag set.
//
// A dialog builds its rows once, after its widgets:
//
//     rows_.add("mode", modeCombo).add("wrap", wrapBox).add("sel_only", selectedOnly);
//     rows_.add("index1", &beginIndex_, 0, 255).withDefault("0");
//
//     QString getSettings() const override { return rows_.write(); }
//     bool setSettings(const std::vector<KeyValue>& settings) override
//     {
//         if (!rows_.read(settings))
//             return false;
//         recompute(true);
//         return true;
//     }
//
// A dialog whose settings follow other rules writes its own.
#include "utils/qt/widgets/SettingsText.h"

#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QCheckBox;
class QColor;
class QComboBox;
class QCombinedSliderSpin;
class QDoubleSpinBox;
class QSpinBox;
class SelectColorButton;

class SettingsRows {
public:
    using KeyValue = SettingsText::KeyValue;

    // What a combo row does with an index outside its list.
    enum class ComboRange {
        Refuse, // refuse the whole list
        KeepAsNone, // take it as -1: no current entry
    };

    SettingsRows& add(const QString& key, QSpinBox* box);
    SettingsRows& add(const QString& key, QDoubleSpinBox* box);
    SettingsRows& add(const QString& key, QCombinedSliderSpin* control);
    SettingsRows& add(
        const QString& key, QComboBox* combo, ComboRange outOfRange = ComboRange::Refuse);
    SettingsRows& add(const QString& key, QCheckBox* box);
    SettingsRows& add(const QString& key, SelectColorButton* button);

    SettingsRows& add(const QString& key, int* value, int min = std::numeric_limits<int>::min(),
        int max = std::numeric_limits<int>::max());
    SettingsRows& add(const QString& key, double* value,
        double min = std::numeric_limits<double>::lowest(),
        double max = std::numeric_limits<double>::max());
    SettingsRows& add(const QString& key, bool* value);
    SettingsRows& add(const QString& key, QColor* value);

    // The text the last added row reads when its key is missing.
    SettingsRows& withDefault(const QString& value);

    // The rows' "key:value\n" lines.
    QString write() const;
    // Applies the pairs to the rows; false, with nothing applied, when a
    // value does not parse.
    bool read(const std::vector<KeyValue>& settings) const;

private:
    // Parses a value; on success returns what applies it.
    using Parse = std::function<std::optional<std::function<void()>>(const QString&)>;

    struct Row {
        QString key;
        std::function<QString()> write;
        Parse parse;
        std::optional<QString> fallback;
    };

    SettingsRows& addRow(const QString& key, std::function<QString()> write, Parse parse);

    std::vector<Row> rows_;
};
