// The filter that the main of every Qt test binary installs: the offscreen
// platform's note on size hints goes, every other message reaches the
// handler that was there before, once.
#include "support/PlatformNoteFilter.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(PlatformNoteFilter, DropsTheSizeHintNoteAndPassesEverythingElseOnce)
{
    hmtest::installPlatformNoteFilter(); // the test main did so already: nothing changes
    ::testing::internal::CaptureStderr();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("This plugin does not support propagateSizeHints() either");
    qInfo("This plugin does not support propagateSizeHints()");
    qWarning("QPainter::begin: Paint device returned engine == 0, type: 1");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Only the warning goes: the same text as information stays.
    EXPECT_EQ(countOf(err, "This plugin does not support propagateSizeHints()\n"), 1u) << err;
    EXPECT_EQ(countOf(err, "propagateSizeHints() either\n"), 1u) << err;
    EXPECT_EQ(countOf(err, "QPainter::begin: Paint device returned engine == 0, type: 1\n"), 1u)
        << err;
}

} // namespace
