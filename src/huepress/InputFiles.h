#pragma once
// The list of files a run converts, from the text of the "input" option: a
// comma-separated list of items, each a plain path, a folder (searched only
// with recursion) or a pattern with "*" / "?" in its last path component.

#include <string>
#include <vector>

// Replaces files with the expanded list, reports every listed file that does
// not exist, prints the list when asked, and reports an empty list. True when
// the list is complete and not empty.
bool collectInputFiles(std::vector<std::string>& files, const std::string& input, bool recurse,
    bool printFiles, const std::string& prefix, const std::string& divider);

// All items expanded, each item's paths sorted, the items in their order.
std::vector<std::string> expandInputList(const std::string& input, bool recurse);

// The paths of one item, unsorted.
std::vector<std::string> expandInputItem(const std::string& item, bool recurse);

// The entries of a folder whose names match the pattern (an empty pattern
// matches all), with those of its subfolders when recursing.
std::vector<std::string> scanDirectory(
    const std::string& folder, const std::string& pattern, bool recurse);
