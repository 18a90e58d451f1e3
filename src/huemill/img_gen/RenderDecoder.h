#pragma once
// The processor's half of the off-screen render: turns the RGBA bytes read
// back from the framebuffer into the pixel data of a new image. No GL here.
//
// Two kinds of pass write the framebuffer:
//   VALUE_PASS  the shader's value v (0..1) as bytes R, G, B with
//               v * 65536 = R * 65536 + G * 256 + B; the index is
//               floor(d / 65536 * s) held to s - 1, the continuous value d.
//   INDEX_PASS  the preview's own palette look-up, through a texture whose
//               texel i holds i as R = i >> 16, G = (i >> 8) & 255, B = i & 255;
//               the index is R * 65536 + G * 256 + B held to s - 1, so the
//               image shows exactly the entry the preview shows.
// Rows arrive bottom first, as glReadPixels gives them, in bands; image row 0
// is the picture's top.

#include <cstdint>
#include <memory>
#include <vector>

#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

class RenderDecoder {
public:
    enum Pass { VALUE_PASS, INDEX_PASS };

    // "Indexed" becomes 32-bit for palettes of 257 entries or more.
    static HMImage::ImageMode resolveMode(HMImage::ImageMode mode, size_t paletteSize);
    // The pass a mode needs when the preview's palette texture holds every
    // entry; continuous images always take the value pass.
    static Pass passFor(HMImage::ImageMode mode, bool exactPaletteTexture);

    // Allocates the pixel data (may throw std::bad_alloc). `mode` as resolved;
    // `stretch` applies to MODE_CONTINUOUS only. The palette must not be empty.
    RenderDecoder(int width, int height, HMImage::ImageMode mode, bool stretch, Pass pass,
        const Palette<unsigned int>& palette);

    // `rowCount` rows of width * 4 bytes, the first being framebuffer row
    // `firstRow` (0 at the bottom).
    void addRows(int firstRow, int rowCount, const unsigned char* rgba);
    // The image made of the rows added; every row must have been added
    // (8-bit rows are filled up with zero bytes). Call once.
    HMImage* finish();

    // Decoding of single pixels, shared with the tests.
    // R * 65536 + G * 256 + B; below 2^24, so exact as a float.
    static float decodeValue(const unsigned char* rgba)
    {
        return static_cast<float>((static_cast<uint32_t>(rgba[0]) << 16)
            | (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2]);
    }
    static uint32_t valueIndex(float d, size_t paletteSize);
    static uint32_t passIndex(const unsigned char* rgba, size_t paletteSize);

private:
    uint32_t indexOf(const unsigned char* rgba) const;

    int width_;
    int height_;
    HMImage::ImageMode mode_;
    bool stretch_;
    Pass pass_;
    Palette<unsigned int> palette_;
    std::vector<QRgb> argb_;
    size_t rowBytes_ = 0; // mode 2 rows are filled up to a multiple of 4
    std::unique_ptr<unsigned char[]> bytes_;
    std::unique_ptr<unsigned int[]> words_;
    std::unique_ptr<float[]> floats_;
    float minimum_;
    float maximum_;
};
