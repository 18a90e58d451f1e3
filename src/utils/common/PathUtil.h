#pragma once
#include <string>

// Path texts in which "/" and "\" both separate folders. Nothing here touches
// the file system.
namespace PathUtil {

// True when the last character is "/" or "\" (false for an empty path).
bool endsWithSlash(const std::string& path);

// An empty path, or one ending in a separator, comes back unchanged; any
// other gets "/" appended.
std::string ensureTrailingSlash(const std::string& path);

// Removes every "/" and "\" at the end.
std::string stripTrailingSlashes(const std::string& path);

// Every "/" turned into "\".
std::string toBackslashes(const std::string& path);

// folder + "/" + name, the slash only when the folder is not empty, does not
// end in a separator and the name does not begin with one.
std::string joinPath(const std::string& folder, const std::string& name);

// With "\" read as "/": the text behind the last "/" (the whole path when
// there is none).
std::string fileName(const std::string& path);

// With "\" read as "/": the text in front of the last "/"; "" when none.
std::string directory(const std::string& path);

// Of fileName(path): the text behind the last (takeLast) or the first dot;
// the whole file name when it has no dot.
std::string extension(const std::string& path, bool takeLast);

// True when the path holds ":" anywhere.
bool hasDriveColon(const std::string& path);

// The name placed in the folder of path: joinPath(directory(path), name).
std::string besideFile(const std::string& name, const std::string& path);

} // namespace PathUtil
