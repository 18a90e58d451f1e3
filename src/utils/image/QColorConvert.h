#pragma once
// Conversions between Qt's colours and the palette's 16-bit RGBAColor, in one
// place for every widget and dialog. An 8-bit value v enters as v << 8 (so 255
// becomes 65280) and leaves as the channel's high byte cut to 8 bits
// (ChannelUtil::highByteMasked), which is what the palette widgets show.

#include <QColor>
#include <QRgb>

#include "utils/color/RGBAColor.h"
#include "utils/common/ChannelUtil.h"

namespace QColorConvert {

// A colour chosen in a colour dialog or taken from a widget: opaque, whatever
// the QColor's alpha.
inline RGBAColor<unsigned int> fromQColor(const QColor& c)
{
    return RGBAColor<unsigned int>(
        unsigned(c.red()) << 8, unsigned(c.green()) << 8, unsigned(c.blue()) << 8, 65535u);
}

// A colour that carries its own alpha (pasted or dropped colours).
inline RGBAColor<unsigned int> fromQColorWithAlpha(const QColor& c)
{
    return RGBAColor<unsigned int>(unsigned(c.red()) << 8, unsigned(c.green()) << 8,
        unsigned(c.blue()) << 8, unsigned(c.alpha()) << 8);
}

// The colour as shown: opaque, alpha not used.
inline QRgb toOpaqueQRgb(const RGBAColor<unsigned int>& c)
{
    using ChannelUtil::highByteMasked;
    return 0xFF000000u | (highByteMasked(c.r) << 16) | (highByteMasked(c.g) << 8)
        | highByteMasked(c.b);
}

inline QColor toQColor(const RGBAColor<unsigned int>& c)
{
    using ChannelUtil::highByteMasked;
    return QColor(
        int(highByteMasked(c.r)), int(highByteMasked(c.g)), int(highByteMasked(c.b)), 255);
}

} // namespace QColorConvert
