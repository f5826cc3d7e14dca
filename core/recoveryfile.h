// Verses that could not be saved where they belong, kept in a file of their own that never takes
// the place of another: "<stem>-recovered.tum", else the first free of "<stem>-recovered-2.tum",
// "<stem>-recovered-3.tum", …; with no stem "recovered.tum", "recovered-2.tum", ….
#pragma once

#include "core/verse.h"
#include "core/versefile.h"
#include "platform/base/cstring.h"

// Writes the verses (texts with "\r\n") under the first free name of the row in strFolder (a
// folder path ending in "/" or "\", Windows-1252). Each name is created only if nothing of that
// name is there, so no file is replaced, not even one made by someone else at the same moment.
// Returns the path written; empty when the folder takes no new file or the write failed, and a
// file left half written is removed again.
CString WriteRecoveryFile(const CString& strFolder, const CString& strStem, VerseArray& verses,
                          const DisplayOptions& options);
