// Verses that could not be saved where they belong, kept in a file of their own that never takes
// the place of another: "<stem>-recovered.tum", else the first free of "<stem>-recovered-2.tum",
// "<stem>-recovered-3.tum", …, beside the file they were edited from; in the working directory
// when that folder takes no new file, or for a file with no name yet, whose row is
// "recovered.tum", "recovered-2.tum", ….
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
