#include "utils/io/gzstream.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using hmtest::fileExists;
using hmtest::readFile;

// Each case gets its own folder: ctest runs cases in parallel.
class GzStreamTest : public hmtest::TempDirTest {
protected:
    static std::string readGz(const std::string& p)
    {
        igzstream in(p.c_str(), std::ios::in | std::ios::binary);
        EXPECT_TRUE(in.good());
        std::ostringstream all;
        char c;
        while (in.get(c))
            all.put(c);
        return all.str();
    }
};

// Lines of varying content, so the text neither compresses to nothing nor
// lines up with the buffer size.
std::string sampleText(size_t size)
{
    std::string text;
    text.reserve(size + 64);
    unsigned n = 0;
    while (text.size() < size) {
        text += "line " + std::to_string(n) + " value " + std::to_string((n * 2654435761u) % 100003)
            + "\n";
        ++n;
    }
    text.resize(size);
    return text;
}

// Exposes how much output the buffer holds back.
class ProbeBuf : public gzstreambuf {
public:
    long pending() const { return static_cast<long>(pptr() - pbase()); }
};

TEST_F(GzStreamTest, WrittenTextReadsBackAndIsGzip)
{
    std::string text = "Huemill\n2.0.0\n";
    for (int i = 0; i < 256; ++i)
        text += static_cast<char>(i); // every byte value, NUL included
    text += sampleText(5000);

    ogzstream out(path("a.gz").c_str(), std::ios::out | std::ios::binary);
    ASSERT_TRUE(out.good());
    out << text;
    out.close();
    EXPECT_TRUE(out.good());

    const std::string raw = readFile(path("a.gz"));
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x8b);
    EXPECT_LT(raw.size(), text.size());
    EXPECT_EQ(readGz(path("a.gz")), text);
}

TEST_F(GzStreamTest, LargeTextPassesGzipToolAndUnpacksUnchanged)
{
    const std::string text = sampleText(10 * 1024 * 1024);
    {
        ogzstream out(path("big.gz").c_str(), std::ios::out | std::ios::binary);
        ASSERT_TRUE(out.good());
        out << text;
        ASSERT_TRUE(out.good());
    } // the destructor finishes the file

    ASSERT_EQ(std::system(("gzip -t '" + path("big.gz") + "'").c_str()), 0);
    ASSERT_EQ(
        std::system(("zcat '" + path("big.gz") + "' > '" + path("big.txt") + "'").c_str()), 0);
    EXPECT_TRUE(readFile(path("big.txt")) == text);
    EXPECT_TRUE(readGz(path("big.gz")) == text);
}

TEST_F(GzStreamTest, PlainFileReadsUnchanged)
{
    const std::string text = "GIMP Palette\nName: plain\r\n  0   0   0\tBlack\n" + sampleText(3000);
    std::ofstream(path("plain.txt"), std::ios::binary) << text;
    EXPECT_EQ(readGz(path("plain.txt")), text);

    // Token reading works on the stream as on any other.
    std::ofstream(path("tokens.txt"), std::ios::binary) << "Huemill 2.0.0 42";
    igzstream in(path("tokens.txt").c_str());
    std::string a, b;
    int n = 0;
    in >> a >> b >> n;
    EXPECT_EQ(a, "Huemill");
    EXPECT_EQ(b, "2.0.0");
    EXPECT_EQ(n, 42);
}

TEST_F(GzStreamTest, MissingFileSetsBadBitAndReadsNothing)
{
    igzstream in(path("missing.gz").c_str(), std::ios::in | std::ios::binary);
    EXPECT_TRUE(in.bad());
    char c = 'x';
    EXPECT_FALSE(in.get(c));
    EXPECT_EQ(c, 'x');
    EXPECT_FALSE(in.rdbuf()->is_open());
}

TEST_F(GzStreamTest, RefusedModesSetBadBitAndCreateNoFile)
{
    struct Case {
        const char* what;
        std::ios_base::openmode mode;
    };
    const Case cases[] = {
        {"in and out", std::ios::in | std::ios::out},
        {"in, out and binary", std::ios::in | std::ios::out | std::ios::binary},
        {"out and app", std::ios::out | std::ios::app},
        {"app alone", std::ios::app},
        {"out and ate", std::ios::out | std::ios::ate},
        {"in and ate", std::ios::in | std::ios::ate},
        {"neither in nor out", std::ios::binary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("refused.gz");
        {
            ogzstream out(p.c_str(), c.mode);
            EXPECT_TRUE(out.bad());
            EXPECT_FALSE(out.rdbuf()->is_open());
            out << "text";
        }
        EXPECT_FALSE(fileExists(p));
    }
}

TEST_F(GzStreamTest, OpenBufferCannotBeOpenedAgain)
{
    gzstreambuf buf;
    ASSERT_EQ(buf.open(path("one.gz").c_str(), std::ios::out), &buf);
    EXPECT_EQ(buf.open(path("two.gz").c_str(), std::ios::out), nullptr);
    EXPECT_FALSE(fileExists(path("two.gz")));
    EXPECT_EQ(buf.close(), &buf);
    EXPECT_EQ(buf.close(), nullptr); // not open any more

    // The stream form reports the second open through the bad bit.
    ogzstream out(path("three.gz").c_str());
    ASSERT_TRUE(out.good());
    out.open(path("four.gz").c_str());
    EXPECT_TRUE(out.bad());
    EXPECT_TRUE(out.rdbuf()->is_open());
}

TEST_F(GzStreamTest, OutputIsHandedOnInPiecesOf303)
{
    ProbeBuf buf;
    ASSERT_NE(buf.open(path("pieces.gz").c_str(), std::ios::out | std::ios::binary), nullptr);
    const std::string text = sampleText(1000);
    // 302 characters fill the put area without writing anything.
    EXPECT_EQ(buf.sputn(text.data(), 302), 302);
    EXPECT_EQ(buf.pending(), 302);
    // The 303rd goes out together with them.
    EXPECT_EQ(buf.sputc(text[302]), static_cast<unsigned char>(text[302]));
    EXPECT_EQ(buf.pending(), 0);
    EXPECT_EQ(buf.sputn(text.data() + 303, 697), 697);
    EXPECT_EQ(buf.pending(), 697 - 2 * 303); // two more full pieces went out
    // Synchronising hands the rest on.
    EXPECT_EQ(buf.pubsync(), 0);
    EXPECT_EQ(buf.pending(), 0);
    EXPECT_EQ(buf.close(), &buf);
    EXPECT_EQ(readGz(path("pieces.gz")), text);
}

TEST_F(GzStreamTest, UngetWorksAcrossARefill)
{
    const std::string text = sampleText(1000);
    std::ofstream(path("unget.txt"), std::ios::binary) << text;
    igzstream in(path("unget.txt").c_str(), std::ios::in | std::ios::binary);
    ASSERT_TRUE(in.good());

    // The first read fills 299 characters; the 300th needs a refill.
    char c;
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(in.get(c));
    ASSERT_EQ(c, text[299]);

    // The character of the new fill and the four kept from the old one.
    for (int back = 1; back <= 5; ++back) {
        in.unget();
        ASSERT_TRUE(in.good()) << "unget " << back;
        EXPECT_EQ(in.peek(), static_cast<unsigned char>(text[300 - back]));
    }
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, text.substr(295));

    // Further back than the put-back area reaches is refused.
    igzstream again(path("unget.txt").c_str());
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(again.get(c));
    for (int back = 1; back <= 5; ++back)
        again.unget();
    EXPECT_TRUE(again.good());
    again.unget();
    EXPECT_TRUE(again.bad());
}

TEST_F(GzStreamTest, CloseTwiceAddsNoBadBit)
{
    ogzstream out(path("twice.gz").c_str());
    out << "some text";
    out.close();
    EXPECT_TRUE(out.good());
    out.close();
    EXPECT_TRUE(out.good());
    EXPECT_EQ(readGz(path("twice.gz")), "some text");
}

TEST_F(GzStreamTest, WrongDirectionFails)
{
    std::ofstream(path("plain.txt")) << "abc";
    // A reading buffer takes no output.
    gzstreambuf buf;
    ASSERT_NE(buf.open(path("plain.txt").c_str(), std::ios::in), nullptr);
    std::ostream out(&buf);
    out << std::string(400, 'x') << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(buf.close(), nullptr); // the text held back could not be written
    EXPECT_EQ(readFile(path("plain.txt")), "abc");

    // A writing buffer gives no input.
    gzstreambuf wbuf;
    ASSERT_NE(wbuf.open(path("w.gz").c_str(), std::ios::out), nullptr);
    std::istream in(&wbuf);
    char c;
    EXPECT_FALSE(in.get(c));

    // A stream that never opened takes nothing either.
    ogzstream closed;
    closed << "text" << std::flush;
    EXPECT_TRUE(closed.bad());
}

TEST_F(GzStreamTest, MissingFolderFailsAtOpen)
{
    ogzstream out(path("no/such/folder/p.hmp").c_str(), std::ios::out | std::ios::binary);
    EXPECT_TRUE(out.bad());
    out.close();
    EXPECT_TRUE(out.bad());
    EXPECT_FALSE(fileExists(path("no")));
}

TEST_F(GzStreamTest, FullDeviceReportsFailure)
{
    if (!fileExists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";

    // A short text stays in zlib's buffers until the final flush of close.
    {
        ogzstream out("/dev/full", std::ios::out | std::ios::binary);
        ASSERT_TRUE(out.good());
        out << "Huemill\n2.0.0\n";
        out.close();
        EXPECT_TRUE(out.bad());
    }
    // The same through the buffer: close itself reports it.
    {
        gzstreambuf buf;
        ASSERT_NE(buf.open("/dev/full", std::ios::out), nullptr);
        buf.sputn("abc", 3);
        EXPECT_EQ(buf.close(), nullptr);
        EXPECT_FALSE(buf.is_open());
    }
    // A long text fails while writing already; close must not turn that
    // into success.
    {
        ogzstream out("/dev/full", std::ios::out | std::ios::binary);
        ASSERT_TRUE(out.good());
        out << sampleText(4 * 1024 * 1024);
        EXPECT_TRUE(out.bad());
        out.close();
        EXPECT_TRUE(out.bad());
    }
}

} // namespace
