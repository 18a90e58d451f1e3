/*
 * Walks argv from index 1 and sends each argument, by its leading dashes, to long-option or
 * letter-group parsing. Each parser returns how many arguments it consumed, 1 or 2, so the loop
 * skips values taken from the next argument. The OptionsCont decides whether a name is a switch or
 * takes a value. Any argument without a leading dash, and every other error, is thrown as a
 * std::runtime_error.
 */
#include "huepress/CommandLine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "utils/common/StrUtil.h"
#include "utils/options/OptionsCont.h"

namespace {

// A lone "-" is too short for either form and ends up unrecognized; a lone "--" is a long option
// with an empty name.
bool isAbbreviationGroup(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '-' && arg[1] != '-';
}

bool isLongOption(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '-' && arg[1] == '-';
}

} // namespace

bool parseCommandLine(OptionsCont& options, int argc, char** argv)
{
    // Every call consumes 1 or 2 arguments, so the loop always ends.
    for (int index = 1; index < argc;)
        index += parseArgument(options, argv, index, argc);
    return true;
}

int parseArgument(OptionsCont& options, char** argv, int index, int argc)
{
    const std::string arg = argv[index];
    if (isAbbreviationGroup(arg))
        return parseAbbreviations(options, argv, index, argc);
    if (isLongOption(arg))
        return parseLongOption(options, argv, index, argc);

    // A stray argument is often a file name that a shell wildcard put there:
    // it is shown with its control bytes escaped, line feeds too.
    std::string message = "Unrecognized option '" + StrUtil::visibleControls(arg) + "'.";
    // Two options in a row right before a stray text: the first one most
    // likely lost its value to the second.
    if (index > 2 && argv[index - 1][0] == '-' && argv[index - 2][0] == '-')
        message += "\n Propably forgot a parameter for '" + std::string(argv[index - 2]) + "'.";
    // For "--a --b file": --a takes "--b" as its value, so "file" at index 3 is stray and the hint
    // names "--a".
    throw std::runtime_error(message);
}

int parseLongOption(OptionsCont& options, char** argv, int index, int argc)
{
    std::string name = std::string(argv[index]).substr(2);
    std::string value;
    // Split at the first '=': "--out=a=b" gives name "out" and value "a=b".
    const std::string::size_type equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
    }

    // "--flag=" passes, since its value is empty.
    if (options.isBoolOption(name)) {
        if (!value.empty())
            throw std::runtime_error("Option '" + name + "' does not need a value.");
        options.setBool(name, true);
        return 1;
    }
    // An empty value after '=' ("--out=") falls through and takes the next argument.
    if (!value.empty()) {
        options.setValue(name, value);
        return 1;
    }
    // The next argument is taken even when it starts with '-'.
    if (index + 1 < argc) {
        options.setValue(name, argv[index + 1]);
        return 2;
    }
    throw std::runtime_error("Parameter '" + name + "' needs a value.");
}

int parseAbbreviations(OptionsCont& options, char** argv, int index, int argc)
{
    const std::string letters = std::string(argv[index]).substr(1);
    std::vector<std::string> needValue;
    std::string::size_type pos = 0;
    // Stops at '=': "-vx=out.txt" sets switch v, leaves x needing a value and puts pos at 2.
    for (; pos < letters.size() && letters[pos] != '='; ++pos) {
        const std::string letter(1, letters[pos]);
        if (options.isBoolOption(letter))
            options.setBool(letter, true);
        else
            needValue.push_back(letter);
    }

    if (needValue.empty())
        return 1; // a text after "=" means nothing to switches
    // Switches earlier in the group are already set when this throws.
    if (needValue.size() > 1) {
        std::string message = "All of the following options need a value: ";
        for (std::size_t i = 0; i < needValue.size(); ++i)
            message += (i > 0 ? ", " : "") + needValue[i];
        throw std::runtime_error(message);
    }

    // pos is inside letters only when a '=' was found; the value is the text after it.
    const std::string value = pos < letters.size() ? letters.substr(pos + 1) : std::string();
    if (!value.empty()) {
        options.setValue(needValue[0], value);
        return 1;
    }
    if (index + 1 < argc) {
        options.setValue(needValue[0], argv[index + 1]);
        return 2;
    }
    throw std::runtime_error("Option '" + needValue[0] + "' needs a value.");
}
