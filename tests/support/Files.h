#pragma once
// Whole-file reads and writes for tests, byte for byte.

#include <initializer_list>
#include <string>
#include <vector>

namespace hmtest {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
std::vector<unsigned char> readBytes(const std::string& path);

// Writes the bytes, replacing the file and creating missing folders; a
// failure fails the test (and returns false).
bool writeFile(const std::string& path, const std::string& bytes);
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Whether something exists under the path (links followed).
bool fileExists(const std::string& path);

// Bytes from a list of values 0..255.
std::string bytes(std::initializer_list<int> values);

// The low 16 or all 32 bits of v, least significant byte first.
std::string le16(unsigned int v);
std::string le32(unsigned int v);

} // namespace hmtest
