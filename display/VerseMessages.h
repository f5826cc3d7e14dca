// The messages the display shows when a verse file cannot be read.
#pragma once

#include "core/versefile.h"
#include "platform/window.h"

inline constexpr char NOT_VERSE_FILE_TEXT[] = TR_NOOP("Doesn't seem to be a vlid Tumo file.");
inline constexpr char NO_VERSES_TEXT[] = TR_NOOP("This verse file holds no verses.");

// Shows the message for a failed read in a box owned by `owner`; nothing for VerseRead::Ok.
void ReportVerseRead(CWnd* owner, VerseRead result);
