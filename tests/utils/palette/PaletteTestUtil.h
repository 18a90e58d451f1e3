#pragma once
// Shared pieces of the palette format tests: a private temporary folder,
// whole-file reads and writes, palettes from 8-bit triples, option
// containers as the converter registers them, and a check of a
// DescribedException's caption and message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "utils/common/Exceptions.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace palette_test {

typedef Palette<unsigned int> Pal;

// A folder of its own per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "hm_palette_XXXXXX").string();
        ASSERT_NE(mkdtemp(&templ[0]), nullptr);
        dir_ = templ;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const
    {
        return (std::filesystem::path(dir_) / name).string();
    }

    std::string dir_;
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// Bytes from a list of values 0..255.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// A palette of 8-bit triples (channels v << 8, alpha 65535).
inline Pal palette8(std::initializer_list<std::vector<unsigned int>> rgb)
{
    Pal p;
    for (const auto& c : rgb)
        p.addColor(c[0] << 8, c[1] << 8, c[2] << 8, 0xFFFFu);
    return p;
}

// Options as the converter registers them, without values.
inline void registerRenderOptions(OptionsCont& options)
{
    options.addOption("columns", new Option_Integer());
    options.addOption("cell-width", new Option_Integer());
    options.addOption("cell-height", new Option_Integer());
    options.addOption("css.name", new Option_String());
    options.addOption("css.attribute", new Option_String());
    options.addOption("js.name", new Option_String());
    options.addOption("js.type", new Option_String());
}

// Runs the call and checks that it throws a DescribedException with exactly
// this caption and message.
inline ::testing::AssertionResult throwsDescribed(
    const std::function<void()>& call, const std::string& caption, const std::string& message)
{
    try {
        call();
    } catch (const DescribedException& e) {
        if (e.getCaption() == caption && e.getMessage() == message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "caught [" << e.getCaption() << "] [" << e.getMessage() << "], expected [" << caption
            << "] [" << message << "]";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "caught another exception: " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "caught a non-exception";
    }
    return ::testing::AssertionFailure()
        << "nothing thrown, expected [" << caption << "] [" << message << "]";
}

// The same, for the message only starting with a given text.
inline ::testing::AssertionResult throwsDescribedPrefix(
    const std::function<void()>& call, const std::string& caption, const std::string& messageStart)
{
    try {
        call();
    } catch (const DescribedException& e) {
        if (e.getCaption() == caption
            && e.getMessage().compare(0, messageStart.size(), messageStart) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "caught [" << e.getCaption() << "] [" << e.getMessage() << "], expected [" << caption
            << "] [" << messageStart << "...]";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "caught another exception: " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "caught a non-exception";
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

// Colours as 16-bit (r, g, b, a) text, for readable failure output.
inline std::string describe(const Pal& p)
{
    std::ostringstream s;
    for (const auto& c : p.colors)
        s << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    return s.str();
}

inline std::string fileMessage(const std::string& text, const std::string& path)
{
    return text + "\n'" + path + "'.";
}

} // namespace palette_test
