// A replay driver over a generated corpus of hostile files: truncations,
// flipped bytes, lying counts and sizes, empty files and paths that are not
// files. Every read must end in the palette or in the format's own
// DescribedException: never a crash, a hang or a huge allocation (the
// sanitizer build checks the memory accesses).

#include "FormatTestUtil.h"

#include "utils/common/Exceptions.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gd.h>

using namespace hmtest;
using namespace palette_test;

namespace {

struct Format {
    PaletteFormat format;
    const char* caption;
};

const Format READABLE[] = {
    {PF_GIMP, "Error on parsing GIMP palette"},
    {PF_ADOBE, "Error on parsing Photoshop palette"},
    {PF_FRACTINT, "Error on parsing Fractint palette"},
    {PF_MICROSOFT, "Error on parsing Microsoft palette"},
    {PF_GIF, "Error on parsing GIF image"},
    {PF_HEXTEXT, "Error on parsing HexText palette"},
    {PF_HEX, "Error on parsing HexText palette"},
};

// The peak memory of the process so far. The sanitizer build keeps freed
// memory in quarantine, so there the peak says nothing about single
// allocations and the check is left to the release build.
#if defined(__SANITIZE_ADDRESS__)
const long MEMORY_GROWTH_LIMIT_KB = 0;
#else
const long MEMORY_GROWTH_LIMIT_KB = 64 * 1024;
#endif

void expectModestGrowth(long beforeKb, long afterKb)
{
    if (MEMORY_GROWTH_LIMIT_KB > 0) {
        EXPECT_LT(afterKb - beforeKb, MEMORY_GROWTH_LIMIT_KB);
    }
}

long maxResidentKb()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HostileFilesTest : public TempDirTest {
protected:
    // Reads the file; anything but success or the format's own error fails.
    void replay(const std::string& file, const Format& f, const std::string& what)
    {
        try {
            PaletteIO::importPalette(file, f.format);
        } catch (const DescribedException& e) {
            EXPECT_EQ(e.getCaption(), f.caption) << what << ": " << e.getMessage();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
        } catch (...) {
            ADD_FAILURE() << what << ": unexpected non-exception";
        }
        ++replayed_;
    }
    void replayBytes(const std::string& content, const Format& f, const std::string& what)
    {
        // A new name each time: truncating a file in place makes some file
        // systems flush it on close, which is slow by the thousand.
        const std::string file = path("case" + std::to_string(replayed_));
        writeFile(file, content);
        replay(file, f, what);
        std::remove(file.c_str());
    }
    std::string seed(const Format& f)
    {
        OptionsCont options;
        registerRenderOptions(options);
        options.setValue("cell-width", "2");
        options.setValue("cell-height", "2");
        options.setValue("columns", "5");
        Palette16 p;
        for (unsigned int i = 0; i < 20; ++i)
            p.addColor(i * 3000, 65535 - i * 3000, i * 1111, 65535);
        p.setHint(Palette16::HINT_NAME, "seed");
        const std::string file = path("seed");
        PaletteIO::exportPalette(p, file, f.format, options);
        return readFile(file);
    }
    int replayed_ = 0;
};

TEST_F(HostileFilesTest, GeneratedCorpusEndsInTheFormatsError)
{
    const long before = maxResidentKb();
    ::testing::internal::CaptureStderr(); // range warnings of mangled text files
    for (const Format& f : READABLE) {
        const std::string good = seed(f);
        replayBytes("", f, "empty");
        for (std::size_t n = 1; n < good.size(); ++n)
            replayBytes(good.substr(0, n), f, "prefix " + std::to_string(n));
        for (std::size_t i = 0; i < good.size(); ++i) {
            for (int v : {0x00, 0xFF, 0x80, int('#'), int('\n'), int('-')}) {
                std::string bad = good;
                bad[i] = static_cast<char>(v);
                replayBytes(bad, f, "byte " + std::to_string(i) + " = " + std::to_string(v));
            }
        }
        replayBytes(good + good, f, "doubled");
        replayBytes(std::string(100000, '\xFF'), f, "all ones");
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_GT(replayed_, 10000);
    // Nothing above sized memory from a count or a size in the file.
    expectModestGrowth(before, maxResidentKb());
}

TEST_F(HostileFilesTest, LyingCountsAndSizesAreNotBelieved)
{
    const long before = maxResidentKb();
    const Format aco = READABLE[1], riff = READABLE[3], gif = READABLE[4];
    // Swatches: 65535 colours announced, version 2 names of 65535 words.
    replayBytes(bytes({0, 1, 0xFF, 0xFF, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}), aco, "aco count");
    replayBytes(bytes({0, 2, 0xFF, 0xFF, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0xFF, 0xFF, 0, 'a'}),
        aco, "aco name");
    // RIFF: the largest count with a matching chunk size, and a huge RIFF size.
    replayBytes("RIFF" + bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "PAL data"
            + bytes({0x00, 0x00, 0x02, 0x00}) + le16(0x300) + le16(0x7FFF) + bytes({1, 2, 3, 0}),
        riff, "riff count");
    // GIF: a 46000 x 46000 screen and image (libgd would take 2 GB) in 45 bytes.
    std::string g
        = bytes({'G', 'I', 'F', '8', '9', 'a', 0xB0, 0xB3, 0xB0, 0xB3, 0x80, 0, 0, 0, 0, 0, 0xFF,
            0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 0xB0, 0xB3, 0xB0, 0xB3, 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    EXPECT_TRUE(throwsDescribed(
        [&] {
            writeFile(path("huge.gif"), g);
            PaletteIO::importPalette(path("huge.gif"), PF_GIF);
        },
        gif.caption, fileMessage("Could not read file", path("huge.gif"))));
    expectModestGrowth(before, maxResidentKb());
}

TEST_F(HostileFilesTest, PathsThatAreNotFilesAreRefused)
{
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const Format& f : READABLE) {
        for (const std::string& p : {dir(), fifo, std::string("/dev/zero"), path("missing")}) {
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, f.format); }, f.caption,
                fileMessage("Could not open file", p)))
                << p;
        }
    }
}

} // namespace
