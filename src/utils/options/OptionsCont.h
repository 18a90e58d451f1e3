#pragma once
#include "utils/options/Option.h"

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// Named, typed options. Each option is registered under one or more names
// (long names and one-character abbreviations), belongs to the help section
// that was current at its first registration, and is read back through typed
// getters. The container owns its options: every Option handed to addOption
// is deleted by the container, also when the registration fails.
//
// Failures are std::runtime_error with fixed texts, except a name registered
// twice (or a bad alias), which throws a plain std::exception.
class OptionsCont {
public:
    OptionsCont();
    ~OptionsCont();
    OptionsCont(const OptionsCont&) = delete;
    OptionsCont& operator=(const OptionsCont&) = delete;

    // Registration and help texts.
    void addOption(const std::string& name, Option* option);
    // Under the name and under the one-character abbreviation; both or none.
    void addOption(const std::string& name, char abbreviation, Option* option);
    void addOption(char abbreviation, Option* option);
    // Exactly one of the names must be registered; the other becomes a further
    // name of the same option.
    void addAlias(const std::string& name1, const std::string& name2);
    void beginSection(const std::string& title);
    void describe(
        const std::string& name, const std::string& description, const std::string& typeLabel);
    void setHelpTexts(const std::string& usageHead, const std::string& helpTail);

    // Look-up.
    bool contains(const std::string& name) const;
    Option* findOption(const std::string& name) const;
    // Throws "The option '<name>' is not known." for an unknown name.
    Option* requireOption(const std::string& name) const;
    // All names of the option, in ascending byte order.
    std::vector<std::string> namesOf(const Option* option) const;
    // All names of the option registered under name, name included.
    std::vector<std::string> aliasesOf(const std::string& name) const;
    bool isBoolOption(const std::string& name) const;
    bool hasValue(const std::string& name) const;

    // Typed getters.
    bool boolValue(const std::string& name) const;
    int intValue(const std::string& name) const;
    double doubleValue(const std::string& name) const;
    std::string stringValue(const std::string& name) const;

    // Setting.
    void setValue(const std::string& name, const std::string& text);
    void setBool(const std::string& name, bool value);
    void unlockAll();

    // The names column of the help: every name in ascending byte order, "-x"
    // for one character and "--name" otherwise, joined by ", ", then a blank
    // and the type label when there is one.
    std::string helpLine(const Option* option) const;

    // The help screen: usage head, the options in registration order under
    // their section titles with word-wrapped descriptions, help tail.
    void writeHelp(std::ostream& out, std::size_t width, std::size_t optionIndent, std::size_t gap,
        std::size_t sectionIndent) const;

    // One line per option that has a value, under its first name.
    friend std::ostream& operator<<(std::ostream& out, const OptionsCont& options);

private:
    // Takes ownership of a fresh option whose registration failed.
    void discardUnregistered(Option* option);
    bool isRegistered(const Option* option) const;
    void enter(const std::string& name, Option* option);

    std::map<std::string, Option*> names_;
    std::vector<Option*> order_;
    std::map<const Option*, std::string> sections_;
    std::string currentSection_;
    std::string usageHead_;
    std::string helpTail_;
};

std::ostream& operator<<(std::ostream& out, const OptionsCont& options);
