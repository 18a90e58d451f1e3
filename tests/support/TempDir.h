#pragma once
// A fresh temporary folder per test, removed with everything in it when the
// test ends. Tests run in parallel (ctest starts each case on its own), so
// no two cases may share a folder.

#include <gtest/gtest.h>

#include <string>

namespace hmtest {

class TempDir {
public:
    // Creates <system temporary folder>/<prefix>XXXXXX; throws
    // std::runtime_error when it cannot.
    explicit TempDir(const std::string& prefix = "hm_test_");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder: absolute, without "/" at its end.
    const std::string& path() const { return path_; }
    // A name below the folder.
    std::string path(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// A test fixture with a TempDir of its own.
class TempDirTest : public ::testing::Test {
protected:
    const std::string& dir() const { return tmp_.path(); }
    std::string path(const std::string& relative) const { return tmp_.path(relative); }

    TempDir tmp_;
};

} // namespace hmtest
