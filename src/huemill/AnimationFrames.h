#pragma once
// The frames of a colour-cycling animation as pure functions of the image,
// the cycled palette range s..e (both included) and the frame number, so the
// export loops only hand them on.
//
// An animated GIF keeps the image's palette and moves the indexes: in frame
// i, an index w in s..e becomes the index i places further along s..e,
// wrapping round at e. Movies keep the pixels and rotate the palette: in
// frame i, the entries s..e are rotated down by i + 1 places.

#include <QImage>

#include "utils/palette/Palette.h"

namespace AnimationFrames {

/// The index that `index` shows in frame `frame` of an index-cycling GIF.
/// Indexes outside s..e stay. Inside: v = (index + frame) mod 256, and where
/// v lies beyond e, (v + s - e) mod 256; where the modulo wrapped v round to
/// below s (s = 250, e = 255, index 255, frame 1 gives 0), the unwrapped
/// index + frame + s - e instead, which stays inside s..e.
int cycledIndex(int index, int s, int e, int frame);

/// Writes into `target` (Format_Indexed8, the size of `source`) the indexes
/// of `source` as frame `frame` shows them. Only the first width bytes of
/// each row are written.
void writeIndexFrame(const QImage& source, int s, int e, int frame, QImage& target);

/// The palette of movie frame `frame`: entries s..e rotated down by
/// frame + 1 places (entry k shows old entry s + (k - s + frame + 1) mod
/// (e - s + 1)), the others unchanged. A range that is empty or reaches
/// beyond the palette leaves it unchanged.
Palette<unsigned int> rotatedPalette(const Palette<unsigned int>& palette, int s, int e, int frame);

} // namespace AnimationFrames
