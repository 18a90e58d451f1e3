// Project files through the project reader, as the window opens them: a gzip
// stream (or plain tokens) from a file. Only the reader's two errors leave it;
// a document read keeps to the limits (palette size, selection inside the
// palette, image size), and what it writes back reads back to the same bytes.

#include "FuzzSupport.h"

#include <sstream>
#include <string>

#include "huemill/core/ProjectFile.h"
#include "utils/image/HMImage.h"
#include "utils/io/gzstream.h"

namespace {

std::string written(const ProjectDocument& doc)
{
    std::ostringstream out;
    try {
        ProjectFile::write(out, doc);
    } catch (const ProjectFile::TooLargeError&) {
        fuzz::fail("a document read is too large to be written");
    }
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".hmp");
    ProjectFile::Loaded loaded;
    {
        igzstream in(path.c_str(), std::ios::in | std::ios::binary);
        try {
            loaded = ProjectFile::read(in);
        } catch (const ProjectFile::FormatError&) {
            return 0;
        } catch (const ProjectFile::DamagedError&) {
            return 0;
        }
    }
    const ProjectDocument& doc = loaded.document;
    const size_t n = doc.palette.colors.size();
    if (n > static_cast<size_t>(ProjectFile::maxPaletteEntries))
        fuzz::fail("a palette above the largest size");
    for (int index : doc.selection)
        if (index < 0 || static_cast<size_t>(index) >= n)
            fuzz::fail("a selected index outside the palette");
    if (doc.image
        && (doc.image->getWidth() < 1 || doc.image->getHeight() < 1
            || int64_t(doc.image->getWidth()) * doc.image->getHeight() > ProjectFile::maxPixels))
        fuzz::fail("an image beyond the pixel limit");

    const std::string first = written(doc);
    std::istringstream back(first);
    ProjectFile::Loaded again;
    try {
        again = ProjectFile::read(back);
    } catch (const std::exception&) {
        fuzz::fail("a document written does not read back");
    }
    if (written(again.document) != first)
        fuzz::fail("a document written reads back to other bytes");
    return 0;
}
