/*
 * A switch turns each read result into its own message box; a result outside these four cases
 * shows none.
 */
#include "display/VerseMessages.h"

void ReportVerseRead(CWnd* owner, VerseRead result)
{
    switch (result) {
    case VerseRead::NotVerseFile: owner->MessageBox(NOT_VERSE_FILE_TEXT); break;
    case VerseRead::Damaged: owner->MessageBox(VERSE_FILE_DAMAGED_TEXT); break;
    case VerseRead::OutOfMemory: owner->MessageBox("big memory problems"); break;
    case VerseRead::Ok: break;
    }
}
