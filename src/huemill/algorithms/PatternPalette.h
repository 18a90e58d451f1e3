#pragma once
// Longer palettes laid out from the entries of a source palette: interlaced
// with dividers, in dithering-like transitions, as growing runs, or as
// bumped blocks.

#include "utils/palette/Palette.h"

enum PalettePattern {
    PATTERN_INTERLACING = 0, // "Interlacing"
    PATTERN_POOR_MANS_DITHERING = 1, // "Poor man's dithering"
    PATTERN_FULL_EXTRUSION = 2, // "Full extrusion"
    PATTERN_HALF_EXTRUSION = 3, // "Half extrusion"
    PATTERN_BUMPED = 4, // "Bumped"
};

struct PatternParams {
    /// A PalettePattern; any other number yields no entries of its own.
    int pattern = PATTERN_INTERLACING;
    /// Entries per source entry in a run (the dialog's range 0..256); Bumped
    /// does not use it.
    int width = 1;
    /// The divider colour and the number of dividers between runs (0..256).
    RGBAColor<unsigned int> divider {0, 0, 0, 65535};
    int dividerSize = 1;
    /// Append the result mirrored (Bumped mirrors its own way).
    bool mirror = false;
    /// Exactly as many entries as the source: short results are padded with
    /// the divider colour, long ones cut.
    bool fixedSize = false;
    /// The limit when not fixedSize: the maximum palette size.
    int maxSize = 1024;
};

/// The pattern laid out from the source; never more entries than the limit
/// (the source size with fixedSize, maxSize otherwise). No hints. An empty
/// source yields no entries before the fixed-size padding.
Palette<unsigned int> patternPalette(
    const Palette<unsigned int>& source, const PatternParams& params);
