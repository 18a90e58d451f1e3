#pragma once
// Writing an output file without putting the previous one at risk. An output
// that exists is replaced through a temporary file in its folder: the writer
// writes that, and only once it returned (its writes, flush and close
// checked) is the temporary file renamed over the output. A writer that fails
// (a full disk, a file-size limit) leaves the previous file byte for byte as
// it was, and no temporary file behind.
//
// A new output is written under its own name and removed again when the
// writer fails: through a temporary file, a run over a tree of new palettes
// took some 40 % longer (a rename more per file, and the writer opening the
// made file again), for no gain while there is no previous file to keep.
//
// A symbolic link is written through: the temporary file goes beside the file
// it leads to, which is replaced, and the link stays. The new file keeps the
// permissions of the one it replaces.
//
// Where no temporary file can be had, the writer gets the output itself, as
// it always did: an output that exists but is no regular file (/dev/null, a
// FIFO, a folder: the writer accepts or refuses it with its own message), or
// a folder where no file can be created but whose file may still be
// writable. Only a full disk, where writing in place would destroy the file,
// fails without touching it.
//
// So is an output that may be written but not replaced: another user's file
// in a sticky folder open to all (such as /tmp), where only its owner or the
// folder's may rename another file over it. That rename is refused (EPERM,
// EACCES) only after the temporary file was written whole: a writer that
// fails does so there and leaves the file as it was. The temporary file is
// removed and the writer writes the output itself, which keeps its owner.
//
// Messages name the output as the caller gave it, never the temporary file.
//
// The data is not forced to the disk (no fsync) before the rename: that made
// a run over a tree of small palettes some thirty times slower.

#include <sys/stat.h>

#include <functional>
#include <string>

namespace SafeWrite {

/// An output path and its status (links followed), looked up once: the
/// caller's own checks of the output and the write share them.
struct Destination {
    explicit Destination(const std::string& path);
    std::string path;
    bool exists = false; // the status was taken; `info` holds it
    int error = 0; // the errno of the lookup otherwise
    struct stat info { };
};

/// Writes `target` through `write`, which receives the path to write and
/// throws on failure; throws what the writer threw, or the palette writers'
/// "could not be built" when the file cannot be put in place.
void writeFile(
    const Destination& target, const std::function<void(const std::string& path)>& write);

} // namespace SafeWrite
