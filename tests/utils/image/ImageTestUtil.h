/*
 * Builds HMImage inputs in each mode from plain vectors, reads back the colour a pixel shows, and
 * runs Python checks. Each builder allocates a raw buffer with new, fills it, passes it to the
 * HMImage constructor, and returns a raw pointer that the caller must delete or wrap. runPython
 * writes a script into a directory and runs it there through hmtest::run. REQUIRE_PYTHON skips the
 * calling test when havePython finds no /usr/bin/python3 that can import numpy and PIL.
 */
#pragma once
// Small helpers shared by the image tests: image builders and a runner for
// /usr/bin/python3 checks. Folders, files and palettes come from tests/support.

#include <QImage>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Commands.h"
#include "support/Files.h"
#include "support/PaletteBuilders.h"
#include "support/TempDir.h"
#include "utils/image/HMImage.h"

namespace imagetest {

using hmtest::paletteOfRgb24;
using hmtest::readBytes;
using hmtest::writeBytes;

// Mode 2 image with the given index bytes (rows filled up to 4 bytes).
inline HMImage* indexed8(
    int w, int h, const std::vector<unsigned char>& bytes, const Palette<unsigned int>& pal)
{
    // Rows are padded to a multiple of 4 bytes, so w=5 gives 8 and w=3 gives 4. The () zero-fills
    // the padding.
    const int stride = (w + 3) & ~3;
    unsigned char* data = new unsigned char[size_t(stride * h)]();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[y * stride + x] = bytes[size_t(y * w + x)];
    return new HMImage(w, h, HMImage::MODE_INDEXED_8BIT, data, pal);
}

inline HMImage* indexed32(
    int w, int h, const std::vector<unsigned int>& idx, const Palette<unsigned int>& pal)
{
    // idx is taken to hold exactly w*h indexes in row order; its size is not checked.
    unsigned int* data = new unsigned int[idx.size()];
    std::copy(idx.begin(), idx.end(), data);
    return new HMImage(w, h, HMImage::MODE_INDEXED_32BIT, data, pal);
}

inline HMImage* continuous(
    int w, int h, const std::vector<float>& v, const Palette<unsigned int>& pal)
{
    float* data = new float[v.size()];
    std::copy(v.begin(), v.end(), data);
    return new HMImage(w, h, HMImage::MODE_CONTINUOUS, data, pal);
}

inline HMImage* rgb(int w, int h, const std::vector<unsigned int>& argb)
{
    unsigned int* data = new unsigned int[argb.size()];
    std::copy(argb.begin(), argb.end(), data);
    return new HMImage(w, h, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

// 8-bit images look up the index in the colour table and give 0 for an index past it; other
// formats read the 32-bit pixel directly.
inline QRgb shown(const HMImage& img, int x, int y)
{
    const QImage* q = img.getQImage();
    if (q->format() == QImage::Format_Indexed8)
        return q->colorTable().value(q->constScanLine(y)[x], 0);
    return reinterpret_cast<const QRgb*>(q->constScanLine(y))[x];
}

inline bool havePython()
{
    // Being static, the probe runs only once per test process.
    static const int ok
        = std::system("/usr/bin/python3 -c 'import numpy, PIL' >/dev/null 2>&1") == 0 ? 1 : 0;
    return ok == 1;
}

// Runs a python script; returns its standard output, sets rc to its exit code.
inline std::string runPython(const std::string& dir, const std::string& script, int& rc)
{
    // Each call overwrites check.py. The inner block closes the stream so the script is flushed
    // before Python reads it.
    const std::string path = dir + "/check.py";
    {
        std::ofstream out(path);
        out << script;
    }
    // stderr is merged into the returned output, so Python errors appear in failure messages.
    return hmtest::run("cd '" + dir + "' && /usr/bin/python3 '" + path + "' 2>&1", rc);
}

#define REQUIRE_PYTHON()                                                                           \
    do {                                                                                           \
        if (!imagetest::havePython())                                                              \
            GTEST_SKIP() << "/usr/bin/python3 with numpy and Pillow is missing: interoperability " \
                            "not checked";                                                         \
    } while (0)

} // namespace imagetest
