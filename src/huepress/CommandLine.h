#pragma once
// Reads the command line into the option container. The parser knows no
// option by name: the container tells switches from options with values and
// converts and checks every value. Every error is a std::runtime_error that
// carries the user's message; the first one ends the parse.

class OptionsCont;

// Parses argv[1..argc-1]; returns true (errors are thrown).
bool parseCommandLine(OptionsCont& options, int argc, char** argv);

// Parses the argument at index; returns the number of arguments consumed (1,
// or 2 when the next argument was taken as the value).
int parseArgument(OptionsCont& options, char** argv, int index, int argc);

// "--name", "--name=value" or "--name value".
int parseLongOption(OptionsCont& options, char** argv, int index, int argc);

// "-abc", "-x=value" or "-x value": switches and at most one letter that
// takes a value.
int parseAbbreviations(OptionsCont& options, char** argv, int index, int argc);
