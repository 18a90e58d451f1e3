#pragma once
// The colour dialog of the tint, gradient tint and pattern dialogs: it opens
// on a colour, previews every colour the user points at, and on Cancel puts
// the colour it started from back.

#include "utils/color/RGBAColor.h"
#include "utils/qt/widgets/Prompts.h"

#include <QColor>
#include <QString>

#include <functional>

/// Runs the colour dialog on *colour; preview receives every current colour
/// while it is open. Accepted: *colour becomes the chosen colour and the
/// result is true. Cancelled: *colour is what it was before, and the result is
/// false.
inline bool chooseColorLive(
    QWidget* parent, QColor* color, const std::function<void(const QColor&)>& preview)
{
    const QColor kept = *color;
    const QColor chosen = Prompts::current().getColor(parent, kept, QString(), preview);
    if (chosen.isValid()) {
        *color = chosen;
        return true;
    }
    *color = kept;
    return false;
}

/// A colour chosen in a dialog as a palette colour: each 8-bit channel
/// shifted left by 8, opaque. An invalid colour reads as black.
inline RGBAColor<unsigned int> paletteColor(const QColor& color)
{
    return RGBAColor<unsigned int>(unsigned(color.red()) << 8, unsigned(color.green()) << 8,
        unsigned(color.blue()) << 8, 65535);
}
