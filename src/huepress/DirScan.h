#pragma once
// The converter's view of a folder: its entries one after the other, and
// whether a path is a folder. This stands in for the Windows file search
// (FindFirstFileA / FindNextFileA / FindClose with its directory attribute)
// and the C run time's stat, on POSIX opendir / readdir / lstat / stat.
// Paths are Linux paths: "/" is the only separator.

#include <dirent.h>

#include <string>

enum class DirEntryKind {
    Folder, // a real folder (not a link)
    FolderLink, // a symbolic link that leads to a folder
    Other, // files, links to files, dangling links, devices, pipes...
};

struct DirEntry {
    std::string name; // the entry's name, without folder
    DirEntryKind kind = DirEntryKind::Other;
};

// One pass over the entries of a folder, "." and ".." included, in the order
// the file system delivers them. A folder that does not exist or cannot be
// read has no entries, and failed() tells so; so does a read that breaks off.
class DirScan {
public:
    // base: the folder's text as it prefixes the entries ("" for the current
    // folder, otherwise ending in "/").
    explicit DirScan(const std::string& base);
    ~DirScan();
    DirScan(const DirScan&) = delete;
    DirScan& operator=(const DirScan&) = delete;

    // Fills the next entry; false when there is none left.
    bool next(DirEntry& entry);

    // True when an existing folder could not be opened (no permission, name
    // too long, too many open files) or its entries could not all be read.
    // A folder that does not exist is no failure: it has no entries.
    bool failed() const { return failed_; }

private:
    DIR* dir_ = nullptr;
    bool failed_ = false;
    std::string base_;
};

// The path without the "/" at its end; a path made only of "/" is the root
// "/" and stays a valid name for it.
std::string stripTrailingSeparators(const std::string& path);

// True when the path (trailing "/" ignored) names anything that exists,
// following links. An empty path does not exist.
bool pathExists(const std::string& path);

// True when the path (trailing "/" ignored) is a folder or leads to one.
bool isDirectory(const std::string& path);

// Which file a path leads to (device and inode, links followed), so that two
// spellings of one file ("d/x.gpl", "./d//x.gpl", a link) compare equal.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// False when the path does not lead to an existing file. `special` (when
// given) tells whether that file is a FIFO, a socket or a device: no palette
// file, and opening one to read may block or act on it.
bool fileIdentity(const std::string& path, FileIdentity& identity, bool* special = nullptr);
