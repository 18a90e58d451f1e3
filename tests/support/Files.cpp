/*
 * Whole-file helpers for tests. Reads go through istreambuf_iterator, so a missing file yields
 * empty contents. Both write functions share one writer that creates parent folders and reports
 * failure through gtest. bytes, le16 and le32 build byte strings for binary fixtures.
 */
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace hmtest {

namespace {

bool write(const std::string& path, const char* data, std::size_t size)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A bare file name has an empty parent. Folder creation errors are ignored here and show up as
    // a failed write.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing first makes a failed flush show in good().
    out.close();
    if (!out.good()) {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }
    return true;
}

} // namespace

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    return write(path, bytes.data(), bytes.size());
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool fileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    // Each value is narrowed to char, so 255 becomes the byte 0xFF.
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// For example, le16(0x1234) gives the bytes 0x34 then 0x12, and bits above the low 16 are dropped.
std::string le16(unsigned int v) { return bytes({int(v & 0xFF), int((v >> 8) & 0xFF)}); }

std::string le32(unsigned int v)
{
    return bytes(
        {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int((v >> 24) & 0xFF)});
}

} // namespace hmtest
