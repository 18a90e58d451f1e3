/*
 * Turns a fuzz input into the bytes of a file and puts those bytes on disk for readers that need a
 * path. fileBytes expands an input that starts with "HMPAD" into its payload followed by zero
 * bytes. writeScratch keeps one file per extension for the whole process and overwrites it on
 * every call. The files are removed when static objects are destroyed at a normal exit. fail
 * reports on C stderr, which silenceStandardError leaves working because that function only
 * detaches std::cerr.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>

#include <unistd.h>

namespace fuzz {

namespace {

// Upper bound on the padded size: 2 << 20 is 2 MiB.
const std::size_t MAX_PADDED = std::size_t(2) << 20;

struct Scratch {
    // One entry per extension, so repeated calls with the same extension reuse one file instead of
    // creating a new one per input.
    std::map<std::string, std::string> paths; // extension -> path
    ~Scratch()
    {
        for (const auto& entry : paths)
            std::remove(entry.second.c_str());
    }
};

Scratch& scratch()
{
    // A function-local static is built on first use and destroyed at normal exit. std::abort in
    // fail skips this, so a crashing run leaves its file behind.
    static Scratch files;
    return files;
}

} // namespace

std::string fileBytes(const std::uint8_t* data, std::size_t size)
{
    const char* const magic = "HMPAD";
    if (size >= 9 && std::string(reinterpret_cast<const char*>(data), 5) == magic) {
        // The size is read little-endian. For example, the bytes 00 10 00 00 give 4096.
        std::size_t total = std::size_t(data[5]) | std::size_t(data[6]) << 8
            | std::size_t(data[7]) << 16 | std::size_t(data[8]) << 24;
        std::string bytes(reinterpret_cast<const char*>(data + 9), size - 9);
        if (total > MAX_PADDED)
            total = MAX_PADDED;
        // The buffer only ever grows. With a stated size of 4096 and 3 payload bytes, the result
        // is those 3 bytes plus 4093 zeros. A stated size smaller than the payload truncates
        // nothing.
        if (total > bytes.size())
            bytes.resize(total, '\0');
        return bytes;
    }
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::string& writeScratch(const std::string& bytes, const char* extension)
{
    // operator[] inserts an empty path the first time an extension is seen. Map nodes do not move,
    // so the returned reference stays valid across later calls.
    std::string& path = scratch().paths[extension];
    if (path.empty()) {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/hm_fuzz_XXXXXX" + extension;
        // mkstemps is told the suffix length so that only the six X's before the extension are
        // replaced, in place in name.
        const int fd = ::mkstemps(&name[0], static_cast<int>(std::string(extension).size()));
        if (fd < 0)
            fail("cannot create a scratch file");
        ::close(fd);
        path = name;
    }
    // Truncation keeps a shorter input from leaving the tail of an earlier, longer one in the
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The check comes after close so that a failed flush is caught too.
    if (!out)
        fail("cannot write the scratch file");
    return path;
}

void silenceStandardError()
{
    static bool done = false;
    if (!done) {
        // A stream without a buffer fails every write quietly.
        std::cerr.rdbuf(nullptr);
        done = true;
    }
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

} // namespace fuzz
