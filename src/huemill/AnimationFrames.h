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

/// The index that `index` shows in frame `frame` (0 and up) of an
/// index-cycling GIF. Indexes outside s..e stay, and so does every index
/// when s >= e. Inside: v = index + frame, less e - s as long as v lies
/// beyond e, so each index moves on by one per frame and comes back after
/// e - s frames; frame 0 shows the image as it is.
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
