/*
 * Builds the converter's command-line option set. registerHuepressOptions opens each help section
 * with beginSection and then adds that section's options through add, so an option is listed under
 * the section opened last before it. A constructor argument gives an option its default, such as
 * cell size 1, css.attribute "background-color" or js.type "hex". Options built without an
 * argument, such as columns, max-colors and name, get no default here. huepressOptions hands out
 * one function-local static container that every caller shares.
 */
#include "huepress/HuepressOptions.h"

#include "utils/options/OptionsCont.h"

#include <string>

namespace {

// USAGE_HEAD and HELP_TAIL are handed to setHelpTexts at the end of registration, before and after
// the option list.
const char* const USAGE_HEAD = "Usage: huepress [option]+\n\n Options:\n";

const char* const HELP_TAIL
    = "\nFormat String Placeholders:"
      "\n   %f: input file name (without extension)"
      "\n   %n: palette name (from the --name option, the information within the file, or"
      "\n        the filename (without the extension)"
      "\n   %i: current entry's index";

// Registers one option under its name (and abbreviation, when it has one)
// and gives it its help texts.
void add(OptionsCont& oc, const std::string& name, char abbreviation, Option* option,
    const std::string& description, const std::string& typeLabel)
{
    // An abbreviation of 0 means the option has only its long name, as for columns, the css and js
    // options and the print options.
    if (abbreviation != 0)
        oc.addOption(name, abbreviation, option);
    else
        oc.addOption(name, option);
    oc.describe(name, description, typeLabel);
}

} // namespace

void registerHuepressOptions(OptionsCont& oc)
{
    oc.beginSection("File Options:");
    add(oc, "input", 'i', new Option_FileName(), "The files to read; Paths are accepted, too",
        "<PATH>[;<PATH>]*");
    add(oc, "fromformat", 'f', new Option_String(""), "Which input format is assumed", "<FORMAT>");
    add(oc, "output", 'o', new Option_FileName(), "The name of the output file", "<PATH>");
    add(oc, "toformat", 't', new Option_String(""), "Which format shall be used for output",
        "<FORMAT>");
    // Flags take no value, so their type label is empty.
    add(oc, "recurse", 'r', new Option_Bool(), "Enable recursion into subfolders", "");

    oc.beginSection("Image Export Options:");
    add(oc, "cell-width", 'w', new Option_Integer(1),
        "The width of a cell in the image (default:1)", "<PIXEL>");
    add(oc, "cell-height", 'h', new Option_Integer(1),
        "The height of a cell in the image (default:1)", "<PIXEL>");
    add(oc, "columns", 0, new Option_Integer(), "The number of columns; a flat line if not given",
        "<INTEGER>");

    oc.beginSection("CSS Export Options:");
    // Going by the placeholders in HELP_TAIL, a palette named sky gives ".pal_sky_3" for entry 3.
    add(oc, "css.name", 0, new Option_String(".pal_%n_%i"),
        "A format string that defines how the names of the css-entries are generated",
        "<FORMAT_STRING>");
    add(oc, "css.attribute", 0, new Option_String("background-color"),
        "The name of the attribute to assign the color to", "<NAME>");

    oc.beginSection("JavaScript Export Options:");
    add(oc, "js.name", 0, new Option_String("%f"), "A format string that defines the variable name",
        "<FORMAT_STRING>");
    // The description lists the only values meant for js.type: 'hex' and 'triplet'.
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
    // Help takes '?' because 'h' already belongs to cell-height.
    add(oc, "help", '?', new Option_Bool(), "Prints this screen", "");
    add(oc, "version", 0, new Option_Bool(), "Prints the version", "");

    // The help texts are set once, after every section and option has been registered.
    oc.setHelpTexts(USAGE_HEAD, HELP_TAIL);
}

OptionsCont& huepressOptions()
{
    // Built before main starts, destroyed (with its options) at exit.
    static OptionsCont options;
    return options;
}
