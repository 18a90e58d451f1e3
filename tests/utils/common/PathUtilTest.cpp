/*
 * Pins down PathUtil's string handling of paths, in which both slash and backslash act as
 * separators. It covers extension extraction, the split into file name and folder, joining,
 * trailing-slash handling, drive colons and sibling paths. Each case is a literal input beside its
 * exact expected output, with no file access.
 */
#include "utils/common/PathUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(PathUtil, Extension)
{
    // With last true only the text after the file name's final dot is returned; with false,
    // everything after its first dot. A dot in a folder name never counts, and a name without a
    // dot comes back whole.
    const struct {
        const char* path;
        bool last;
        const char* expected;
    } cases[] = {
        {"C:\\pal\\fire.tar.gpl", true, "gpl"},
        {"C:\\pal\\fire.tar.gpl", false, "tar.gpl"},
        {"dir/README", true, "README"},
        {"a.b/c", true, "c"},
        {"a.b\\c", false, "c"},
        {"", true, ""},
        {"dir/", true, ""},
        {"x.", true, ""},
        {".hidden", true, "hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathUtil::extension(c.path, c.last), c.expected) << c.path << " " << c.last;
}

TEST(PathUtil, FileNameAndDirectory)
{
    EXPECT_EQ(PathUtil::fileName("C:\\pal\\fire.gpl"), "fire.gpl");
    // directory turns backslashes into forward slashes, and a path whose only separator is the
    // leading one yields an empty folder.
    EXPECT_EQ(PathUtil::directory("C:\\pal\\fire.gpl"), "C:/pal");
    EXPECT_EQ(PathUtil::directory("fire.gpl"), "");
    EXPECT_EQ(PathUtil::fileName("fire.gpl"), "fire.gpl");
    EXPECT_EQ(PathUtil::fileName("a/b\\c"), "c");
    EXPECT_EQ(PathUtil::fileName("dir/"), "");
    EXPECT_EQ(PathUtil::directory("/fire.gpl"), "");
    EXPECT_EQ(PathUtil::directory("a\\b/c"), "a/b");
}

TEST(PathUtil, JoinAndSlashes)
{
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } joins[] = {
        {"dir", "a.gpl", "dir/a.gpl"},
        {"dir/", "a.gpl", "dir/a.gpl"},
        {"dir\\", "a.gpl", "dir\\a.gpl"},
        {"dir", "/a.gpl", "dir/a.gpl"},
        {"dir", "\\a.gpl", "dir\\a.gpl"},
        {"", "a.gpl", "a.gpl"},
        {"dir", "", "dir/"},
        {"", "", ""},
    };
    for (const auto& j : joins)
        EXPECT_EQ(PathUtil::joinPath(j.folder, j.name), j.expected) << j.folder << " + " << j.name;

    EXPECT_EQ(PathUtil::stripTrailingSlashes("dir\\//"), "dir");
    EXPECT_EQ(PathUtil::stripTrailingSlashes("/"), "");
    EXPECT_EQ(PathUtil::stripTrailingSlashes(""), "");
    EXPECT_EQ(PathUtil::stripTrailingSlashes("/a/b"), "/a/b");

    EXPECT_TRUE(PathUtil::endsWithSlash("a/"));
    EXPECT_TRUE(PathUtil::endsWithSlash("a\\"));
    EXPECT_FALSE(PathUtil::endsWithSlash("a"));
    EXPECT_FALSE(PathUtil::endsWithSlash(""));

    EXPECT_EQ(PathUtil::ensureTrailingSlash(""), "");
    EXPECT_EQ(PathUtil::ensureTrailingSlash("a"), "a/");
    EXPECT_EQ(PathUtil::ensureTrailingSlash("a\\"), "a\\");

    EXPECT_EQ(PathUtil::toBackslashes("a/b\\c/"), "a\\b\\c\\");
    EXPECT_TRUE(PathUtil::hasDriveColon("C:\\x"));
    // A colon after the first characters counts too, not only one right after a drive letter.
    EXPECT_TRUE(PathUtil::hasDriveColon("a/b:c"));
    EXPECT_FALSE(PathUtil::hasDriveColon("/tmp/x"));

    // The name is placed in the second path's folder with forward slashes; a second path without a
    // folder leaves the name unchanged.
    EXPECT_EQ(PathUtil::besideFile("b.gpl", "C:\\pal\\a.gpl"), "C:/pal/b.gpl");
    EXPECT_EQ(PathUtil::besideFile("b.gpl", "a.gpl"), "b.gpl");
}

} // namespace
