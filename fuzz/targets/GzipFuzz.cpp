// The gzip input stream over any file: it reads, or it turns bad; damaged
// data that zlib reports never reads as a clean, shorter file.

#include "FuzzSupport.h"

#include <zlib.h>

#include "utils/io/gzstream.h"

namespace {
const std::size_t ENOUGH = std::size_t(64) << 20; // a bomb is not read to its end
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".gz");
    igzstream in(path.c_str(), std::ios::in | std::ios::binary);
    std::size_t streamed = 0;
    char buffer[512];
    while (streamed <= ENOUGH && (in.read(buffer, sizeof buffer) || in.gcount() > 0))
        streamed += static_cast<std::size_t>(in.gcount());
    in.clear(in.rdstate() & std::ios::badbit);
    in.close();
    if (streamed > ENOUGH)
        return 0;

    // zlib's own verdict over the same file.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return 0;
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) { }
    int error = Z_OK;
    gzerror(file, &error);
    const bool damaged = n < 0 || (error != Z_OK && error != Z_BUF_ERROR);
    gzclose(file);
    if (damaged && !in.bad())
        fuzz::fail("damaged data read as a clean file");
    return 0;
}
