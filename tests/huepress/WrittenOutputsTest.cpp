// The run takes the identity of a file it wrote only when a later output
// turns out to exist already. A clash found after many other files were
// written, and a second run over the outputs of the first, must still be
// told apart from files of the user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sandbox.h"

namespace {

TEST(HuepressWrittenOutputs, ClashAfterOtherWritesNamesTheFirstInput)
{
    Sandbox box;
    box.write("d/x.gpl", gimpPalette("X", {{1, 2, 3}}));
    box.write("d/x.map", "9 9 9\n");
    for (const char* name : {"a", "b", "c"})
        box.write(std::string("d/") + name + ".gpl", gimpPalette(name, {{4, 5, 6}}));
    // x.gpl first, the three others, x.map last: both want d/x.hex.
    const RunResult r = box.run({"-i", "d/x.gpl,d/a.gpl,d/b.gpl,d/c.gpl,d/x.map", "-t", "hex"});
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe file\n'd/x.hex'\nwas already written in this run from\n"
        "'d/x.gpl';\nit is not overwritten with the conversion of\n'd/x.map'.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(box.read("d/x.hex"), "010203\n");
    EXPECT_EQ(box.read("d/c.hex"), "040506\n");
}

// An output is replaced by a new file each time it is written: a second
// conversion of the same input does not lose track of it.
TEST(HuepressWrittenOutputs, ClashAfterTheSameInputConvertedAgainIsRefused)
{
    Sandbox box;
    box.write("d/x.gpl", gimpPalette("X", {{1, 2, 3}}));
    box.write("d/x.map", "9 9 9\n");
    const RunResult r = box.run({"-i", "d/x.gpl,d/x.gpl,d/x.map,d/x.gpl", "-t", "hex"});
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe file\n'd/x.hex'\nwas already written in this run from\n"
        "'d/x.gpl';\nit is not overwritten with the conversion of\n'd/x.map'.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(box.read("d/x.hex"), "010203\n");
    EXPECT_EQ(box.files(), (std::vector<std::string> {"d/x.gpl", "d/x.hex", "d/x.map"}));
}

TEST(HuepressWrittenOutputs, SecondRunOverwritesItsOwnOutputs)
{
    Sandbox box;
    for (const char* name : {"a", "b", "c"})
        box.write(std::string("t/") + name + ".gpl", gimpPalette(name, {{7, 8, 9}}));
    for (int run = 0; run < 2; ++run) {
        const RunResult r = box.run({"-i", "t/*.gpl", "-t", "map"});
        EXPECT_EQ(r.err, "") << run;
        EXPECT_EQ(r.code, 0) << run;
    }
    EXPECT_EQ(box.files(),
        (std::vector<std::string> {
            "t/a.gpl", "t/a.map", "t/b.gpl", "t/b.map", "t/c.gpl", "t/c.map"}));
    EXPECT_EQ(box.read("t/b.map"), "  7   8   9\n");
}

} // namespace
