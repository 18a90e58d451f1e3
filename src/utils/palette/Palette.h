#pragma once
// The palette: an ordered list of colours plus a few text hints. A value type;
// it sets no limit on its size (the application's maximum is its callers').

#include <map>
#include <string>
#include <vector>

#include "utils/color/RGBAColor.h"

template <typename T> class Palette;

template <> class Palette<unsigned int> {
public:
    enum PaletteHint {
        HINT_NAME = 0, // the palette's name
        HINT_COMMENT = 1, // a free comment
        HINT_FILE_EXT = 2, // the file name with its extension, without folder
        HINT_FILE = 3, // the file name up to its first dot
    };

    std::vector<Color16> colors;
    std::map<PaletteHint, std::string> hints;

    Palette() = default;
    Palette(const Palette&) = default;
    Palette& operator=(const Palette&) = default;
    ~Palette() = default;

    /// Appends a colour given as four 16-bit channels.
    void addColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a);

    bool hasHint(PaletteHint hint) const;
    void setHint(PaletteHint hint, const std::string& text);
    /// The same, taking over the text's storage: a long comment read from a
    /// file is not copied.
    void setHint(PaletteHint hint, std::string&& text);
    /// The hint's text, or "" when absent.
    std::string getHint(PaletteHint hint) const;

    /// Sets name, file and file-with-extension hints from a path, overwriting.
    void setFileInfo(const std::string& path);
    /// The same, but only for hints that are absent.
    void completeFileInfo(const std::string& path);

    /// Keys of the export templates: 'n' the name, 'f' the file stem.
    std::map<char, std::string> templateKeys() const;

    bool operator==(const Palette& o) const { return colors == o.colors && hints == o.hints; }
    bool operator!=(const Palette& o) const { return !(*this == o); }

    static Palette createGray256();
    static Palette createExtendedGray();
    static Palette createHueRot(int n);
    static Palette createHueRot256();
    static Palette createHueRot1024();
    static Palette createHueRotN(int n);
};

using Palette16 = Palette<unsigned int>;
