// NPY files through the array loader and the image loader: an array, an
// image or the loader's error; never a crash or an allocation the file does
// not back.

#include "FuzzSupport.h"

#include <memory>
#include <stdexcept>

#include <QString>

#include "utils/image/HMImage.h"
#include "utils/image/NpyImage.h"
#include "utils/image/NumpyArray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".npy");
    try {
        const NumpyArray array = npy_load(path);
        if (array.numBytes() != array.count * array.wordSize)
            fuzz::fail("array bytes differ from its shape");
    } catch (const std::runtime_error&) { }
    try {
        std::unique_ptr<HMImage> image(loadNpyImage(QString::fromStdString(path)));
    } catch (const std::runtime_error&) { }
    return 0;
}
