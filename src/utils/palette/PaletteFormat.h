#pragma once
// Identifiers of the palette file formats. The underlying type is fixed, so a
// value taken from outside (a number from the command line, a stored setting)
// is a valid PaletteFormat and the dispatchers can reject it by value.
enum PaletteFormat : int {
    PF_UNKNOWN = 0, // none
    PF_GIMP = 1, // GIMP palette (.gpl)
    PF_ADOBE = 2, // Adobe swatches (.aco)
    PF_FRACTINT = 3, // Fractint map (.map)
    PF_MICROSOFT = 4, // Microsoft RIFF palette (.pal)
    PF_GIF = 5, // GIF image of colour cells
    PF_HTML = 6, // HTML table, written only
    PF_CSS = 7, // CSS rules, written only
    PF_JAVASCRIPT = 8, // JavaScript array, written only
    PF_HEXTEXT = 9, // hex text, one colour a line
    PF_HEX = 10, // hex, all colours on one line
};
