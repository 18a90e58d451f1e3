#pragma once
// The list of files a run converts, from the text of the "input" option: a
// comma-separated list of items, each a plain path, a folder (searched only
// with recursion) or a pattern with "*" / "?" in its last path component.

#include <string>
#include <vector>

#include "huepress/DirScan.h"

// A file's identity when a check has taken it.
struct KnownIdentity {
    bool known = false;
    FileIdentity identity;
    bool special = false; // a FIFO, a socket or a device
};

// Replaces files with the expanded list, reports every folder that could not
// be read and every listed file that does not exist, prints the list when
// asked, and reports an empty list. True when the list is complete and not
// empty; a folder that could not be read leaves the list incomplete but
// usable: it is counted in `unreadableFolders` (when given) and the run goes
// on with the files that were found. When `identities` is given, it receives
// one entry per file, parallel to `files`: the identity found by the
// existence check with the file's kind, or nothing known for a path that
// ends in "/".
bool collectInputFiles(std::vector<std::string>& files, const std::string& input, bool recurse,
    bool printFiles, const std::string& prefix, const std::string& divider,
    std::size_t* unreadableFolders = nullptr, std::vector<KnownIdentity>* identities = nullptr);

// The folders that a search met and could not read, in the order met.
using UnreadableFolders = std::vector<std::string>;

// All items expanded, each item's paths sorted, the items in their order.
std::vector<std::string> expandInputList(
    const std::string& input, bool recurse, UnreadableFolders* unreadable = nullptr);

// The paths of one item, unsorted.
std::vector<std::string> expandInputItem(
    const std::string& item, bool recurse, UnreadableFolders* unreadable = nullptr);

// The entries of a folder whose names match the pattern (an empty pattern
// matches all), with those of its subfolders when recursing. A folder that
// cannot be read, or whose entries' paths would be too long to open, is
// added to `unreadable`; its readable neighbours are still searched.
std::vector<std::string> scanDirectory(const std::string& folder, const std::string& pattern,
    bool recurse, UnreadableFolders* unreadable = nullptr);
