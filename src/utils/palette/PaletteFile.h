#pragma once
// What the palette readers and writers share about files: which paths a
// reader may open, and how a writer creates and finishes its file so that a
// failure at any point (the file cannot be created, the disk is full) is
// reported instead of leaving a broken file that looks written.

#include <fstream>
#include <string>

#include "utils/common/Exceptions.h"

namespace PaletteFile {

/// True when the path names a regular file (after following links). A folder
/// opens "successfully" as a stream on Linux and reads as garbage or nothing,
/// so readers refuse everything else with their "Could not open file".
bool isRegularFile(const std::string& path);

/// The writers' failure: caption "Error on palette export", message
/// "The destination file\n'<path>'\ncould not be built.".
DescribedException destinationError(const std::string& path);

/// Creates (replaces) the file for writing; throws destinationError when it
/// cannot be created.
void create(std::ofstream& out, const std::string& path, bool binary);

/// Flushes and closes the file; throws destinationError when any write or the
/// close failed.
void finish(std::ofstream& out, const std::string& path);

/// The high byte of a 16-bit channel, masked, so that a channel beyond 16 bits
/// cannot yield a value above 255.
inline unsigned int highByte(unsigned int channel) { return (channel >> 8) & 0xFFu; }

} // namespace PaletteFile
