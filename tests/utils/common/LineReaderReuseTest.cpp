// nextLineChecked into a caller's string, whose storage is kept from line to
// line: the same lines as the returning form, whatever the string held.

#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

class LineReaderReuseTest : public hmtest::TempDirTest { };

TEST_F(LineReaderReuseTest, ReusedStringGivesTheSameLines)
{
    const std::string longLine(3000, 'x');
    const std::string contents[] = {
        "short\r\n"s + longLine + "\n\nab\x01\x02\ntail",
        "\n\n\n"s,
        longLine + "\n" + "y",
        "one line without a feed"s,
        "a\0b\nc\r\r\n"s,
    };
    int n = 0;
    for (const std::string& content : contents) {
        const std::string file = path("f" + std::to_string(n++));
        hmtest::writeFile(file, content);
        LineReader plain(file), reused(file);
        std::string line = "left over from before, longer than the lines";
        while (plain.hasMoreLines()) {
            ASSERT_TRUE(reused.hasMoreLines());
            const std::string expected = plain.nextLineChecked();
            reused.nextLineChecked(line);
            EXPECT_EQ(line, expected) << content;
        }
        EXPECT_FALSE(reused.hasMoreLines());
        // Asked once more, both forms answer alike (an empty line after a
        // final line feed, an exception after a last line without one).
        bool plainThrew = false, reusedThrew = false;
        std::string plainMore;
        try {
            plainMore = plain.nextLineChecked();
        } catch (const NoMoreLinesException&) {
            plainThrew = true;
        }
        try {
            reused.nextLineChecked(line);
        } catch (const NoMoreLinesException&) {
            reusedThrew = true;
        }
        EXPECT_EQ(reusedThrew, plainThrew) << content;
        if (!plainThrew) {
            EXPECT_EQ(line, plainMore) << content;
        }
    }
}

TEST_F(LineReaderReuseTest, FailedReadLeavesNoLine)
{
    // A line beyond the limit fails the reading; the string holds no part of it.
    const std::string file = path("long");
    hmtest::writeFile(file, "first\n" + std::string(LineReader::MaxLineLength + 10, 'z') + "\n");
    LineReader reader(file);
    std::string line;
    reader.nextLineChecked(line);
    EXPECT_EQ(line, "first");
    EXPECT_THROW(reader.nextLineChecked(line), NoMoreLinesException);
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(reader.isGood());
}

} // namespace
