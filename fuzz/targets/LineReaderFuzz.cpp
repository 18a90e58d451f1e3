// LineReader over any file: lines come without line feeds, never longer than
// the limit, and never more bytes than the file holds.

#include "FuzzSupport.h"

#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::fileBytes(data, size);
    const std::string& path = fuzz::writeScratch(bytes, ".txt");
    LineReader reader(path);
    if (!reader.isGood())
        fuzz::fail("a regular file does not open");
    std::size_t total = 0;
    try {
        while (reader.hasMoreLines()) {
            const std::string line = reader.nextLineChecked();
            if (line.size() > LineReader::MaxLineLength)
                fuzz::fail("a line longer than the limit");
            if (line.find('\n') != std::string::npos)
                fuzz::fail("a line holds a line feed");
            total += line.size();
        }
    } catch (const NoMoreLinesException&) { }
    if (total > bytes.size() || reader.bytesRead() > bytes.size())
        fuzz::fail("more handed out than the file holds");

    // The visitors see the same lines.
    std::size_t visited = 0;
    reader.rewind();
    reader.forEachLine([&visited](const std::string& line) {
        visited += line.size();
        return true;
    });
    if (visited != total)
        fuzz::fail("the visitor saw other lines than the loop");
    return 0;
}
