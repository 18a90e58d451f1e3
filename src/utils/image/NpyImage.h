#pragma once
// Continuous images to and from NumPy array files.
//
// An image of width W and height H is the array of shape (H, W) in C order,
// so that a[y, x] is the pixel (x, y), as NumPy and image tools expect it.
// Loading honours the file's storage order, rescales the values so that the
// largest becomes 65536, and colours the image with the 256-entry grey ramp.

#include <QString>

#include "utils/image/HMImage.h"
#include "utils/image/NumpyArray.h"

// A new continuous image of a two-dimensional array (the caller owns it), or
// null when the array has another number of dimensions. Elements that are
// not finite or negative count as 0; a largest element of 0 gives an image
// of zeros. Little-endian floats and integers of up to 32 bits are read
// exactly; other element types, zero dimensions and arrays too large for an
// image throw std::runtime_error.
HMImage* npyArrayToImage(const NumpyArray& array);

HMImage* loadNpyImage(const QString& fileName);
// The first two-dimensional member in name order, or null when there is none.
HMImage* loadNpzImage(const QString& fileName);

// Writes a continuous image's values as doubles: as an NPY file, or with
// `archive` as an NPZ archive with the one member "img". False when the image
// is not continuous or the file could not be written.
bool saveImageAsNpy(const QString& fileName, const HMImage& image, bool archive);
