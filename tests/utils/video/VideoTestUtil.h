/*
 * Provides helpers for the movie tests: a reader that walks a RIFF AVI byte buffer into an
 * AviFile, shell helpers that run external tools and map ffprobe's key=value output, and a builder
 * of bottom-up B, G, R, 0 frames in the form the writers take. parseAvi relies on le32 and le16
 * for its little-endian reads. run wraps hmtest::run and reports success through an optional flag.
 */
#pragma once
// Helpers of the movie tests: a small RIFF AVI reader and a way to run the
// Debian tools that read movies. Temporary folders and file access come from
// tests/support.

#include <gtest/gtest.h>

#include "support/Commands.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace videotest {

using hmtest::fileExists;
using hmtest::TempDir;

inline uint32_t le32(const std::vector<uint8_t>& d, size_t at)
{
    // Assembles four bytes at position at as a little-endian value, so the caller must keep at + 3
    // inside d.
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16
        | uint32_t(d[at + 3]) << 24;
}
inline uint16_t le16(const std::vector<uint8_t>& d, size_t at)
{
    return uint16_t(d[at] | d[at + 1] << 8);
}

// What the tests check of an AVI file, read chunk by chunk.
struct AviFile {
    // valid is set only when every chunk's size fits within its parent list.
    bool valid = false;
    uint32_t riffSize = 0;
    uint32_t avihFlags = 0, avihFrames = 0, avihWidth = 0, avihHeight = 0, avihStreams = 0;
    std::string streamType;
    uint32_t handler = 0, scale = 0, rate = 0, length = 0;
    int32_t quality = 0;
    int16_t rect[4] = {0, 0, 0, 0};
    uint32_t bmSize = 0, bmCompression = 0, bmSizeImage = 0;
    int32_t bmWidth = 0, bmHeight = 0;
    uint16_t bmPlanes = 0, bmBitCount = 0;
    std::string name;
    size_t moviStart = 0; // position of the 'movi' list type
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::string> frameIds;
    struct IndexEntry {
        std::string id;
        uint32_t flags, offset, size;
    };
    std::vector<IndexEntry> index;
};

inline AviFile parseAvi(const std::vector<uint8_t>& d)
{
    AviFile a;
    // A buffer shorter than 12 bytes, or one without the RIFF and AVI ids, returns an AviFile with
    // valid false.
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "AVI ", 4))
        return a;
    a.riffSize = le32(d, 4);
    // Walks a list's children; lists are entered, chunks handed over.
    std::function<bool(size_t, size_t)> walk = [&](size_t at, size_t end) -> bool {
        while (at + 8 <= end) {
            std::string id(reinterpret_cast<const char*>(&d[at]), 4);
            uint32_t size = le32(d, at + 4);
            size_t body = at + 8;
            // A chunk that claims more bytes than its parent holds stops the walk and marks the
            // file invalid.
            if (body + size > end)
                return false;
            if (id == "LIST") {
                std::string type(reinterpret_cast<const char*>(&d[body]), 4);
                if (type == "movi")
                    a.moviStart = body;
                // A list body starts with its 4-byte type, so its children begin at body + 4.
                if (!walk(body + 4, body + size))
                    return false;
            } else if (id == "avih" && size >= 56) {
                // Fields are read only when the chunk is long enough for all of them. The offsets
                // follow the AVI main header, for example the frame count at 16 and the width at
                // 32.
                a.avihFlags = le32(d, body + 12);
                a.avihFrames = le32(d, body + 16);
                a.avihStreams = le32(d, body + 24);
                a.avihWidth = le32(d, body + 32);
                a.avihHeight = le32(d, body + 36);
            } else if (id == "strh" && size >= 56) {
                a.streamType.assign(reinterpret_cast<const char*>(&d[body]), 4);
                a.handler = le32(d, body + 4);
                a.scale = le32(d, body + 20);
                a.rate = le32(d, body + 24);
                a.length = le32(d, body + 32);
                // quality is read as signed so that -1 comes back as -1.
                a.quality = int32_t(le32(d, body + 40));
                for (int i = 0; i < 4; ++i)
                    a.rect[i] = int16_t(le16(d, body + 48 + 2 * i));
            } else if (id == "strf" && size >= 40) {
                a.bmSize = le32(d, body);
                a.bmWidth = int32_t(le32(d, body + 4));
                a.bmHeight = int32_t(le32(d, body + 8));
                a.bmPlanes = le16(d, body + 12);
                a.bmBitCount = le16(d, body + 14);
                a.bmCompression = le32(d, body + 16);
                a.bmSizeImage = le32(d, body + 20);
            } else if (id == "strn") {
                // strnlen stops at the first zero byte inside the chunk, so the terminator and any
                // padding stay out of the name.
                a.name.assign(reinterpret_cast<const char*>(&d[body]),
                    strnlen(reinterpret_cast<const char*>(&d[body]), size));
            } else if (id == "idx1") {
                // Each idx1 entry takes 16 bytes: id, flags, offset and size. A trailing partial
                // entry is ignored.
                for (size_t e = body; e + 16 <= body + size; e += 16)
                    a.index.push_back({std::string(reinterpret_cast<const char*>(&d[e]), 4),
                        le32(d, e + 4), le32(d, e + 8), le32(d, e + 12)});
            } else if (id.substr(2) == "db" || id.substr(2) == "dc") {
                a.frameIds.push_back(id);
                a.frames.emplace_back(d.begin() + long(body), d.begin() + long(body + size));
            }
            // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14
            // bytes.
            at = body + size + (size & 1);
        }
        return true;
    };
    // Top-level chunks start after the 12-byte RIFF header.
    a.valid = walk(12, d.size());
    return a;
}

// Runs a shell command; its standard output, or "" with ok false.
inline std::string run(const std::string& command, bool* ok = nullptr)
{
    int rc = 0;
    // rc receives the command's exit status, and only 0 counts as success.
    std::string out = hmtest::run(command, rc);
    if (ok)
        *ok = rc == 0;
    return out;
}

inline bool haveTool(const std::string& tool)
{
    // command -v succeeds only when the shell can find the tool.
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// "key=value" lines (ffprobe's default output) into a map; later keys win.
inline std::map<std::string, std::string> keyValues(const std::string& text)
{
    std::map<std::string, std::string> m;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(at, nl - at);
        size_t eq = line.find('=');
        // Lines without '=' are skipped, and the last line need not end with a newline.
        if (eq != std::string::npos)
            m[line.substr(0, eq)] = line.substr(eq + 1);
        at = nl + 1;
    }
    return m;
}

// A frame as the writers take it: bottom row first, bytes B, G, R, 0.
// colours[y] is the 0xRRGGBB colour of display row y (0 = top).
inline std::vector<uint8_t> bottomUpFrame(int width, const std::vector<uint32_t>& rowColors)
{
    const int height = int(rowColors.size());
    std::vector<uint8_t> f(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Output row y counts from the bottom, so with two rows output row 0 takes rowColors[1].
        const uint32_t c = rowColors[size_t(height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &f[(size_t(y) * width + x) * 4];
            // The 0xRRGGBB colour is stored as B, G, R, so 0x123456 gives the bytes 0x56, 0x34,
            // 0x12.
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
            p[3] = 0;
        }
    }
    return f;
}

} // namespace videotest
