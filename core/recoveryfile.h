// Verses that could not be saved where they belong, kept in a file of their own that never takes
// the place of another: "<stem>-recovered.tum", else the first free of "<stem>-recovered-2.tum",
// "<stem>-recovered-3.tum", …, beside the file they were edited from; in the working directory
// (the settings folder) when that folder takes no new file, or for a file with no name yet, whose
// row is "recovered.tum", "recovered-2.tum", …; and last in $XDG_STATE_HOME/tumo (by default
// ~/.local/state/tumo). A stem too long for the folder's names is cut, at a character's start,
// so that the whole name fits.
#pragma once

#include "core/verse.h"
#include "core/versefile.h"
#include "platform/base/cstring.h"

// Writes the verses (texts with "\r\n") edited from strEdited (empty for a file with no name
// yet) under the first free name, as WriteVerseFile writes them for `readIn`. Each name is
// created only if nothing of that name is there, so no file is replaced, not even one made by
// someone else at the same moment. Returns the path written; empty when no folder took a new
// file or the write failed, and a file left half written is removed again.
CString WriteRecoveryFile(const CString& strEdited, VerseArray& verses, const DisplayOptions& options,
                          VerseEncoding readIn = VerseEncoding::Windows1252);

// Whether the plain file at strPath holds exactly what WriteVerseFile would write for these
// verses, options and encoding, so that nothing would be lost without a recovery file. Compares
// as it writes, keeping no copy; false for a file that cannot be read or is no plain file.
bool VerseFileHolds(const CString& strPath, VerseArray& verses, const DisplayOptions& options,
                    VerseEncoding readIn);
