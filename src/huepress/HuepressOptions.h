#pragma once
// The converter's one option container: filled from the command line by
// main, read by name by the conversion driver and the palette writers. It
// lives for the whole process.

class OptionsCont;

OptionsCont& huepressOptions();

// Registers the converter's options, section by section, with their help
// texts, and sets the head and tail of the help screen.
void registerHuepressOptions(OptionsCont& oc);
