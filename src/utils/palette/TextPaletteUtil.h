#pragma once
// Helpers shared by the text palette readers.

#include <string>

class LineReader;

namespace TextPaletteUtil {

/// The reader's next line. A file that fails while it is read (it shrank, a
/// read failed) throws DescribedException with the caption and
/// "Could not read file\n'<path>'.".
std::string nextLine(LineReader& reader, const char* caption, const std::string& path);
// The same into `line`, reusing its storage. The caption is a plain text so
// that a reader's loop makes no string of it per line.
void nextLine(LineReader& reader, std::string& line, const char* caption, const std::string& path);

/// Clamps the three components to 0..255. When any was outside, writes
/// "Warning: a component is outside the range of 0-255." to standard error
/// once: a file with such a value still loads.
void clampComponents(int& r, int& g, int& b);

} // namespace TextPaletteUtil
