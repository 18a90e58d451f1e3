// Project files through the project reader, as the window opens them: a gzip
// stream (or plain tokens) from a file. Only the reader's two errors leave it;
// a document read keeps to the limits (palette size, selection inside the
// palette, image size), and what it writes back reads back to the same bytes.

#include "FuzzSupport.h"

#include <cstring>
#include <memory>
#include <streambuf>
#include <string>

#include "huemill/core/ProjectFile.h"
#include "utils/image/HMImage.h"
#include "utils/io/gzstream.h"

namespace {

// Takes the writer's bytes without a stream buffer that grows and is copied
// out: it counts them, and appends them to a string or compares them with
// the bytes of an earlier write (a comment may be 64 MiB).
class ProjectSink : public std::streambuf {
public:
    explicit ProjectSink(std::string* keep = nullptr, const std::string* expected = nullptr)
        : keep_(keep), expected_(expected)
    { }
    size_t size() const { return size_; }
    // Every byte so far equals the expected one at its place.
    bool matches() const { return matches_; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        const auto n = static_cast<size_t>(count);
        if (keep_)
            keep_->append(bytes, n);
        if (expected_ && matches_)
            matches_ = n <= expected_->size() - size_
                && std::memcmp(expected_->data() + size_, bytes, n) == 0;
        size_ += n;
        return count;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        xsputn(&byte, 1);
        return c;
    }

private:
    std::string* keep_;
    const std::string* expected_;
    size_t size_ = 0;
    bool matches_ = true;
};

// Reads a string's bytes where they are; an istringstream would copy them.
class ProjectView : public std::streambuf {
public:
    explicit ProjectView(const std::string& bytes)
    {
        // The reader only reads: nothing is written through the get area.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

void writeTo(ProjectSink& sink, const ProjectDocument& doc)
{
    std::ostream out(&sink);
    try {
        ProjectFile::write(out, doc);
    } catch (const ProjectFile::TooLargeError&) {
        fuzz::fail("a document read is too large to be written");
    }
}

std::string written(const ProjectDocument& doc)
{
    // Counted first, so that the string is allocated once at its size.
    ProjectSink counter;
    writeTo(counter, doc);
    std::string bytes;
    bytes.reserve(counter.size());
    ProjectSink keeper(&bytes);
    writeTo(keeper, doc);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".hmp");
    // A Loaded is built in place (new T(prvalue)): a palette declares its
    // copy and so has no move, and assigning a document would copy its texts.
    std::unique_ptr<ProjectFile::Loaded> loaded;
    {
        igzstream in(path.c_str(), std::ios::in | std::ios::binary);
        try {
            loaded.reset(new ProjectFile::Loaded(ProjectFile::read(in)));
        } catch (const ProjectFile::FormatError&) {
            return 0;
        } catch (const ProjectFile::DamagedError&) {
            return 0;
        }
    }
    const ProjectDocument& doc = loaded->document;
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
    ProjectView view(first);
    std::istream back(&view);
    std::unique_ptr<ProjectFile::Loaded> again;
    try {
        again.reset(new ProjectFile::Loaded(ProjectFile::read(back)));
    } catch (const std::exception&) {
        fuzz::fail("a document written does not read back");
    }
    ProjectSink second(nullptr, &first);
    writeTo(second, again->document);
    if (!second.matches() || second.size() != first.size())
        fuzz::fail("a document written reads back to other bytes");
    return 0;
}
