// NPZ archives through the archive loader and the image loader: arrays, an
// image or the loader's error; a member's stated size never sizes memory.

#include "FuzzSupport.h"

#include <memory>
#include <stdexcept>

#include <QString>

#include "utils/image/HMImage.h"
#include "utils/image/NpyImage.h"
#include "utils/image/NumpyArray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".npz");
    try {
        for (const auto& member : npz_load(path))
            if (member.second.numBytes() != member.second.count * member.second.wordSize)
                fuzz::fail("array bytes differ from its shape");
    } catch (const std::runtime_error&) { }
    try {
        std::unique_ptr<HMImage> image(loadNpzImage(QString::fromStdString(path)));
    } catch (const std::runtime_error&) { }
    return 0;
}
