// Every real-world palette file, converted to every output format in one
// run, and the readable results converted back: the colours survive, and the
// files the library cannot read or write are reported one by one while the
// run goes on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "utils/common/Exceptions.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace fs = std::filesystem;

namespace {

bool haveRealData() { return fs::is_directory(HM_REALDATA_DIR); }

// The real-data tree (its folders, not the notes beside them) copied to
// "data/" below the sandbox.
void copyRealData(const Sandbox& box)
{
    box.mkdir("data");
    for (const auto& entry : fs::directory_iterator(HM_REALDATA_DIR)) {
        if (entry.is_directory())
            fs::copy(entry.path(), box.path("data/" + entry.path().filename().string()),
                fs::copy_options::recursive);
    }
}

// The files below "data/" as the converter lists them: sorted path texts.
std::vector<std::string> dataFiles(const Sandbox& box)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(box.path("data"))) {
        if (entry.is_regular_file())
            files.push_back("data/" + fs::relative(entry.path(), box.path("data")).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The writers' options at the converter's defaults.
void registerWriterOptions(OptionsCont& oc)
{
    oc.addOption("cell-width", 'w', new Option_Integer(1));
    oc.addOption("cell-height", 'h', new Option_Integer(1));
    oc.addOption("columns", new Option_Integer());
    oc.addOption("css.name", new Option_String(".pal_%n_%i"));
    oc.addOption("css.attribute", new Option_String("background-color"));
    oc.addOption("js.name", new Option_String("%f"));
    oc.addOption("js.type", new Option_String("hex"));
}

using Colors8 = std::vector<std::vector<unsigned int>>;

// The 8-bit colours a file format keeps of a palette.
Colors8 colors8(const Palette<unsigned int>& palette)
{
    Colors8 colors;
    for (const auto& c : palette.colors)
        colors.push_back({(c.r >> 8) & 0xFFu, (c.g >> 8) & 0xFFu, (c.b >> 8) & 0xFFu});
    return colors;
}

std::string stemOf(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Changes the working folder for the lifetime of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& dir) : old_(fs::current_path())
    {
        fs::current_path(dir);
    }
    ~WorkingFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

struct Expected {
    std::string err; // per-file messages in list order
    std::map<std::string, Colors8> written; // output path -> colours
    std::size_t ownFormat = 0; // read, but not written onto themselves
};

// What a conversion of every data file to the target should give, worked
// out with the palette library itself in a copy of the same tree.
Expected expectedConversion(const std::vector<std::string>& files, PaletteFormat target)
{
    Sandbox oracle;
    copyRealData(oracle);
    WorkingFolder here(oracle.dir());
    OptionsCont oc;
    registerWriterOptions(oc);
    const std::string extension = PaletteIO::getExtension(target);

    // The readers' warnings go to standard error between the messages.
    std::ostringstream messages;
    std::streambuf* const standardError = std::cerr.rdbuf(messages.rdbuf());
    Expected expected;
    for (const std::string& file : files) {
        const PaletteFormat source = PaletteIO::getFormatFromName(file.substr(file.rfind('.') + 1));
        const std::string output
            = file.substr(0, file.rfind('/') + 1) + stemOf(file) + "." + extension;
        try {
            Palette<unsigned int> palette = PaletteIO::importPalette(file, source);
            // A file of the target's own format would be converted onto
            // itself: the run refuses to overwrite its input.
            if (output == file) {
                messages << "Error on palette export:\nThe file\n'" << output
                         << "'\nis an input of this run;\nit is not overwritten with the "
                            "conversion of\n'"
                         << file << "'.\n";
                ++expected.ownFormat;
                continue;
            }
            palette.completeFileInfo(output);
            PaletteIO::exportPalette(palette, output, target, oc);
            expected.written[output] = colors8(palette);
        } catch (const DescribedException& e) {
            messages << e.getCaption() << ":\n" << e.getMessage() << "\n";
        }
    }
    std::cerr.rdbuf(standardError);
    expected.err = messages.str();
    return expected;
}

class HuepressRealData : public ::testing::TestWithParam<std::string> { };

TEST_P(HuepressRealData, EveryFileToTheFormatAndBack)
{
    if (!haveRealData())
        GTEST_SKIP() << "no real data at " << HM_REALDATA_DIR;
    const PaletteFormat target = PaletteIO::getFormatFromName(GetParam());
    Sandbox box;
    copyRealData(box);
    const std::vector<std::string> files = dataFiles(box);
    ASSERT_GT(files.size(), 100u);
    const Expected expected = expectedConversion(files, target);

    const RunResult there = box.run({"-r", "-i", "data", "-t", GetParam(), "--print-summary"});
    EXPECT_EQ(there.out, "\nSummary:\n Processed " + std::to_string(files.size()) + " file(s).\n");
    EXPECT_EQ(there.err, expected.err + (expected.err.empty() ? "" : QUIT));
    EXPECT_EQ(there.code, expected.err.empty() ? 0 : 4);
    // Most files are read and converted (or are of the target's format); the
    // failures are the exceptions.
    EXPECT_GT(expected.written.size() + expected.ownFormat, files.size() / 2);

    const bool readable = target != PF_HTML && target != PF_CSS && target != PF_JAVASCRIPT;
    if (!readable) {
        for (const auto& [output, colors] : expected.written)
            EXPECT_TRUE(box.exists(output)) << output;
        return;
    }

    // Back to GIMP palettes, in a tree that holds only the converted files
    // (GIMP outputs are read as they are: they would be converted onto
    // themselves).
    Sandbox back;
    std::string list;
    for (const auto& [output, colors] : expected.written) {
        fs::create_directories(fs::path(back.path(output)).parent_path());
        fs::copy_file(box.path(output), back.path(output));
        list += (list.empty() ? "" : ",") + output;
    }
    if (target != PF_GIMP) {
        const RunResult home = back.run({"-i", list, "-t", "gpl"});
        EXPECT_EQ(home.err, "");
        EXPECT_EQ(home.code, 0);
    }
    for (const auto& [output, colors] : expected.written) {
        const std::string gpl = output.substr(0, output.rfind('.')) + ".gpl";
        SCOPED_TRACE(output);
        Colors8 result = colors8(PaletteIO::importPalette(back.path(gpl), PF_GIMP));
        if (target == PF_GIF && result.size() > colors.size()) {
            // A GIF colour table holds a power of two entries: the rest is padding.
            result.resize(colors.size());
        }
        EXPECT_EQ(result, colors);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, HuepressRealData,
    ::testing::Values("gpl", "aco", "map", "pal", "gif", "html", "css", "js", "hextxt", "hex"));

} // namespace
