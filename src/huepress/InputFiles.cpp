#include "huepress/InputFiles.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "huepress/DirScan.h"
#include "huepress/TerminalText.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"

bool collectInputFiles(std::vector<std::string>& files, const std::string& input, bool recurse,
    bool printFiles, const std::string& prefix, const std::string& divider,
    std::size_t* unreadableFolders, std::vector<KnownIdentity>* identities)
{
    UnreadableFolders unreadable;
    files = expandInputList(input, recurse, &unreadable);
    // Files were left out: say where, so that exit 0 never hides them.
    // Names are shown with their control bytes escaped, line feeds too: a
    // name's line feed would pass as a line break of the message.
    for (const std::string& folder : unreadable)
        std::cerr << "Error: Folder '" << StrUtil::visibleControls(folder) << "' could not be read."
                  << std::endl;
    if (unreadableFolders)
        *unreadableFolders = unreadable.size();

    // Every missing file is named before the run gives up. A path without a
    // trailing "/" is looked at once, for its existence and its identity.
    bool complete = true;
    if (identities)
        identities->assign(files.size(), KnownIdentity());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        bool exists = false;
        if (!file.empty() && file.back() != '/') {
            FileIdentity id;
            bool special = false;
            exists = fileIdentity(file, id, &special);
            if (exists && identities)
                (*identities)[i] = KnownIdentity {true, id, special};
        } else {
            exists = pathExists(file);
        }
        if (!exists) {
            std::cerr << "Error: File '" << StrUtil::visibleControls(file) << "' does not exist."
                      << std::endl;
            complete = false;
        }
    }
    if (!complete)
        return false;

    if (printFiles) {
        writeAsIs(std::cout, prefix);
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i > 0)
                writeAsIs(std::cout, divider);
            std::cout << StrUtil::visibleControls(files[i]);
        }
        std::cout << std::endl;
    }

    if (files.empty()) {
        std::cerr << "Error: No file to process could be found." << std::endl;
        return false;
    }
    return true;
}

std::vector<std::string> expandInputList(
    const std::string& input, bool recurse, UnreadableFolders* unreadable)
{
    std::vector<std::string> result;
    StringTokenizer items(input, ",");
    while (items.hasMoreTokens()) {
        std::vector<std::string> paths = expandInputItem(items.nextToken(), recurse, unreadable);
        // Byte-wise order (std::string compares its chars as unsigned).
        std::sort(paths.begin(), paths.end());
        result.insert(result.end(), paths.begin(), paths.end());
    }
    return result;
}

std::vector<std::string> expandInputItem(
    const std::string& item, bool recurse, UnreadableFolders* unreadable)
{
    if (item.find_first_of("*?") != std::string::npos) {
        // The pattern is the last path component; "\" is not a separator here
        // but the pattern's escape character. A pattern directly under the
        // root ("/*.gpl") searches "/", not the current folder.
        const std::string::size_type slash = item.rfind('/');
        if (slash == std::string::npos)
            return scanDirectory("", item, recurse, unreadable);
        const std::string folder = slash == 0 ? std::string("/") : item.substr(0, slash);
        return scanDirectory(folder, item.substr(slash + 1), recurse, unreadable);
    }
    if (isDirectory(item)) {
        if (recurse)
            return scanDirectory(item, "", true, unreadable);
        return {};
    }
    return {item};
}

namespace {

// Appends the matching entries of one folder (and, recursing, of its
// subfolders) to result. The folder's entries are read and the folder closed
// before any subfolder is opened, so a deep tree holds one folder open at a
// time and cannot run out of file descriptors.
void scanInto(std::vector<std::string>& result, const std::string& folder,
    const std::string& pattern, bool recurse, UnreadableFolders* unreadable)
{
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<DirEntry> entries;
    bool failed = false;
    {
        DirScan scan(base);
        DirEntry entry;
        while (scan.next(entry)) {
            if (entry.name == "." || entry.name == "..")
                continue;
            // A path the system cannot take could be neither converted nor
            // searched: the folder counts as not readable.
            if (base.size() + entry.name.size() >= PATH_MAX) {
                failed = true;
                continue;
            }
            entries.push_back(entry);
        }
        failed = failed || scan.failed();
    }
    if (failed && unreadable)
        unreadable->push_back(folder.empty() ? std::string(".") : folder);

    for (const DirEntry& entry : entries) {
        const std::string path = base + entry.name;
        if (recurse && entry.kind == DirEntryKind::Folder) {
            scanInto(result, path, pattern, true, unreadable);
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

std::vector<std::string> scanDirectory(const std::string& folder, const std::string& pattern,
    bool recurse, UnreadableFolders* unreadable)
{
    std::vector<std::string> result;
    scanInto(result, folder, pattern, recurse, unreadable);
    return result;
}
