#pragma once
// The bytes of project files, for the tests of the project format and of the
// commands that read and write it (binaries that link the application).

#include <cstdint>
#include <sstream>
#include <string>

#include "huemill/core/ProjectFile.h"

namespace hmtest {

// The whole file the project writer makes of a document.
inline std::string streamOf(const ProjectDocument& doc)
{
    std::ostringstream out;
    ProjectFile::write(out, doc);
    return out.str();
}

// One integer as the format stores it.
inline std::string intBytes(std::int32_t v)
{
    std::ostringstream out;
    ProjectFile::writeInt(out, v);
    return out.str();
}

// A string as the format stores it: its bytes and a terminating zero.
inline std::string str(const std::string& s) { return s + '\0'; }

} // namespace hmtest
