#pragma once
// The built-in database of named palettes: loaded once at start-up from the
// compiled-in resource, read-only afterwards. The main window steps through
// it; the database browser and the image conversion dialogs look palettes up
// by name or by name prefix.

#include <string>
#include <vector>

#include "utils/palette/Palette.h"

class PaletteDB {
public:
    /// Seeds rand() with the time (the random step through the database draws
    /// from it), then fills the database from ":/res/texts/db.txt". A resource
    /// that cannot be opened leaves the database empty.
    void load();

    /// Replaces the contents with the palettes of a database text: one palette
    /// per line, "name;RRGGBB...;". Lines are trimmed and empty lines skipped.
    /// A malformed line (no ";", a last colour group shorter than six digits,
    /// a character that is not a hex digit) is skipped with a warning of the
    /// logging category "huemill.palettedb".
    void loadFromText(const std::string& text);

    /// Index of the first palette whose name equals `name` byte for byte; -1
    /// when there is none.
    int findByName(const std::string& name) const;

    /// The palette at `index`, which must lie in 0 .. size() - 1: unchecked,
    /// callers keep to the range.
    const Palette<unsigned int>& at(int index) const
    {
        return palettes_[static_cast<std::size_t>(index)];
    }

    int size() const { return static_cast<int>(palettes_.size()); }

    /// Appends to `out`, in database order, a copy of every palette whose
    /// name begins with `prefix` (an empty prefix takes them all). `out` is
    /// not cleared first.
    void collectByPrefix(const std::string& prefix, std::vector<Palette<unsigned int>>& out) const;

private:
    std::vector<Palette<unsigned int>> palettes_;
};
