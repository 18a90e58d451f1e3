#pragma once
// Exit codes of a conversion run.
enum ConversionResult {
    CONVERSION_OK = 0,
    CONVERSION_MISSING = 1, // no export format, no input, no import format for a file
    CONVERSION_BAD_VALUE = 2, // a format name that names no format, a bad "js.type"
    CONVERSION_NO_FILES = 3, // input files missing or none found
    CONVERSION_FILES_FAILED = 4, // the run went through, but some files were not converted
};

// One conversion run with the settings of huepressOptions(): resolves the
// formats, collects the input files and converts them one after the other.
// Returns the exit code.
int convertPalettes();
