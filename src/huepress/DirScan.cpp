/*
 * Implements the folder scan and the path checks on POSIX calls. DirScan opens its folder when
 * built, hands out one entry per call to next, and closes the folder when destroyed. Each entry's
 * kind comes from readdir's entry type where the file system gives one; links and unknown types go
 * through kindOf, which asks lstat and stat. The free functions strip trailing "/" before calling
 * stat, so "d/" and "d" give the same answer.
 */
#include "huepress/DirScan.h"

#include <cerrno>

#include <sys/stat.h>

DirScan::DirScan(const std::string& base) : base_(base)
{
    // An empty base opens ".", but base_ keeps "", so that base_ + name stays a relative path such
    // as "x.gpl".
    dir_ = ::opendir(base.empty() ? "." : base.c_str());
    // A folder that is not there (a pattern's folder part, a file) simply
    // finds nothing; one that is there and cannot be read is a failure.
    failed_ = dir_ == nullptr && errno != ENOENT && errno != ENOTDIR;
}

DirScan::~DirScan()
{
    if (dir_ != nullptr)
        ::closedir(dir_);
}

namespace {

DirEntryKind kindOf(const std::string& path, bool knownLink)
{
    struct stat info;
    // With knownLink false, lstat first tells a real folder (Folder) from a link; anything that is
    // neither is Other. A link whose target stat cannot reach, a dangling one, also ends as Other.
    if (!knownLink) {
        if (::lstat(path.c_str(), &info) != 0)
            return DirEntryKind::Other;
        if (S_ISDIR(info.st_mode))
            return DirEntryKind::Folder;
        if (!S_ISLNK(info.st_mode))
            return DirEntryKind::Other;
    }
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return DirEntryKind::FolderLink;
    return DirEntryKind::Other;
}

} // namespace

bool DirScan::next(DirEntry& entry)
{
    if (dir_ == nullptr)
        return false;
    // readdir returns null both at the end and on an error; only an errno set by the call tells
    // them apart.
    errno = 0;
    const struct dirent* found = ::readdir(dir_);
    if (found == nullptr) {
        if (errno != 0)
            failed_ = true;
        return false;
    }
    entry.name = found->d_name;
    // The entry type of readdir saves a stat per entry where the file system
    // delivers it; links and unknown types are looked at.
    switch (found->d_type) {
    case DT_DIR:
        entry.kind = DirEntryKind::Folder;
        break;
    case DT_LNK:
        // readdir already says this is a link, so the lstat is skipped and only stat checks
        // whether it leads to a folder.
        entry.kind = kindOf(base_ + entry.name, true);
        break;
    case DT_UNKNOWN:
        entry.kind = kindOf(base_ + entry.name, false);
        break;
    default:
        entry.kind = DirEntryKind::Other;
        break;
    }
    return true;
}

std::string stripTrailingSeparators(const std::string& path)
{
    std::string::size_type end = path.find_last_not_of('/');
    // For example "a//" gives "a" and "///" gives "/", while "" finds no such character and comes
    // back as "".
    if (end == std::string::npos)
        return path.empty() ? path : std::string("/");
    return path.substr(0, end + 1);
}

bool pathExists(const std::string& path)
{
    const std::string stripped = stripTrailingSeparators(path);
    if (stripped.empty())
        return false;
    struct stat info;
    return ::stat(stripped.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path)
{
    const std::string stripped = stripTrailingSeparators(path);
    if (stripped.empty())
        return false;
    struct stat info;
    return ::stat(stripped.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool fileIdentity(const std::string& path, FileIdentity& identity, bool* special)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    // The caller may pass null when it only needs the identity.
    if (special)
        *special = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode)
            || S_ISBLK(info.st_mode);
    return true;
}
