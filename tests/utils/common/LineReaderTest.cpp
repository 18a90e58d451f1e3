/*
 * Checks LineReader against small files written into the fixture's temporary folder. It covers how
 * bytes split into lines at line feeds with trailing control characters cut, and how hasMoreLines,
 * nextLine and nextLineChecked end on empty, missing, shrinking and unterminated files. It also
 * covers how visitors are fed and stopped, and how rewind, open and seek restart reading. Every
 * read loop stops at a fixed call cap, so a reader that never ends fails a test instead of hanging
 * it. The last test compares the reader with a plain byte split over a real palette folder, and
 * skips itself when that folder is absent.
 */
#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class LineReaderTest : public hmtest::TempDirTest {
protected:
    // Writes content under name in the fixture's folder and returns its full path; the case loops
    // reuse the default name for every case.
    std::string write(const std::string& content, const std::string& name = "file.txt")
    {
        hmtest::writeFile(path(name), content);
        return path(name);
    }

    // Reads the whole file the way the palette readers do, with a guard
    // against a reader that never ends.
    static std::vector<std::string> readAll(LineReader& reader)
    {
        // Collects lines while hasMoreLines holds, so a content ending in a line feed yields no
        // extra empty line here.
        std::vector<std::string> lines;
        while (reader.hasMoreLines() && lines.size() < 100000)
            lines.push_back(reader.nextLineChecked());
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LineReaderTest, SplitsAtLineFeedsAndCutsTrailingControlCharacters)
{
    const struct {
        std::string content;
        Lines expected;
        // Whether one more nextLineChecked after the last line still succeeds; in these cases that
        // holds exactly where the content ends in a line feed.
        bool okAfter;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\nb\n", {"a", "b"}, true},
        {"a\n\nb", {"a", "", "b"}, false},
        {"\n", {""}, true},
        {"a\rb\r", {"a\rb"}, false}, // carriage returns alone do not end lines
        {"x\t\t\n y \x01\n", {"x", " y "}, true},
        {"caf\xe9\nend\xe9", {"caf\xe9", "end\xe9"}, false},
        {"tab\t", {"tab"}, false},
        {"nul\0\0\nz"s, {"nul", "z"}, false},
    };
    // Only bytes below 32 are cut from a line's end. In " y \x01" the \x01 goes but the space
    // before it stays, giving " y ". In "a\rb\r" the inner carriage return stays because no line
    // feed follows it.
    for (const auto& c : cases) {
        LineReader reader(write(c.content));
        ASSERT_TRUE(reader.isGood());
        EXPECT_EQ(readAll(reader), c.expected) << c.content;
        EXPECT_FALSE(reader.hasMoreLines());
        // bytesRead counts every byte consumed, line feeds and cut control characters included, so
        // after the last line it equals the file size.
        EXPECT_EQ(reader.bytesRead(), c.content.size());
        // ok shows through nextLineChecked: it throws only once ok is false.
        if (c.okAfter)
            EXPECT_NO_THROW(reader.nextLineChecked()) << c.content;
        else
            EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException) << c.content;
    }
}

TEST_F(LineReaderTest, EmptyFileHasNoLines)
{
    LineReader reader(write(""));
    // An empty file is not a failure: the reader stays good and simply has no lines.
    EXPECT_TRUE(reader.isGood());
    EXPECT_FALSE(reader.hasMoreLines());
}

TEST_F(LineReaderTest, LinesLongerThanTheBufferComeBackWhole)
{
    // A repeating alphabet rather than one letter, so a line stitched wrongly from buffered pieces
    // shows as a different text, not only a different length.
    std::string longLine;
    for (int i = 0; i < 3000; ++i)
        longLine += static_cast<char>('a' + i % 26);
    // The three tails cover a final line feed, none at all, and a CRLF whose carriage return must
    // still be cut after a long line.
    for (const std::string& tail : {"\n"s, ""s, "\r\n"s}) {
        LineReader reader(write(longLine + "\r\nb\n" + longLine + tail));
        EXPECT_TRUE(readAll(reader) == (Lines {longLine, "b", longLine})) << "tail " << tail.size();
    }
    // A line feed exactly at a buffer boundary.
    const std::string first(1023, 'x');
    // The line feed sits at offset 1023.
    LineReader reader(write(first + "\n" + "second"));
    EXPECT_EQ(readAll(reader), (Lines {first, "second"}));
}

TEST_F(LineReaderTest, MissingFileAndFolderAreNotGood)
{
    // Both a missing file and the fixture's own folder must leave the reader not good.
    for (const std::string& path : {path("missing.txt"), dir()}) {
        LineReader reader(path);
        EXPECT_FALSE(reader.isGood()) << path;
        EXPECT_FALSE(reader.hasMoreLines()) << path;
        EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException) << path;
        // Unchecked reading of a bad reader ends too.
        EXPECT_EQ(reader.nextLine(), "");
        EXPECT_FALSE(reader.hasMoreLines());
        int visits = 0;
        reader.forEachLine([&visits](const std::string&) { return ++visits < 10; });
        EXPECT_EQ(visits, 0);
    }
    // A reader built without a file behaves like one whose open failed.
    LineReader none;
    EXPECT_FALSE(none.isGood());
    EXPECT_FALSE(none.hasMoreLines());
    EXPECT_THROW(none.nextLineChecked(), NoMoreLinesException);
}

TEST_F(LineReaderTest, FileThatShrinksWhileReadEndsTheReading)
{
    std::string content;
    // Larger than the stream's own buffer, so later reads reach the file.
    for (int i = 0; i < 20000; ++i)
        content += "line " + std::to_string(i) + "\n";
    const std::string path = write(content);

    // Shrunk before the first read, and shrunk after some lines were read;
    // read unchecked and checked.
    for (std::size_t readFirst : {0u, 3u}) {
        for (bool checked : {false, true}) {
            // Rewrites the full content before each of the four runs, since the previous run cut
            // the file down; the temporary stream is flushed and closed at the end of this
            // statement.
            std::ofstream(path, std::ios::binary) << content;
            LineReader reader(path);
            ASSERT_TRUE(reader.isGood());
            for (std::size_t i = 0; i < readFirst; ++i)
                EXPECT_EQ(reader.nextLineChecked(), "line " + std::to_string(i));
            fs::resize_file(path, 10);
            std::size_t calls = 0;
            bool thrown = false;
            Lines lines;
            while (reader.hasMoreLines() && calls < 100000) {
                ++calls;
                if (!checked) {
                    // Unchecked reads push whatever nextLine returns, so their failure can show
                    // only through isGood afterwards.
                    lines.push_back(reader.nextLine());
                    continue;
                }
                try {
                    lines.push_back(reader.nextLineChecked());
                } catch (const NoMoreLinesException&) {
                    thrown = true;
                }
            }
            // Complete lines that did arrive are handed out.
            if (readFirst == 0) {
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.front(), "line 0");
            }
            EXPECT_LT(calls, 100000u) << "reader did not end";
            EXPECT_FALSE(reader.isGood());
            EXPECT_EQ(thrown, checked); // a failed read is reported, not handed out as a line
            EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException);
        }
    }
}

TEST_F(LineReaderTest, ShrunkFileHandsNoPhantomLineToVisitors)
{
    const std::string path = write(std::string(3000, 'q') + "\nlast\n");
    LineReader reader(path);
    // At 100 bytes the file no longer holds the end of the 3000-byte first line, so that partial
    // line must not reach the visitor.
    fs::resize_file(path, 100);
    Lines seen;
    reader.forEachLine([&seen](const std::string& line) {
        seen.push_back(line);
        return true;
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(reader.isGood());
}

TEST_F(LineReaderTest, VisitorsStopWhenAskedAndAtTheEnd)
{
    const std::string path = write("one\ntwo\nthree\nfour");
    LineReader reader(path);
    Lines seen;
    reader.forEachLine([&seen](const std::string& line) {
        seen.push_back(line);
        // Returning false on "two" stops the walk after that line; the second forEachLine resumes
        // with "three".
        return line != "two";
    });
    EXPECT_EQ(seen, (Lines {"one", "two"}));
    reader.forEachLine([&seen](const std::string& line) {
        seen.push_back(line);
        return true;
    });
    EXPECT_EQ(seen, (Lines {"one", "two", "three", "four"}));

    struct Collector : LineVisitor {
        Lines lines;
        bool visitLine(const std::string& line) override
        {
            lines.push_back(line);
            return true;
        }
    } collector;
    ASSERT_TRUE(reader.rewind());
    // Each feedLine passes a single line and returns true while reading is still ok.
    EXPECT_TRUE(reader.feedLine(collector));
    EXPECT_TRUE(reader.feedLine(collector));
    EXPECT_TRUE(reader.feedLine(collector));
    EXPECT_FALSE(reader.feedLine(collector)); // "four" has no line end: ok turns false
    EXPECT_FALSE(reader.feedLine(collector));
    EXPECT_EQ(collector.lines, (Lines {"one", "two", "three", "four"}));

    ASSERT_TRUE(reader.rewind());
    // A visitor that asks to stop makes feedLine return false even though lines remain.
    EXPECT_FALSE(reader.feedLine([](const std::string&) { return false; }));
}

TEST_F(LineReaderTest, RewindOpenAndSeek)
{
    const std::string first = write("a\nb\n", "first.txt");
    const std::string second = write("x\ny", "second.txt");
    LineReader reader(first);
    EXPECT_EQ(readAll(reader), (Lines {"a", "b"}));
    EXPECT_TRUE(reader.rewind());
    // rewind also resets bytesRead to zero.
    EXPECT_EQ(reader.bytesRead(), 0u);
    EXPECT_EQ(readAll(reader), (Lines {"a", "b"}));

    EXPECT_TRUE(reader.open(second));
    EXPECT_EQ(reader.fileName(), second);
    EXPECT_EQ(reader.nextLine(), "x");
    reader.seek(0); // text read ahead is dropped, reading restarts at the offset
    EXPECT_EQ(reader.bytesRead(), 0u);
    EXPECT_EQ(readAll(reader), (Lines {"x", "y"}));
    // Offset 2 skips "x\n", so reading resumes at "y" and bytesRead starts from the offset, not
    // from zero.
    reader.seek(2);
    EXPECT_EQ(reader.bytesRead(), 2u);
    EXPECT_EQ(readAll(reader), (Lines {"y"}));

    // A failed open leaves the reader not good, and a later successful open on a real file makes
    // it usable again.
    EXPECT_FALSE(reader.open(dir()));
    EXPECT_FALSE(reader.isGood());
    EXPECT_TRUE(reader.open(first));
    EXPECT_EQ(readAll(reader), (Lines {"a", "b"}));
}

} // namespace

namespace {

// Every real text palette reads line for line as a plain split of its bytes
// at line feeds does, with trailing control characters cut.
TEST(LineReaderRealData, TextPalettesReadAsTheirBytesSplitAtLineFeeds)
{
    // HM_REALDATA_DIR is supplied to the build; without the folder the test is skipped, not
    // failed.
    const fs::path root(HM_REALDATA_DIR);
    if (!fs::is_directory(root))
        GTEST_SKIP() << "real data folder " << root << " is absent";
    std::size_t files = 0;
    for (const char* kind : {"gpl", "map", "jasc"}) {
        if (!fs::is_directory(root / kind))
            continue;
        for (const auto& entry : fs::directory_iterator(root / kind)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Lines expected;
            std::size_t start = 0;
            // Reference split: cut at each line feed and drop trailing bytes below 32. A final
            // line feed adds no empty line, because start then equals the size: for "a\n" start
            // becomes 2 and the loop ends.
            while (start < bytes.size()) {
                std::size_t end = bytes.find('\n', start);
                if (end == std::string::npos)
                    end = bytes.size();
                std::string line = bytes.substr(start, end - start);
                while (!line.empty() && static_cast<unsigned char>(line.back()) < 32)
                    line.pop_back();
                expected.push_back(line);
                start = end + 1;
            }
            LineReader reader(entry.path().string());
            ASSERT_TRUE(reader.isGood()) << entry.path();
            Lines lines;
            // The cap of one line more than expected lets an extra line show as a mismatch without
            // looping forever.
            while (reader.hasMoreLines() && lines.size() <= expected.size())
                lines.push_back(reader.nextLineChecked());
            EXPECT_TRUE(lines == expected) << entry.path();
            EXPECT_EQ(reader.bytesRead(), bytes.size()) << entry.path();
            ++files;
        }
    }
    // At least one file must have been compared, so a present but empty real data folder still
    // fails.
    EXPECT_GT(files, 0u);
}

} // namespace
