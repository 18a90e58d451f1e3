#pragma once
// Checks of what a call throws: the caption and message of the palette
// library's DescribedException, or the text of a std::runtime_error.
//   EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(f, PF_GIMP); },
//       "Import error", "..."));

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hmtest {

// A DescribedException with exactly this caption and message.
::testing::AssertionResult throwsDescribed(
    const std::function<void()>& call, const std::string& caption, const std::string& message);
// The same, the message only starting with messageStart.
::testing::AssertionResult throwsDescribedPrefix(
    const std::function<void()>& call, const std::string& caption, const std::string& messageStart);

// A std::runtime_error (or a type derived from it) whose what() is exactly
// this text.
::testing::AssertionResult throwsMessage(
    const std::function<void()>& call, const std::string& message);

// The what() of the std::runtime_error that call throws, or "" when it
// throws none; other exceptions pass through.
std::string failureOf(const std::function<void()>& call);

} // namespace hmtest
