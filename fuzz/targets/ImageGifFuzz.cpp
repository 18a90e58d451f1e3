// GIF images through the image library's reader: an image or nothing.

#include "FuzzSupport.h"

#include <memory>

#include <QImage>
#include <QString>

#include "utils/image/GifIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzz::writeScratch(fuzz::fileBytes(data, size), ".gif");
    std::unique_ptr<QImage> image(readGIF(QString::fromStdString(path)));
    if (image && (image->width() < 1 || image->height() < 1))
        fuzz::fail("an image without pixels");
    return 0;
}
