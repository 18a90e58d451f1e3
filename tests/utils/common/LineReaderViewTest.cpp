// The in-place lines of nextLineViewChecked are the lines nextLineChecked
// copies out: the same texts, the same end, the same failures.

#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class LineReaderViewTest : public hmtest::TempDirTest { };

// Every line of the file, copied or viewed; "<fail>" where a read throws.
std::vector<std::string> readAll(const std::string& path, bool view, std::size_t shrinkTo = 0)
{
    // The reader opens the file before it is shrunk, so shrinking tests a reader that already
    // holds the file meeting an early end.
    LineReader reader(path);
    // Zero means no shrinking, so this helper cannot cut a file to zero bytes.
    if (shrinkTo > 0)
        fs::resize_file(path, shrinkTo);
    std::vector<std::string> lines;
    while (reader.hasMoreLines() && lines.size() < 100000) {
        try {
            lines.push_back(
                view ? std::string(reader.nextLineViewChecked()) : reader.nextLineChecked());
        } catch (const NoMoreLinesException&) {
            lines.push_back("<fail>");
        }
    }
    // The last entry records isGood, so both forms must also agree on whether reading ended in
    // failure.
    lines.push_back(reader.isGood() ? "<good>" : "<not good>");
    return lines;
}

TEST_F(LineReaderViewTest, ViewsAreTheCopiedLines)
{
    const std::string longLine(3000, 'x');
    // Cases include one line of 2^20 + 10 bytes, that is 1048586, far beyond the other lines, and
    // a zero byte inside a line.
    const std::string contents[] = {
        "",
        "one",
        "one\ntwo\n",
        "a\r\nb\r\n\r\nlast without end\x01\x02",
        "\n\n\n",
        "tab\t \x1f\nmid\x01dle\n",
        longLine + "\n" + longLine + "\nend",
        std::string(1023, 'y') + "\n" + std::string(1025, 'z'),
        std::string((std::size_t(1) << 20) + 10, 'w') + "\nafter\n",
        "zero\0byte\nnext\n"s,
    };
    int n = 0;
    for (const std::string& content : contents) {
        const std::string file = path("v" + std::to_string(n++) + ".txt");
        hmtest::writeFile(file, content);
        // n is already incremented here, so the failure message shows the case number counted from
        // one.
        EXPECT_EQ(readAll(file, true), readAll(file, false)) << n;
    }
}

TEST_F(LineReaderViewTest, ShrunkFileFailsAlike)
{
    const std::string content = std::string(3000, 'q') + "\nline 1\nline 2\n";
    for (std::size_t size : {100u, 3001u, 3005u}) {
        const std::string a = path("a.txt"), b = path("b.txt");
        hmtest::writeFile(a, content);
        hmtest::writeFile(b, content);
        EXPECT_EQ(readAll(a, true, size), readAll(b, false, size)) << size;
    }
}

} // namespace
