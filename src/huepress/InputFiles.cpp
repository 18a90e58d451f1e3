#include "huepress/InputFiles.h"

#include <algorithm>
#include <iostream>

#include "huepress/DirScan.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"

bool collectInputFiles(std::vector<std::string>& files, const std::string& input, bool recurse,
    bool printFiles, const std::string& prefix, const std::string& divider)
{
    files = expandInputList(input, recurse);

    // Every missing file is named before the run gives up.
    bool complete = true;
    for (const std::string& file : files) {
        if (!pathExists(file)) {
            std::cerr << "Error: File '" << file << "' does not exist." << std::endl;
            complete = false;
        }
    }
    if (!complete)
        return false;

    if (printFiles) {
        std::cout << prefix;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i > 0)
                std::cout << divider;
            std::cout << files[i];
        }
        std::cout << std::endl;
    }

    if (files.empty()) {
        std::cerr << "Error: No file to process could be found." << std::endl;
        return false;
    }
    return true;
}

std::vector<std::string> expandInputList(const std::string& input, bool recurse)
{
    std::vector<std::string> result;
    StringTokenizer items(input, ",");
    while (items.hasMoreTokens()) {
        std::vector<std::string> paths = expandInputItem(items.nextToken(), recurse);
        // Byte-wise order (std::string compares its chars as unsigned).
        std::sort(paths.begin(), paths.end());
        result.insert(result.end(), paths.begin(), paths.end());
    }
    return result;
}

std::vector<std::string> expandInputItem(const std::string& item, bool recurse)
{
    if (item.find_first_of("*?") != std::string::npos) {
        // The pattern is the last path component; "\" is not a separator here
        // but the pattern's escape character. A pattern directly under the
        // root ("/*.gpl") searches "/", not the current folder.
        const std::string::size_type slash = item.rfind('/');
        if (slash == std::string::npos)
            return scanDirectory("", item, recurse);
        const std::string folder = slash == 0 ? std::string("/") : item.substr(0, slash);
        return scanDirectory(folder, item.substr(slash + 1), recurse);
    }
    if (isDirectory(item)) {
        if (recurse)
            return scanDirectory(item, "", true);
        return {};
    }
    return {item};
}

namespace {

// Appends the matching entries of one folder (and, recursing, of its
// subfolders) to result.
void scanInto(std::vector<std::string>& result, const std::string& folder,
    const std::string& pattern, bool recurse)
{
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    DirScan scan(base);
    DirEntry entry;
    while (scan.next(entry)) {
        if (entry.name == "." || entry.name == "..")
            continue;
        const std::string path = base + entry.name;
        if (recurse && entry.kind == DirEntryKind::Folder) {
            scanInto(result, path, pattern, true);
            continue;
        }
        // Links to folders are not followed: a link back up the tree would
        // never end. They are no palette files either.
        if (recurse && entry.kind == DirEntryKind::FolderLink)
            continue;
        if (pattern.empty() || StrUtil::wildcardMatch(pattern, entry.name))
            result.push_back(path);
    }
}

} // namespace

std::vector<std::string> scanDirectory(
    const std::string& folder, const std::string& pattern, bool recurse)
{
    std::vector<std::string> result;
    scanInto(result, folder, pattern, recurse);
    return result;
}
