/*
 * Turns the result of a read into one translated message box on the owner window, with a separate
 * text for each kind of failure.
 */
#include "display/VerseMessages.h"

#include "platform/base/translate.h"

void ReportVerseRead(CWnd* owner, VerseRead result)
{
    switch (result) {
    case VerseRead::NotVerseFile: owner->MessageBox(Tr(NOT_VERSE_FILE_TEXT)); break;
    case VerseRead::Damaged: owner->MessageBox(Tr(VERSE_FILE_DAMAGED_TEXT)); break;
    case VerseRead::OutOfMemory: owner->MessageBox(Tr("big memory problems")); break;
    case VerseRead::Ok: break;
    }
}
