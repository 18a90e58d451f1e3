// Damaged gzip data is an error, not the end of the file: the stream turns bad
// as soon as zlib reports it, and closing reports it again.

#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/io/gzstream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class GzDataErrorTest : public hmtest::TempDirTest {
protected:
    void SetUp() override
    {
        for (int i = 0; text_.size() < 43890; ++i)
            text_ += "line " + std::to_string(i * 7919 % 10007) + " of the project\n";
        ogzstream out(path("good.gz").c_str(), std::ios::out | std::ios::binary);
        out << text_;
        out.close();
        ASSERT_TRUE(out.good());
        good_ = hmtest::readFile(path("good.gz"));
        ASSERT_GT(good_.size(), 100u);
    }

    std::string write(const std::string& bytes)
    {
        const std::string p = path("case.gz");
        hmtest::writeFile(p, bytes);
        return p;
    }

    std::string text_;
    std::string good_;
};

TEST_F(GzDataErrorTest, DamagedDataSetsBadBitAtOnceAndCloseReportsIt)
{
    const std::size_t n = good_.size();
    struct Case {
        const char* what;
        std::size_t at;
    };
    // The gzip trailer is the CRC-32 (4 bytes), then the length (4 bytes).
    const Case cases[] = {
        {"bad CRC", n - 8},
        {"bad length", n - 2},
        {"flipped byte in the data", n / 3},
    };
    for (const Case& c : cases) {
        std::string bytes = good_;
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x55);
        igzstream in(write(bytes).c_str(), std::ios::in | std::ios::binary);
        ASSERT_TRUE(in.good()) << c.what;
        std::string got;
        char ch;
        while (in.get(ch))
            got.push_back(ch);
        EXPECT_TRUE(in.bad()) << c.what << ": " << got.size() << " of " << text_.size();
        in.clear();
        in.close();
        EXPECT_TRUE(in.bad()) << c.what << ": close must report the damage too";
    }
}

TEST_F(GzDataErrorTest, CloseReportsDamageMetBeforeTheReaderStopped)
{
    // The first refill meets the damage; the caller stops after one line.
    std::string bytes = good_;
    bytes[20] = static_cast<char>(bytes[20] ^ 0xFF);
    gzstreambuf buf;
    ASSERT_NE(buf.open(write(bytes).c_str(), std::ios::in), nullptr);
    std::istream in(&buf);
    std::string line;
    std::getline(in, line);
    while (in.get() != EOF) { }
    EXPECT_EQ(buf.close(), nullptr);
}

TEST_F(GzDataErrorTest, SoundAndPlainFilesStillReadClean)
{
    for (const std::string& bytes : {good_, text_}) {
        igzstream in(write(bytes).c_str(), std::ios::in | std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str(), text_);
        EXPECT_FALSE(in.bad());
        in.close();
        EXPECT_FALSE(in.bad());
    }
}

} // namespace
