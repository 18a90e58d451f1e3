// Conversions between QColor/QRgb and the palette's 16-bit colours.

#include <gtest/gtest.h>

#include "utils/image/QColorConvert.h"

TEST(QColorConvert, QtColorsEnterShiftedLeftBy8)
{
    const QColor q(255, 128, 1, 10);
    // Each 8-bit channel is shifted left by 8: 255 gives 65280, 128 gives 32768, 1 gives 256.
    // fromQColor drops the alpha and uses 65535.
    EXPECT_EQ(QColorConvert::fromQColor(q), Color16(65280, 32768, 256, 65535)); // alpha ignored
    // With alpha the same shift applies, so 10 gives 2560 and a fully opaque 255 gives 65280, not
    // 65535.
    EXPECT_EQ(QColorConvert::fromQColorWithAlpha(q), Color16(65280, 32768, 256, 2560));
    EXPECT_EQ(QColorConvert::fromQColorWithAlpha(QColor(0, 0, 0, 255)), Color16(0, 0, 0, 65280));
}

TEST(QColorConvert, ColorsLeaveAsTheirMaskedHighBytesOpaque)
{
    struct Case {
        Color16 color;
        QRgb shown;
    };
    // Each channel keeps bits 8 to 15 and the alpha is always 0xFF: 0x12AB gives 0x12, 255 gives
    // 0x00, 0x1AB00 gives 0xAB and 65536 gives 0x00.
    const Case cases[] = {
        {Color16(0, 0, 0, 0), 0xFF000000u},
        {Color16(65535, 32768, 255, 0), 0xFFFF8000u}, // alpha not used
        {Color16(0x12AB, 0xFF00, 0x0100, 65535), 0xFF12FF01u},
        {Color16(0x1AB00, 65536, 0xFFFFFFFFu, 65535), 0xFFAB00FFu}, // bits above 16 dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QColorConvert::toOpaqueQRgb(c.color), c.shown) << std::hex << c.shown;
        EXPECT_EQ(QColorConvert::toQColor(c.color).rgba(), c.shown) << std::hex << c.shown;
    }
}

TEST(QColorConvert, EveryEightBitColorRoundTrips)
{
    for (int v = 0; v < 256; ++v) {
        const QColor q(v, 255 - v, (v * 7) & 255);
        // Shifting left by 8 and then taking the high byte gives back every 8-bit value exactly.
        EXPECT_EQ(QColorConvert::toQColor(QColorConvert::fromQColor(q)), q) << v;
    }
}
