#pragma once
// Runs a shell command the way the checks against other programs' readers
// (Python with numpy and Pillow, gifsicle, ffprobe) need it.

#include <string>

namespace hmtest {

// The command's standard output, read to its end; rc receives its exit code,
// or -1 when it could not be started or did not exit normally.
std::string run(const std::string& command, int& rc);

} // namespace hmtest
