#pragma once
// What the fuzz targets share: the entry point libFuzzer calls, a scratch
// file for readers that take a path, and a way for a small input to stand
// for a big file.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The bytes of the file an input stands for. An input that begins with
// "HMPAD" and a 4-byte little-endian size stands for the rest of it followed
// by zero bytes up to that size (at most 2 MiB): a few bytes in the corpus
// are then a file of endless lines or endless stray bytes, as a sparse file
// would be.
std::string fileBytes(const std::uint8_t* data, std::size_t size);

// Writes the bytes to this process's scratch file (its name ends in the
// extension given) and returns the file's path. The file is removed at exit.
const std::string& writeScratch(const std::string& bytes, const char* extension);

// Standard error is dropped: readers warn there about values out of range,
// which would only slow the fuzzing down.
void silenceStandardError();

// Ends the process as a crash: a target found its input handled wrongly.
[[noreturn]] void fail(const char* what);

} // namespace fuzz
