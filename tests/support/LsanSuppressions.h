#pragma once
// LeakSanitizer suppressions of the Qt test binaries: Qt 5.15's offscreen
// platform never frees its screen, which would fail every run. This defines
// the function the sanitizer looks for, so exactly one file of a binary (its
// main) includes it.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
