// huepress: converts palette files between formats, in batches, from the
// command line.

#include <exception>
#include <iostream>
#include <string>

#include "huepress/CommandLine.h"
#include "huepress/ConvertPalettes.h"
#include "huepress/HuepressOptions.h"
#include "huepress/ProcessException.h"
#include "utils/options/OptionsCont.h"

namespace {

const char* const VERSION = "2.0.0";

const char* const USAGE_HEAD = "Usage: huepress [option]+\n\n Options:\n";

const char* const HELP_TAIL
    = "\nFormat String Placeholders:"
      "\n   %f: input file name (without extension)"
      "\n   %n: palette name (from the --name option, the information within the file, or"
      "\n        the filename (without the extension)"
      "\n   %i: current entry's index";

void printVersion() { std::cout << "huepress " << VERSION << std::endl; }

void printAttribution()
{
    std::cout << "Converts colour palettes between file formats, in batches." << std::endl;
    std::cout << "Free software of the huemill project; see its licence and credits." << std::endl;
    std::cout << std::endl;
}

// Registers one option under its name (and abbreviation, when it has one)
// and gives it its help texts.
void add(OptionsCont& oc, const std::string& name, char abbreviation, Option* option,
    const std::string& description, const std::string& typeLabel)
{
    if (abbreviation != 0)
        oc.addOption(name, abbreviation, option);
    else
        oc.addOption(name, option);
    oc.describe(name, description, typeLabel);
}

void registerOptions(OptionsCont& oc)
{
    oc.beginSection("File Options:");
    add(oc, "input", 'i', new Option_FileName(), "The files to read; Paths are accepted, too",
        "<PATH>[;<PATH>]*");
    add(oc, "fromformat", 'f', new Option_String(""), "Which input format is assumed", "<FORMAT>");
    add(oc, "output", 'o', new Option_FileName(), "The name of the output file", "<PATH>");
    add(oc, "toformat", 't', new Option_String(""), "Which format shall be used for output",
        "<FORMAT>");
    add(oc, "recurse", 'r', new Option_Bool(), "Enable recursion into subfolders", "");

    oc.beginSection("Image Export Options:");
    add(oc, "cell-width", 'w', new Option_Integer(1),
        "The width of a cell in the image (default:1)", "<PIXEL>");
    add(oc, "cell-height", 'h', new Option_Integer(1),
        "The height of a cell in the image (default:1)", "<PIXEL>");
    add(oc, "columns", 0, new Option_Integer(), "The number of columns; a flat line if not given",
        "<INTEGER>");

    oc.beginSection("CSS Export Options:");
    add(oc, "css.name", 0, new Option_String(".pal_%n_%i"),
        "A format string that defines how the names of the css-entries are generated",
        "<FORMAT_STRING>");
    add(oc, "css.attribute", 0, new Option_String("background-color"),
        "The name of the attribute to assign the color to", "<NAME>");

    oc.beginSection("JavaScript Export Options:");
    add(oc, "js.name", 0, new Option_String("%f"), "A format string that defines the variable name",
        "<FORMAT_STRING>");
    add(oc, "js.type", 0, new Option_String("hex"),
        "The wanted representation type ['hex', 'triplet']", "<ENTRY_TYPE>");

    oc.beginSection("Operators:");
    add(oc, "max-colors", 'm', new Option_Integer(), "Limits the palette to this size",
        "<INTEGER>");
    add(oc, "name", 'n', new Option_String(), "Names the palette", "<STRING>");

    oc.beginSection("Report Options:");
    add(oc, "verbose", 'v', new Option_Bool(), "Enable verbose reporting", "");
    add(oc, "print-files", 0, new Option_Bool(), "Prints the files that are processed", "");
    add(oc, "print-files.prefix", 0, new Option_String("#"), "Defines the prefix to be used",
        "<STRING>");
    add(oc, "print-files.divider", 0, new Option_String(";"), "Defines the divider between files",
        "<STRING>");
    add(oc, "print-set-options", 0, new Option_Bool(), "Prints option values before processing",
        "");
    add(oc, "print-summary", 0, new Option_Bool(), "Prints a summary after processing", "");

    oc.beginSection("Help and Version Options:");
    add(oc, "help", '?', new Option_Bool(), "Prints this screen", "");
    add(oc, "version", 0, new Option_Bool(), "Prints the version", "");
}

// There is no configuration file format: the step exists so that options
// could come from a file between the two passes over the command line.
bool loadConfigFile(OptionsCont& /*oc*/, const std::string& /*fileName*/) { return true; }

// The command line is read twice around the configuration-file step, so
// that the command line has the last word; between the passes every option
// becomes settable again.
bool loadOptions(OptionsCont& oc, int argc, char** argv, const std::string& configFile)
{
    if (!parseCommandLine(oc, argc, argv))
        return false;
    oc.unlockAll();
    if (!loadConfigFile(oc, configFile))
        return false;
    oc.unlockAll();
    return parseCommandLine(oc, argc, argv);
}

bool readOptions(int argc, char** argv)
{
    OptionsCont& oc = huepressOptions();
    registerOptions(oc);
    oc.setHelpTexts(USAGE_HEAD, HELP_TAIL);
    return loadOptions(oc, argc, argv, "");
}

} // namespace

int main(int argc, char** argv)
{
    int code = 0;
    if (argc == 1) {
        printVersion();
        printAttribution();
        std::cerr << "Error: No options given." << std::endl;
        std::cerr << " Use --help for further information." << std::endl;
        code = 1;
    } else {
        OptionsCont& oc = huepressOptions();
        try {
            if (!readOptions(argc, argv))
                throw ProcessException("Please check your options.");
            if (oc.boolValue("help")) {
                printVersion();
                printAttribution();
                oc.writeHelp(std::cout, 80, 2, 2, 1);
            } else if (oc.boolValue("version")) {
                printVersion();
            } else {
                if (oc.boolValue("print-set-options")) {
                    std::cout << "Currently set options:" << std::endl;
                    std::cout << oc;
                    std::cout << std::endl;
                    std::cout << std::string(66, '-') << std::endl;
                }
                code = convertPalettes();
            }
        } catch (const std::exception& e) {
            std::cerr << e.what() << std::endl;
            code = 3;
        }
    }
    if (code != 0)
        std::cerr << "Quitting (on error)." << std::endl;
    return code;
}
