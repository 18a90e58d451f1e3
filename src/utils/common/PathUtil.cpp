/*
 * Pure text helpers for paths in which both "/" and "\" separate folders. fileName and directory
 * first copy the path with every "\" turned into "/" and then cut at the last slash, so their
 * results only ever hold forward slashes. extension builds on fileName, and besideFile builds on
 * directory and joinPath. The appending and stripping helpers keep whatever separators they were
 * given.
 */
#include "utils/common/PathUtil.h"

namespace PathUtil {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withForwardSlashes(const std::string& path)
{
    std::string result = path;
    for (char& c : result) {
        if (c == '\\')
            c = '/';
    }
    return result;
}

} // namespace

bool endsWithSlash(const std::string& path) { return !path.empty() && isSeparator(path.back()); }

std::string ensureTrailingSlash(const std::string& path)
{
    // An empty folder gets no slash, so "" stays "" rather than turning into the root "/".
    if (path.empty() || endsWithSlash(path))
        return path;
    return path + "/";
}

std::string stripTrailingSlashes(const std::string& path)
{
    std::string result = path;
    while (!result.empty() && isSeparator(result.back()))
        result.pop_back();
    return result;
}

std::string toBackslashes(const std::string& path)
{
    std::string result = path;
    for (char& c : result) {
        if (c == '/')
            c = '\\';
    }
    return result;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    const bool nameStartsWithSeparator = !name.empty() && isSeparator(name.front());
    // Example: "a" and "b" give "a/b", while "a/" and "b" or "a" and "\b" are simply concatenated;
    // "a/" and "/b" keep both separators, giving "a//b".
    if (!folder.empty() && !endsWithSlash(folder) && !nameStartsWithSeparator)
        return folder + "/" + name;
    return folder + name;
}

std::string fileName(const std::string& path)
{
    const std::string p = withForwardSlashes(path);
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string directory(const std::string& path)
{
    const std::string p = withForwardSlashes(path);
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string extension(const std::string& path, bool takeLast)
{
    const std::string name = fileName(path);
    // For "x/pal.tar.gz", takeLast gives "gz" and otherwise "tar.gz". A dot in a folder name is
    // never found, because only the file name is searched.
    const std::size_t dot = takeLast ? name.rfind('.') : name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

bool hasDriveColon(const std::string& path) { return path.find(':') != std::string::npos; }

std::string besideFile(const std::string& name, const std::string& path)
{
    return joinPath(directory(path), name);
}

} // namespace PathUtil
