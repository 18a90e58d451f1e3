#pragma once
// Qt's offscreen platform prints "This plugin does not support
// propagateSizeHints()" whenever a top-level window whose layout constrains
// its size is shown (most dialogs do). It says nothing about the program, so
// the main of every Qt test binary installs this filter once: that one
// message is dropped, every other one goes on unchanged to the handler that
// was installed before, so that any other warning still shows.

namespace hmtest {

// Installs the filter in front of the current message handler; a second call
// changes nothing.
void installPlatformNoteFilter();

} // namespace hmtest
