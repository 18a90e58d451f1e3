/*
 * Keeps three views of the options. names_ maps every name to its option, order_ lists and owns
 * each distinct option once in registration order, and sections_ records the help section current
 * at the option's first registration. Registration goes through enter, which adds to order_ and
 * sections_ only on first sight, so several names can share one Option. Typed getters resolve a
 * name through names_ and check the kind with dynamic_cast.
 */
#include "utils/options/OptionsCont.h"

#include "utils/common/StrUtil.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <stdexcept>

namespace {

std::runtime_error notKnown(const std::string& name)
{
    return std::runtime_error("The option '" + name + "' is not known.");
}

void writeBlanks(std::ostream& out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out << ' ';
}

} // namespace

OptionsCont::OptionsCont() = default;

OptionsCont::~OptionsCont()
{
    // Each option sits in order_ once, however many names point to it, so each is deleted once.
    for (Option* option : order_)
        delete option;
}

bool OptionsCont::isRegistered(const Option* option) const
{
    return std::find(order_.begin(), order_.end(), option) != order_.end();
}

void OptionsCont::discardUnregistered(Option* option)
{
    // An option already registered under another name is left alone, since order_ owns it and
    // deletes it later.
    if (!isRegistered(option))
        delete option;
}

void OptionsCont::enter(const std::string& name, Option* option)
{
    if (!isRegistered(option)) {
        order_.push_back(option);
        // The section is fixed at the first registration; a later name or alias does not move the
        // option.
        sections_[option] = currentSection_;
    }
    names_[name] = option;
}

void OptionsCont::addOption(const std::string& name, Option* option)
{
    if (option == nullptr)
        throw std::exception();
    if (contains(name)) {
        discardUnregistered(option);
        // A taken name throws a plain std::exception after the fresh option is deleted, so the
        // caller must not use that pointer again.
        throw std::exception();
    }
    enter(name, option);
}

void OptionsCont::addOption(const std::string& name, char abbreviation, Option* option)
{
    const std::string abbr = StrUtil::fromChar(abbreviation);
    if (option == nullptr)
        throw std::exception();
    // Both names are checked first, so a failure registers neither.
    if (contains(name) || contains(abbr) || name == abbr) {
        // Reached also when the long name is the abbreviation's single character, which would
        // otherwise enter the same name twice.
        discardUnregistered(option);
        throw std::exception();
    }
    enter(name, option);
    // Both names point to the same Option, which the first enter placed in order_ once.
    enter(abbr, option);
}

void OptionsCont::addOption(char abbreviation, Option* option)
{
    addOption(StrUtil::fromChar(abbreviation), option);
}

void OptionsCont::addAlias(const std::string& name1, const std::string& name2)
{
    const bool has1 = contains(name1);
    const bool has2 = contains(name2);
    // Refused when both names are known or both unknown; otherwise the unknown name is made to
    // point to the known name's option.
    if (has1 == has2)
        throw std::exception();
    if (has1)
        names_[name2] = names_[name1];
    else
        names_[name1] = names_[name2];
}

void OptionsCont::beginSection(const std::string& title) { currentSection_ = title; }

void OptionsCont::describe(
    const std::string& name, const std::string& description, const std::string& typeLabel)
{
    requireOption(name)->setDescription(description, typeLabel);
}

void OptionsCont::setHelpTexts(const std::string& usageHead, const std::string& helpTail)
{
    usageHead_ = usageHead;
    helpTail_ = helpTail;
}

bool OptionsCont::contains(const std::string& name) const { return names_.count(name) != 0; }

Option* OptionsCont::findOption(const std::string& name) const
{
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

Option* OptionsCont::requireOption(const std::string& name) const
{
    Option* option = findOption(name);
    if (option == nullptr)
        throw notKnown(name);
    return option;
}

std::vector<std::string> OptionsCont::namesOf(const Option* option) const
{
    std::vector<std::string> result;
    // names_ is a std::map, so names come out in ascending byte order; the scan covers every name,
    // so its cost grows with the name count.
    for (const auto& entry : names_) {
        if (entry.second == option)
            result.push_back(entry.first);
    }
    return result;
}

std::vector<std::string> OptionsCont::aliasesOf(const std::string& name) const
{
    return namesOf(requireOption(name));
}

bool OptionsCont::isBoolOption(const std::string& name) const
{
    // An unknown name gives a null pointer, which dynamic_cast keeps null, so this returns false
    // instead of throwing.
    return dynamic_cast<const Option_Bool*>(findOption(name)) != nullptr;
}

bool OptionsCont::hasValue(const std::string& name) const
{
    return requireOption(name)->hasValue();
}

bool OptionsCont::boolValue(const std::string& name) const
{
    const auto* option = dynamic_cast<const Option_Bool*>(findOption(name));
    if (option == nullptr)
        throw std::runtime_error("This is not a bool option!");
    if (!option->hasValue())
        throw std::runtime_error("The option is not set!");
    return option->value();
}

int OptionsCont::intValue(const std::string& name) const
{
    const auto* option = dynamic_cast<const Option_Integer*>(findOption(name));
    if (option == nullptr)
        throw std::runtime_error("This is not an integer option!");
    if (!option->hasValue())
        throw std::runtime_error("The option is not set!");
    return option->value();
}

double OptionsCont::doubleValue(const std::string& name) const
{
    const auto* option = dynamic_cast<const Option_Double*>(findOption(name));
    if (option == nullptr)
        throw std::runtime_error("This is not a double option!");
    if (!option->hasValue())
        throw std::runtime_error("The option is not set!");
    return option->value();
}

std::string OptionsCont::stringValue(const std::string& name) const
{
    // Option_FileName is an Option_String as well.
    const auto* option = dynamic_cast<const Option_String*>(findOption(name));
    if (option == nullptr)
        throw std::runtime_error("This is not a string option!");
    if (!option->hasValue())
        throw std::runtime_error("The option is not set!");
    return option->value();
}

void OptionsCont::setValue(const std::string& name, const std::string& text)
{
    requireOption(name)->set(text);
}

void OptionsCont::setBool(const std::string& name, bool value)
{
    if (!isBoolOption(name))
        throw std::runtime_error("This is not a boolean option");
    // Goes through the option's own parser and markSet, so a locked option throws just as with
    // setValue.
    requireOption(name)->set(value ? "true" : "false");
}

void OptionsCont::unlockAll()
{
    for (Option* option : order_)
        option->unlock();
}

std::string OptionsCont::helpLine(const Option* option) const
{
    std::string line;
    for (const std::string& name : namesOf(option)) {
        if (!line.empty())
            line += ", ";
        // Example: an option named "o" and "output" with label FILE gives "-o, --output FILE".
        line += (name.size() == 1 ? "-" : "--") + name;
    }
    if (!option->typeLabel().empty())
        line += " " + option->typeLabel();
    return line;
}

void OptionsCont::writeHelp(std::ostream& out, std::size_t width, std::size_t optionIndent,
    std::size_t gap, std::size_t sectionIndent) const
{
    std::size_t longest = 0;
    for (const Option* option : order_)
        longest = std::max(longest, helpLine(option).size());

    if (!usageHead_.empty())
        out << usageHead_ << std::endl;

    // The column where descriptions begin, and where continuation lines begin.
    const std::size_t column = optionIndent + longest + gap;
    const std::size_t continuation = column + 1;

    std::string lastSection;
    for (const Option* option : order_) {
        const std::string& section = sections_.at(option);
        // Options registered before any beginSection have an empty section, equal to the starting
        // lastSection, so no title line is written for them.
        if (section != lastSection) {
            lastSection = section;
            writeBlanks(out, sectionIndent);
            out << section << std::endl;
        }
        const std::string head = helpLine(option);
        writeBlanks(out, optionIndent);
        out << head;
        const std::string& text = option->description();
        if (text.empty()) {
            out << std::endl;
            continue;
        }

        // Pads every head to the length of the longest, so all descriptions start at column.
        writeBlanks(out, longest - head.size() + gap);
        std::size_t start = 0;
        std::size_t at = column;
        for (;;) {
            // Room on this line; a column beyond the width lets everything fit.
            const std::size_t room = at <= width ? width - at : text.size();
            if (text.size() - start <= room) {
                out << text.substr(start);
                break;
            }
            // The last blank in reach, after the current position: a piece
            // always makes progress, so the layout ends.
            const std::size_t reach = std::min(start + room, text.size() - 1);
            std::size_t blank = text.rfind(' ', reach);
            if (blank == std::string::npos || blank <= start) {
                out << text.substr(start);
                break;
            }
            out << text.substr(start, blank - start) << std::endl;
            writeBlanks(out, continuation);
            // The next piece starts with the blank itself, so that blank is printed right after
            // the continuation indent.
            start = blank;
            at = continuation;
        }
        out << std::endl;
    }

    if (!helpTail_.empty())
        out << helpTail_ << std::endl;
}

std::ostream& operator<<(std::ostream& out, const OptionsCont& options)
{
    std::vector<const Option*> written;
    for (const auto& entry : options.names_) {
        const Option* option = entry.second;
        // written holds every option already met, also those without a value, so each option is
        // considered once however many names it has.
        if (std::find(written.begin(), written.end(), option) != written.end())
            continue;
        written.push_back(option);
        if (!option->hasValue())
            continue;
        const std::vector<std::string> names = options.namesOf(option);
        // Example: names "o" and "output" holding default value x print "o (output): x (default)".
        out << names.front();
        if (names.size() > 1) {
            out << " (";
            for (std::size_t i = 1; i < names.size(); ++i)
                out << (i > 1 ? ", " : "") << names[i];
            out << ")";
        }
        out << ": " << option->valueString();
        if (option->isDefault())
            out << " (default)";
        out << std::endl;
    }
    return out;
}
