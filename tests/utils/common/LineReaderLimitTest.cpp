// A line longer than LineReader::MaxLineLength ends the reading like a failed
// read, so that a file of one endless line is never held whole.

#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LineReaderLimitTest : public hmtest::TempDirTest {
protected:
    std::string write(const std::string& content)
    {
        const std::string file = path("file.txt");
        hmtest::writeFile(file, content);
        return file;
    }
};

const std::size_t MAX = LineReader::MaxLineLength;

TEST_F(LineReaderLimitTest, LinesUpToTheLimitComeBackWhole)
{
    // The limit counts the bytes before the line feed, a carriage return too.
    for (const std::string end : {"", "\n", "\r\n"}) {
        const std::string line(end == "\r\n" ? MAX - 1 : MAX, 'x');
        LineReader reader(write("a\n" + line + end));
        ASSERT_TRUE(reader.isGood());
        EXPECT_EQ(reader.nextLineChecked(), "a");
        EXPECT_EQ(reader.nextLineChecked(), line) << "line end '" << end << "'";
        EXPECT_FALSE(reader.hasMoreLines());
    }
}

TEST_F(LineReaderLimitTest, LongerLinesFailTheReading)
{
    const struct {
        std::string content;
        const char* what;
    } cases[] = {
        {std::string(MAX + 1, 'x'), "last line without line end"},
        {std::string(MAX + 1, 'x') + "\nb\n", "line with line end"},
        {std::string(MAX + 1, '\0'), "control characters only (cut off only afterwards)"},
        {std::string(3 * MAX, 'x'), "far longer"},
    };
    for (const auto& c : cases) {
        LineReader reader(write("a\n" + c.content));
        ASSERT_TRUE(reader.isGood()) << c.what;
        EXPECT_EQ(reader.nextLineChecked(), "a") << c.what;
        EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException) << c.what;
        EXPECT_FALSE(reader.isGood()) << c.what;
        EXPECT_FALSE(reader.hasMoreLines()) << c.what;
        EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException) << c.what;

        // Visitors get no part of the long line either.
        LineReader visited(write("a\n" + c.content));
        int lines = 0;
        visited.forEachLine([&lines](const std::string&) { return ++lines < 100; });
        EXPECT_EQ(lines, 1) << c.what;
        EXPECT_FALSE(visited.isGood()) << c.what;
    }
}

TEST_F(LineReaderLimitTest, RewindStartsAgainAfterTheFailure)
{
    LineReader reader(write(std::string(MAX + 1, 'x')));
    EXPECT_THROW(reader.nextLineChecked(), NoMoreLinesException);
    EXPECT_TRUE(reader.rewind());
    EXPECT_TRUE(reader.hasMoreLines());
}

} // namespace
