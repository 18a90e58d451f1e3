#pragma once
// Saving a file without putting the previous one at risk: the writer writes a
// temporary file in the target's folder (with the target's suffix, since some
// writers look at it); only after the writer returned and the data reached
// the disk is it renamed over the target. A writer that fails leaves the
// previous file as it was and no temporary file behind.
//
// A symbolic link is written through: the temporary file goes beside the file
// it points to, which is replaced, and the link stays. The new file keeps the
// permissions of the one it replaces. A target that exists but is not a
// regular file (a folder, a device, a pipe) is refused.
//
// Messages name the target as the caller gave it, never the temporary file:
// a DescribedException of the writer that names the temporary path is thrown
// again with the target's name in its place.

#include <QImage>
#include <QString>

#include <functional>
#include <string>

#include "utils/common/Exceptions.h"

namespace SafeSave {

/// Failures of the routine itself, with the text "The destination
/// file\n'<target>'\ncould not be built." and the caption given.
class Error : public DescribedException {
public:
    /// BeforeWrite: refused, or no temporary file could be made (nothing was
    /// written). Commit: the written data could not be flushed or renamed.
    enum Stage { BeforeWrite, Commit };
    Error(Stage stage, const std::string& caption, const std::string& target);
    Stage stage() const { return stage_; }

private:
    Stage stage_;
};

/// Writes `target` through `write`, which receives the temporary file's path
/// and throws on failure. Throws Error, or what the writer threw.
void writeFile(const QString& target, const std::function<void(const QString& tempPath)>& write,
    const std::string& caption);

/// A writer for writeFile: writes `image` to `path` in the Qt image format
/// that the file's suffix names. Every step is checked, the writes, the
/// flush, the sync to the disk and the close: a disk that fills up often
/// shows only at the flush or the close, which QImage::save does not look
/// at. False on any failure; the image handler itself is never told of a
/// failed write, so it prints nothing.
bool writeImage(const QImage& image, const QString& path);

} // namespace SafeSave
