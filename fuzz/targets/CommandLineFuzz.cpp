// The converter's command-line parser over any argument list (arguments
// separated by zero bytes): options are set, or the parser reports why not.

#include "FuzzSupport.h"

#include <exception>
#include <string>
#include <vector>

#include "huepress/CommandLine.h"
#include "utils/options/OptionsCont.h"

namespace {

// Options of every kind, with and without abbreviations, as the converter
// registers them.
void registerOptions(OptionsCont& oc)
{
    oc.addOption("input", 'i', new Option_FileName());
    oc.addOption("fromformat", 'f', new Option_String(""));
    oc.addOption("toformat", 't', new Option_String(""));
    oc.addOption("recurse", 'r', new Option_Bool());
    oc.addOption("cell-width", 'w', new Option_Integer(1));
    oc.addOption("columns", new Option_Integer());
    oc.addOption("css.name", new Option_String(".pal_%n_%i"));
    oc.addOption("verbose", 'v', new Option_Bool());
    oc.addOption("print-files", new Option_Bool());
    oc.addOption("help", '?', new Option_Bool());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::silenceStandardError();
    std::vector<std::string> args {"huepress"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    OptionsCont oc;
    registerOptions(oc);
    try {
        parseCommandLine(oc, static_cast<int>(args.size()), argv.data());
        if (oc.hasValue("columns"))
            oc.intValue("columns");
        oc.stringValue("css.name");
    } catch (const std::exception&) {
        // Every refusal of a command line is an exception main reports.
    }
    return 0;
}
