/*
 * Turns a two-dimensional NumPy array into a continuous image and writes one back. elementReader
 * picks a byte reader from the array's type string; npyArrayToImage checks shape and size, finds
 * the largest value in one pass and scales every element against it in a second. The file
 * functions pass what npy_load and npz_load return to it, or hand the pixel values as doubles to
 * npy_save or npz_save.
 */
#include "utils/image/NpyImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// memcpy reads the element whatever the alignment of p.
template <typename T> double readAs(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return double(v);
}

// A reader for every element type whose values convert to double exactly
// (the machine is little-endian, as the types read here are).
std::function<double(const char*)> elementReader(const std::string& descr)
{
    static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE floats expected");
    if (descr == "<f8")
        return readAs<double>;
    if (descr == "<f4")
        return readAs<float>;
    if (descr == "|u1" || descr == "<u1")
        return readAs<uint8_t>;
    if (descr == "|i1" || descr == "<i1")
        return readAs<int8_t>;
    // Booleans take one byte each and read as 0 or 1.
    if (descr == "|b1")
        return readAs<uint8_t>;
    if (descr == "<u2")
        return readAs<uint16_t>;
    if (descr == "<i2")
        return readAs<int16_t>;
    if (descr == "<u4")
        return readAs<uint32_t>;
    if (descr == "<i4")
        return readAs<int32_t>;
    // Any other type string gives an empty reader, which npyArrayToImage turns into an exception.
    return nullptr;
}

// Values outside the range of continuous images count as 0.
double sanitized(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

} // namespace

HMImage* npyArrayToImage(const NumpyArray& array)
{
    if (array.shape.size() != 2)
        return nullptr;
    const auto read = elementReader(array.descr);
    if (!read)
        throw std::runtime_error("npyArrayToImage: unsupported element type '" + array.descr
            + "' (expected little-endian floats or integers of up to 32 bits)");
    const uint64_t rows = array.shape[0], cols = array.shape[1];
    if (rows == 0 || cols == 0)
        throw std::runtime_error("npyArrayToImage: the array has a zero dimension");
    // Keeps rows * cols * 4 within INT_MAX; with 1000 columns at most 536870 rows pass.
    if (cols > uint64_t(INT_MAX) / 4 || rows > uint64_t(INT_MAX) / 4 / cols)
        throw std::runtime_error("npyArrayToImage: the array is too large for an image");
    const int64_t width = int64_t(cols), height = int64_t(rows);
    const uint64_t count = rows * cols;
    // The check keeps every read below inside the array's buffer.
    if (array.count != count || array.numBytes() < count * array.wordSize)
        throw std::runtime_error(
            "npyArrayToImage: the array holds less data than its shape states");

    const char* bytes = array.data<char>();
    const uint64_t wordSize = array.wordSize;
    // Row y, column x: C order keeps rows together, Fortran order columns.
    auto element = [&](int64_t x, int64_t y) {
        // In Fortran order with 3 rows, x = 1, y = 2 reads element 1 * 3 + 2 = 5; in C order with
        // 4 columns it reads 2 * 4 + 1 = 9.
        const uint64_t index = array.fortranOrder ? uint64_t(x) * rows + uint64_t(y)
                                                  : uint64_t(y) * cols + uint64_t(x);
        return sanitized(read(bytes + index * wordSize));
    };

    // The largest value does not depend on storage order, so this pass runs straight through the
    // bytes.
    double maximum = sanitized(read(bytes));
    for (uint64_t i = 0; i < count; ++i) {
        const double v = sanitized(read(bytes + i * wordSize));
        // Compared in single precision, the precision the image's values are stored in.
        if (float(v) > float(maximum))
            maximum = v;
    }

    float* values = new float[count];
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            float v = 0.0f;
            if (maximum > 0.0)
                v = float(std::min(65536.0, element(x, y) * 65536.0 / maximum));
            values[y * width + x] = v;
        }
    }
    return new HMImage(
        width, height, HMImage::MODE_CONTINUOUS, values, Palette<unsigned int>::createGray256());
}

HMImage* loadNpyImage(const QString& fileName)
{
    return npyArrayToImage(npy_load(fileName.toStdString()));
}

HMImage* loadNpzImage(const QString& fileName)
{
    const std::map<std::string, NumpyArray> arrays = npz_load(fileName.toStdString());
    for (const auto& entry : arrays)
        if (entry.second.shape.size() == 2)
            return npyArrayToImage(entry.second);
    return nullptr;
}

bool saveImageAsNpy(const QString& fileName, const HMImage& image, bool archive)
{
    const float* values = image.getContinuousData();
    if (image.getMode() != HMImage::MODE_CONTINUOUS || !values || image.getWidth() <= 0
        || image.getHeight() <= 0)
        return false;
    const uint64_t width = uint64_t(image.getWidth()), height = uint64_t(image.getHeight());
    // Widened to double, the only element type npy_save and npz_save write.
    std::vector<double> elements(values, values + width * height);
    const std::vector<uint64_t> shape = {height, width};
    try {
        if (archive)
            npz_save(fileName.toStdString(), "img", elements.data(), shape, "w");
        else
            npy_save(fileName.toStdString(), elements.data(), shape, "w");
    } catch (const std::exception&) {
        return false; // the caller reports that the file could not be written
    }
    return true;
}
