// Reads every palette of the shared real-data folder and compares the result
// with realdata/expectations.txt, which make_expectations.py writes with
// readers of its own. The folder is not part of the project: without it the
// test is skipped with a message.

#include "FormatTestUtil.h"

#include "utils/common/Exceptions.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace hmtest;
using namespace palette_test;

namespace {

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string unescape(const std::string& text, const std::string& path)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (text.compare(i, 3, "{F}") == 0) {
            out += path;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string hex16(const RGBAColor<unsigned int>& c)
{
    char s[17];
    std::snprintf(s, sizeof s, "%04x%04x%04x%04x", c.r, c.g, c.b, c.a);
    return s;
}

std::string fingerprint(const Palette16& p)
{
    std::string text;
    for (const auto& c : p.colors)
        text += hex16(c);
    text += "\nname=" + p.getHint(Palette16::HINT_NAME);
    text += "\ncomment="
        + (p.hasHint(Palette16::HINT_COMMENT) ? p.getHint(Palette16::HINT_COMMENT)
                                              : std::string("(none)"));
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : text) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    char s[17];
    std::snprintf(s, sizeof s, "%016" PRIx64, h);
    return s;
}

TEST(RealDataTest, EveryFileReadsAsExpected)
{
    const std::string root = HM_REALDATA_DIR;
    if (!std::filesystem::is_directory(root))
        GTEST_SKIP() << "real-data folder " << root << " is absent: real palettes not checked";

    std::ifstream list(
        std::string(HM_SOURCE_DIR) + "/tests/utils/palette/realdata/expectations.txt");
    ASSERT_TRUE(list.good());
    const std::map<std::string, PaletteFormat> formats = {{"gimp", PF_GIMP},
        {"fractint", PF_FRACTINT}, {"aco", PF_ADOBE}, {"pal", PF_MICROSOFT}, {"gif", PF_GIF}};

    std::set<std::string> checked;
    std::string line;
    ::testing::internal::CaptureStderr(); // range warnings of some maps
    while (std::getline(list, line)) {
        const std::vector<std::string> f = splitTabs(line);
        ASSERT_GE(f.size(), 5u) << line;
        const std::string file = root + "/" + f[0];
        checked.insert(f[0]);
        SCOPED_TRACE(f[0]);
        if (f[2] == "error") {
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, formats.at(f[1])); },
                f[3], unescape(f[4], file)));
            continue;
        }
        ASSERT_EQ(f.size(), 7u) << line;
        try {
            const Palette16 p = PaletteIO::importPalette(file, formats.at(f[1]));
            EXPECT_EQ(std::to_string(p.colors.size()), f[3]);
            EXPECT_EQ(p.colors.empty() ? "-" : hex16(p.colors.front()), f[5]);
            EXPECT_EQ(p.colors.empty() ? "-" : hex16(p.colors.back()), f[6]);
            EXPECT_EQ(fingerprint(p), f[4]);
        } catch (const DescribedException& e) {
            ADD_FAILURE() << e.getCaption() << ": " << e.getMessage();
        }
    }
    ::testing::internal::GetCapturedStderr();

    // Every palette file of the folder has its line.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_regular_file() && rel.find('/') != std::string::npos) {
            EXPECT_TRUE(checked.count(rel))
                << rel << " has no expectation: run make_expectations.py";
        }
    }
}

} // namespace
