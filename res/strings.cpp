// The string table: the tooltip texts, each numbered after the control it explains, and the
// label of a verse notification's default action.
#include <cstddef>

#include "platform/base/resources.h"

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
    {5100, "Open in a Window"},
};

extern const std::size_t g_tumoStringCount = sizeof(g_tumoStrings) / sizeof(g_tumoStrings[0]);
