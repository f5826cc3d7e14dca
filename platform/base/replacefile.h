// Replacing a file's whole content, so that a failed write leaves the old file as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

enum class FileReplace {
    Replaced,
    CannotOpen,  // nothing was written: no writable file there, or no new file can be made there
    Failed,      // a write failed; the old file (if any) is as it was
};

// Writes the whole new content to the stream; false when a write failed. It may be called a
// second time, when the file has to be written where it stands after all.
using FileContentWriter = std::function<bool(std::FILE*)>;

// Replaces the file at `path` (as the file system takes it) with what `write` puts out.
//
// Symbolic links are followed to the file they end at, a chain of them included; a link whose
// file is gone gets that file made, and stays a link. An existing file must be a writable plain
// file. The new content goes to a temporary file beside it (a short name of Tumo's own) that is
// flushed, synced and renamed over the old one, keeping its permissions, owner and group; a new
// file takes the umask. A temporary file that a killed save of the same file left is removed.
//
// Where a rename would not keep the file what it was (it has other hard links, its owner or
// group cannot be given to a new file) or cannot be done (the folder takes no new file, the
// rename fails), the file is rewritten where it stands: room for the new content is claimed
// first, what was written is read back, and on failure the old bytes are put back.
FileReplace ReplaceFileContents(const std::string& path, const FileContentWriter& write);
