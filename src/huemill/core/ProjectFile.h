#pragma once
// Project files: the whole document as one stream of tokens, gzip-compressed
// on disk. This module turns a snapshot of the document into the token stream
// and back; it knows no window, so tests and benchmarks use it directly.
//
// Tokens: a string is its bytes and one zero byte; an int is 4 bytes, most
// significant first; a byte is one byte. The layout, in order:
//   "Huemill" "2.0.0" "settings" int 0, int database index
//   "palette" int n, n x (int r, g, b, a), string name, file, comment,
//       string palette file name, byte palette modified, byte fixed size,
//       int fill colour 0x00RRGGBB (high bytes of the 16-bit channels)
//   "image" byte mode (0: none, and nothing else of the image follows),
//       int width, int height, byte interpolate, pixels row by row,
//       string image file name, byte image modified
//   "selection" int m, m ints in ascending order
// Pixels: mode 1 four bytes B, G, R, A per pixel; mode 2 one index byte per
// pixel, rows without fill bytes; modes 3 and 4 the 32-bit value (an index,
// or the bits of a float) least significant byte first.
//
// The reader trusts nothing in the file: a string grows with the bytes that
// arrive, up to maxStringBytes; counts and sizes are checked before use, and
// memory grows only with data actually read, never with a count from the file.
// The writer keeps to the same limits, so whatever it writes reads back.

#include <QString>

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "utils/color/RGBAColor.h"
#include "utils/palette/Palette.h"

class HMImage;

/// What a project file holds. On writing, `image` is borrowed from the
/// caller; on reading, it points at ProjectFile::Loaded::ownedImage.
struct ProjectDocument {
    int paletteDBIndex = -1;
    Palette<unsigned int> palette; // entries and the name, file and comment hints
    QString paletteFileName;
    bool paletteModified = false;
    bool fixedSize = false;
    /// Written as the high bytes of red, green and blue; read back with zero
    /// low bytes and alpha 65535.
    RGBAColor<unsigned int> fillColor;
    const HMImage* image = nullptr;
    QString imageFileName;
    bool imageModified = false;
    std::set<int> selection;
};

namespace ProjectFile {

/// The longest string the reader accepts and the writer writes (the zero
/// byte not counted): far above any name or comment the program holds.
constexpr size_t maxStringBytes = size_t(64) << 20;
/// The most palette entries a project may hold: the largest maximum palette
/// size the window offers.
constexpr int32_t maxPaletteEntries = 65536;
/// The most pixels an image in a project may have.
constexpr int64_t maxPixels = int64_t(1) << 27;

/// A section token that is not the one expected; expected() names it
/// ("Huemill", "settings", "palette", "image" or "selection").
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& expected)
        : std::runtime_error("expected '" + expected + "'"), expected_(expected)
    { }
    const std::string& expected() const { return expected_; }

private:
    std::string expected_;
};

/// The stream ended early, could not be read, or holds values that cannot
/// be real (a negative count, a size beyond the limits, an unknown mode, a
/// selected index outside the palette).
class DamagedError : public std::runtime_error {
public:
    explicit DamagedError(const std::string& what) : std::runtime_error(what) { }
};

/// A document the reader would refuse: a string longer than maxStringBytes
/// or more than maxPaletteEntries palette entries. Nothing is written then.
class TooLargeError : public std::length_error {
public:
    explicit TooLargeError(const std::string& what) : std::length_error(what) { }
};

// Token writers: they only write; the caller checks the stream. writeString
// throws TooLargeError for a text longer than maxStringBytes.
void writeString(std::ostream& out, const std::string& text);
void writeInt(std::ostream& out, int32_t value);
void writeByte(std::ostream& out, unsigned char value);

// Token readers; each throws DamagedError when the stream ends or fails.
std::string readString(std::istream& in);
int32_t readInt(std::istream& in);
unsigned char readByte(std::istream& in);

/// Writes the whole token stream of the document. Throws TooLargeError, before
/// anything is written, for a document beyond the reader's limits, and
/// DamagedError when the stream fails while writing. Selected indices outside
/// the palette select nothing and are left out.
void write(std::ostream& out, const ProjectDocument& document);

/// A document read from a stream, owning its image.
struct Loaded {
    ProjectDocument document;
    std::unique_ptr<HMImage> ownedImage;
};

/// Reads a token stream up to and including the selection. Throws
/// FormatError or DamagedError, the latter also when memory runs out;
/// nothing half-read escapes.
Loaded read(std::istream& in);

} // namespace ProjectFile
