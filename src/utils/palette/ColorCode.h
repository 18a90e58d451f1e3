#pragma once
// The colour code of the rendered exports: six lower-case hex digits rrggbb
// from the high bytes of the 16-bit channels; alpha is never written.

#include <string>

#include "utils/color/RGBAColor.h"
#include "utils/common/HexUtil.h"
#include "utils/palette/PaletteFile.h"

namespace ColorCode {

inline std::string of(const RGBAColor<unsigned int>& c)
{
    std::string code;
    for (unsigned int channel : {c.r, c.g, c.b}) {
        const unsigned int byte = PaletteFile::highByte(channel);
        code += HexUtil::nibbleToChar(byte >> 4);
        code += HexUtil::nibbleToChar(byte & 0xFu);
    }
    return code;
}

} // namespace ColorCode
