// huepress: converts palette files between formats, in batches, from the
// command line.

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

#include "huepress/CommandLine.h"
#include "huepress/ConvertPalettes.h"
#include "huepress/HuepressOptions.h"
#include "huepress/ProcessException.h"
#include "huepress/TerminalText.h"
#include "utils/options/OptionsCont.h"

namespace {

const char* const VERSION = "2.0.0";

void printVersion() { std::cout << "huepress " << VERSION << std::endl; }

void printAttribution()
{
    std::cout << "Converts colour palettes between file formats, in batches." << std::endl;
    std::cout << "Free software of the huemill project; see its licence and credits." << std::endl;
    std::cout << std::endl;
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
    registerHuepressOptions(oc);
    return loadOptions(oc, argc, argv, "");
}

} // namespace

int main(int argc, char** argv)
{
    // Every byte for the terminal passes the filter until main returns
    // (nothing ends the program otherwise: every error comes back here).
    const EscapedStandardStreams escaped;
    // A file-size limit makes a write beyond it fail (EFBIG) and be reported
    // like a full disk, instead of ending the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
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
