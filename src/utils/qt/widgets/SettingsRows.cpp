/*
 * Maps setting keys to controls or plain variables. Each row has a writer that formats the current
 * value and a parser that turns text into a deferred assignment, or refuses it. write() joins the
 * rows into "key:value" lines in the order they were added. read() picks each row's text, parses
 * every row first, and applies the assignments only when none refused.
 */
#include "utils/qt/widgets/SettingsRows.h"

#include "utils/qt/colorwidgets/SelectColorButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextStream>

#include <cmath>

namespace {

using Apply = std::optional<std::function<void()>>;

// Base 10 only. Example: "12" gives 12, while "1.5" and "0x10" give nothing.
std::optional<int> toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> toDouble(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "nan" and "inf" parse, but no control can show them.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Colour names never refuse: an unknown one is the invalid colour.
QColor toColor(const QString& text) { return QColor::isValidColor(text) ? QColor(text) : QColor(); }

QString writeInt(int value) { return QString::number(value); }

// Uses QTextStream's default real formatting, six significant digits. Example: 3.14159265 is
// written as "3.14159".
QString writeDouble(double value)
{
    QString text;
    QTextStream(&text) << value;
    return text;
}

// The readers treat only 1 as true; any other integer reads as false.
QString writeBool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

// A row starts without a default, so it is skipped by read() when its key is absent.
SettingsRows& SettingsRows::addRow(const QString& key, std::function<QString()> write, Parse parse)
{
    rows_.push_back({key, std::move(write), std::move(parse), std::nullopt});
    return *this;
}

SettingsRows& SettingsRows::add(const QString& key, QSpinBox* box)
{
    return addRow(
        key, [box] { return writeInt(box->value()); },
        [box](const QString& text) -> Apply {
            const std::optional<int> value = toInt(text);
            if (!value)
                return std::nullopt;
            // Example: with range 0..10, "15" sets 10. Text that is not an integer refuses the
            // whole read.
            const int clamped = qBound(box->minimum(), *value, box->maximum());
            return [box, clamped] { box->setValue(clamped); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, QDoubleSpinBox* box)
{
    return addRow(
        key, [box] { return writeDouble(box->value()); },
        [box](const QString& text) -> Apply {
            const std::optional<double> value = toDouble(text);
            if (!value)
                return std::nullopt;
            const double clamped = qBound(box->minimum(), *value, box->maximum());
            return [box, clamped] { box->setValue(clamped); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, QCombinedSliderSpin* control)
{
    // The control clamps to its range itself.
    return addRow(
        key, [control] { return writeInt(control->value()); },
        [control](const QString& text) -> Apply {
            const std::optional<int> value = toInt(text);
            if (!value)
                return std::nullopt;
            return [control, v = *value] { control->setValue(v); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, QComboBox* combo, ComboRange outOfRange)
{
    return addRow(
        key, [combo] { return writeInt(combo->currentIndex()); },
        [combo, outOfRange](const QString& text) -> Apply {
            const std::optional<int> value = toInt(text);
            if (!value)
                return std::nullopt;
            int index = *value;
            // Example: with 3 entries, "5" refuses the whole read under Refuse; otherwise it
            // selects index -1, which leaves no entry selected.
            if (index < 0 || index >= combo->count()) {
                if (outOfRange == ComboRange::Refuse)
                    return std::nullopt;
                index = -1;
            }
            return [combo, index] { combo->setCurrentIndex(index); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, QCheckBox* box)
{
    return addRow(
        key, [box] { return writeBool(box->isChecked()); },
        [box](const QString& text) -> Apply {
            const std::optional<int> value = toInt(text);
            if (!value)
                return std::nullopt;
            // Example: "2" unchecks the box and "abc" refuses. Refusal happens only when the text
            // is not an integer.
            return [box, checked = *value == 1] { box->setChecked(checked); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, SelectColorButton* button)
{
    return addRow(
        key, [button] { return button->getColor().name(); },
        [button](const QString& text) -> Apply {
            // Never refuses: an unknown name sets the invalid colour.
            return [button, color = toColor(text)] { button->setColor(color); };
        });
}

SettingsRows& SettingsRows::add(const QString& key, int* value, int min, int max)
{
    return addRow(
        key, [value] { return writeInt(*value); },
        [value, min, max](const QString& text) -> Apply {
            const std::optional<int> parsed = toInt(text);
            if (!parsed)
                return std::nullopt;
            // Clamps to the bounds given when the row was added, not to any control's range.
            return [value, v = qBound(min, *parsed, max)] { *value = v; };
        });
}

SettingsRows& SettingsRows::add(const QString& key, double* value, double min, double max)
{
    return addRow(
        key, [value] { return writeDouble(*value); },
        [value, min, max](const QString& text) -> Apply {
            const std::optional<double> parsed = toDouble(text);
            if (!parsed)
                return std::nullopt;
            return [value, v = qBound(min, *parsed, max)] { *value = v; };
        });
}

SettingsRows& SettingsRows::add(const QString& key, bool* value)
{
    return addRow(
        key, [value] { return writeBool(*value); },
        [value](const QString& text) -> Apply {
            const std::optional<int> parsed = toInt(text);
            if (!parsed)
                return std::nullopt;
            return [value, checked = *parsed == 1] { *value = checked; };
        });
}

SettingsRows& SettingsRows::add(const QString& key, QColor* value)
{
    return addRow(
        key, [value] { return value->name(); },
        [value](const QString& text) -> Apply {
            return [value, color = toColor(text)] { *value = color; };
        });
}

// Applies to the row added last, and is used only when no pair carries that row's key.
SettingsRows& SettingsRows::withDefault(const QString& value)
{
    Q_ASSERT(!rows_.empty());
    if (!rows_.empty())
        rows_.back().fallback = value;
    return *this;
}

QString SettingsRows::write() const
{
    QString text;
    for (const Row& row : rows_)
        text += row.key + QLatin1Char(':') + row.write() + QLatin1Char('\n');
    return text;
}

// Example: if "a" holds "1" and "b" holds "x" for an int row, "b" refuses, false is returned, and
// "a" stays as it was. Keys with no row are ignored.
bool SettingsRows::read(const std::vector<KeyValue>& settings) const
{
    // Every value is parsed before the first one is applied.
    std::vector<std::function<void()>> applies;
    applies.reserve(rows_.size());
    for (const Row& row : rows_) {
        std::optional<QString> text = row.fallback;
        for (const KeyValue& pair : settings) {
            if (pair.first == row.key)
                text = pair.second; // the later pair wins
        }
        // No pair and no default: the row keeps its current value and does not fail the read.
        if (!text)
            continue;
        Apply apply = row.parse(*text);
        if (!apply)
            return false;
        applies.push_back(std::move(*apply));
    }
    for (const auto& apply : applies)
        apply();
    return true;
}
