#pragma once
// The error record of the image workers and the report the image dialogs
// show for a list of them.

#include <QString>

#include <string>
#include <vector>

/// One problem a worker found while it fetched or built its palette.
struct ConversionError {
    enum Code {
        NOT_IN_DB = 0, // name: the palette name asked for
        FILE_NOT_LOADED = 1, // name: the file name passed in
        EMPTY_PALETTE = 2, // name: empty
        PALETTE_TOO_BIG = 3, // name: the number of entries, in decimal
        OUT_OF_MEMORY = 4, // name: empty; recorded by the dialogs, not the workers
    };

    int code;
    std::string name;

    bool operator==(const ConversionError& o) const { return code == o.code && name == o.name; }
    bool operator!=(const ConversionError& o) const { return !(*this == o); }
};

/// "The following errors occured:" and one line per error. The palette size
/// limit fills the message of PALETTE_TOO_BIG.
QString conversionErrorReport(const std::vector<ConversionError>& errors, int maxPaletteSize);
