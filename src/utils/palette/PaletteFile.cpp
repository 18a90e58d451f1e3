#include "utils/palette/PaletteFile.h"

#include <sys/stat.h>

namespace PaletteFile {

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DescribedException destinationError(const std::string& path)
{
    return DescribedException(
        "Error on palette export", "The destination file\n'" + path + "'\ncould not be built.");
}

void create(std::ofstream& out, const std::string& path, bool binary)
{
    std::ios::openmode mode = std::ios::out | std::ios::trunc;
    if (binary)
        mode |= std::ios::binary;
    out.open(path, mode);
    if (!out.is_open())
        throw destinationError(path);
}

void finish(std::ofstream& out, const std::string& path)
{
    out.flush();
    const bool written = out.good();
    out.close();
    if (!written || out.fail())
        throw destinationError(path);
}

} // namespace PaletteFile
