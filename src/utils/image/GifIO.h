#pragma once
// GIF images through giflib, so that an 8-bit indexed image keeps its palette
// exactly, and colour-cycling animations written frame by frame. Failures are
// reported by a null or false result; callers word the message.

#include <QImage>
#include <QString>

#include <gif_lib.h>

#include "utils/palette/Palette.h"

// The first image of a GIF file as a Format_Indexed8 QImage of the logical
// screen's size (the caller owns it), or null. The image is placed at its
// offset over a background of index 0 and clipped to the screen; its colour
// table is the image's local colour map, else the global one, else a
// 256-entry grey ramp.
QImage* readGIF(const QString& fileName);

// Writes a single-image GIF with the palette as global colour map. The
// palette must have 2, 4, ..., 256 entries and the image must be
// Format_Indexed8, at most 65535 pixels each way; otherwise nothing is
// written (an existing file stays as it is) and the result is false.
bool writeGIF(const QImage& image, const Palette<unsigned int>& palette, const QString& fileName);

// Opens an endlessly looping animation: screen descriptor, global colour map
// and loop block. frameCount is not needed. Null on failure.
GifFileType* gifOpenAnimation(const Palette<unsigned int>& palette, int frameCount, int width,
    int height, const QString& fileName);
// Appends a Format_Indexed8 frame at (0, 0), no larger than the screen,
// shown for `delay` hundredths of a second (held to 0..65535).
bool gifAddFrame(GifFileType* gif, const QImage& frame, int delay);
// Closes the file; true when giflib closed it without error.
bool gifClose(GifFileType* gif);

// Appends at most 256 colours that giflib's colour reduction picks for a
// 32-bit image (red, green, blue shifted left by 8, alpha 65535).
bool paletteFromImageQuantized(const QImage& image, Palette<unsigned int>& palette);
