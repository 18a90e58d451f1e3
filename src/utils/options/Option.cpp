/*
 * Implements the option kinds, each of which parses the text first and only then calls markSet.
 * Text that cannot be converted therefore throws before the option is locked, leaving the old
 * value and flags unchanged. The base class keeps the settable, has-value and is-default flags,
 * and its copy operations carry only those flags.
 */
#include "utils/options/Option.h"

#include "utils/common/StrUtil.h"

#include <sstream>
#include <stdexcept>

// A kind built with a default counts as holding a value that is still the default; one built
// without holds none until set.
Option::Option(bool hasDefault) : hasValue_(hasDefault), isDefault_(hasDefault) { }

Option::Option(const Option& other)
    : settable_(other.settable_), hasValue_(other.hasValue_), isDefault_(other.isDefault_)
{ }

Option& Option::operator=(const Option& other)
{
    settable_ = other.settable_;
    hasValue_ = other.hasValue_;
    isDefault_ = other.isDefault_;
    return *this;
}

bool Option::isFileName() const { return false; }

void Option::setDescription(const std::string& description, const std::string& typeLabel)
{
    description_ = description;
    typeLabel_ = typeLabel;
}

void Option::markSet()
{
    if (!settable_)
        throw std::runtime_error("This option was already set.");
    settable_ = false;
    hasValue_ = true;
    isDefault_ = false;
}

// A bool starts with the value false marked as default, so boolValue never fails for lack of a
// value.
Option_Bool::Option_Bool() : Option(true) { }

std::string Option_Bool::typeName() const { return "bool"; }

void Option_Bool::set(const std::string& text)
{
    std::string t = text;
    // Only ASCII capitals are folded, so "TRUE" and "True" both become "true".
    for (char& c : t) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    bool parsed;
    if (t == "t" || t == "true" || t == "1")
        parsed = true;
    else if (t == "f" || t == "false" || t == "0")
        parsed = false;
    else
        throw std::runtime_error("inconvertible");
    // Locks only after parsing succeeded; a locked option still throws here, before value_
    // changes.
    markSet();
    value_ = parsed;
}

std::string Option_Bool::valueString() const { return value_ ? "true" : "false"; }

Option_Integer::Option_Integer() : Option(false) { }

Option_Integer::Option_Integer(int defaultValue) : Option(true), value_(defaultValue) { }

std::string Option_Integer::typeName() const { return "int"; }

void Option_Integer::set(const std::string& text)
{
    // Parsed before markSet, so a text strToInt rejects leaves the option unlocked and unchanged.
    const int parsed = StrUtil::strToInt(text);
    markSet();
    value_ = parsed;
}

std::string Option_Integer::valueString() const
{
    std::ostringstream out;
    out << value_;
    return out.str();
}

Option_Double::Option_Double() : Option(false) { }

Option_Double::Option_Double(double defaultValue) : Option(true), value_(defaultValue) { }

std::string Option_Double::typeName() const { return "double"; }

void Option_Double::set(const std::string& text)
{
    const double parsed = StrUtil::strToDouble(text);
    markSet();
    value_ = parsed;
}

std::string Option_Double::valueString() const
{
    std::ostringstream out;
    out << value_;
    return out.str();
}

Option_String::Option_String() : Option(false) { }

Option_String::Option_String(const std::string& defaultValue) : Option(true), value_(defaultValue)
{ }

std::string Option_String::typeName() const { return "string"; }

void Option_String::set(const std::string& text)
{
    // No parsing happens here, so only a locked option makes this set fail.
    markSet();
    value_ = text;
}

std::string Option_String::valueString() const { return value_; }

Option_FileName::Option_FileName() = default;

Option_FileName::Option_FileName(const std::string& defaultValue) : Option_String(defaultValue) { }

std::string Option_FileName::typeName() const { return "filename"; }

bool Option_FileName::isFileName() const { return true; }
