// The string table: the tooltip texts, each numbered after the control it explains.
#include <cstddef>

#include "platform/base/resources.h"
#include "res/resource.h"

extern const StringResource g_tumoStrings[] = {
    {1, "Close and Add Verses."},
    {2, "Close Without Adding Verses."},
    {1007, "Enter New Ref and Verse."},
    {1008, "Add Ref and Verse to List."},
    {1010, "Delete Selected Verse From List."},
    {1017, "Move Selected Verse Up in List."},
    {1018, "Move Selected Verse Down in List."},
    {1019, "Move Selected Verse to Top of List."},
    {1020, "Move Selected Verse to Bottom of List."},
    {1021, "Close."},
    {1025, "Add Verses to New File."},
    {1026, "Add Grouped Verses to New File."},
    {1032, "Search Verses."},
    {IDS_SOURCE_UNKNOWN, "%s doesn't seem to be a verse file, a fortune collection, or a text or CSV file."},
    {IDS_SOURCE_NO_TEXT, "Line %d of %s has a reference but no text. Nothing has been changed."},
    {IDS_SOURCE_OPEN_QUOTE, "The quote opened on line %d of %s is never closed. Nothing has been changed."},
    {IDS_SOURCE_NO_VERSES, "%s holds no verses."},
    {IDS_SOURCE_HEADER, "The first row of %s reads \"%s\" and \"%s\". Is it a header?\n\n"
                        "Yes leaves it out; No takes it as a verse."},
    {IDS_SOURCE_FILTERS, "Verse Files (*.tum)|*.tum|Fortune Collections|*|Text and CSV Files|*.txt;*.csv;*.tsv|"
                         "All Files|*||"},
#ifdef TUMO_HAVE_SWORD
    {IDS_BIBLE_UNREADABLE, "Couldn't read the Bible %s."},
    {IDS_BIBLE_SELECT, "You must select a Bible."},
    {IDS_BIBLE_ROW, "%s (%s, %s)"},
#endif
};

extern const std::size_t g_tumoStringCount = sizeof(g_tumoStrings) / sizeof(g_tumoStrings[0]);
