// The string table: the tooltip texts, each numbered after the control it explains, and the
// texts the program's code shows (from 2000).
#include <cstddef>

#include "platform/base/resources.h"
#include "res/resource.h"

// Maps numbers to texts, for lookup through g_tumoResources. Tooltip rows carry the plain number
// of their control, so 1 and 2 are IDOK and IDCANCEL and 1007 is IDC_NEW; renumbering in
// res/resource.h means changing them here too. Weekdays take IDS_MONDAY plus 0 to 6, the same day
// order as the Options window. Placeholders must keep their kind and order: IDS_SOURCE_NO_TEXT
// takes a line number before a name, and IDS_NEXT_VERSE_ON_DAY a day before a time.
// IDS_SOURCE_FILTERS alternates label and pattern between bars and ends with two.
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
    {IDS_TRAY_OPTIONS, "Options..."},
    {IDS_NEXT_VERSE_AT, "Next verse at %s"},
    {IDS_NEXT_VERSE_TOMORROW, "Next verse tomorrow at %s"},
    {IDS_NEXT_VERSE_ON_DAY, "Next verse %s at %s"},
    {IDS_NO_ACTIVE_HOURS, "Waiting: no day is on in the active hours"},
    {IDS_MONDAY, "Monday"},
    {IDS_MONDAY + 1, "Tuesday"},
    {IDS_MONDAY + 2, "Wednesday"},
    {IDS_MONDAY + 3, "Thursday"},
    {IDS_MONDAY + 4, "Friday"},
    {IDS_MONDAY + 5, "Saturday"},
    {IDS_MONDAY + 6, "Sunday"},
    {IDS_BAD_FROM, "The \"From\" time of %s is not a time from 00:00 to 23:59, such as 08:00."},
    {IDS_BAD_TO, "The \"To\" time of %s is not a time from 00:01 to 24:00, such as 18:00."},
    {IDS_END_NOT_AFTER_START, "On %s, the \"To\" time must come after the \"From\" time."},
    {IDS_BAD_AWAY_MINUTES, "\"Hold while away after\" takes a number of minutes from 1 to 240."},
    {IDS_OPTIONS_NOT_SAVED, "Couldn't save the options to %s"},
    {IDS_SCREEN_PRIMARY, "The primary screen"},
    {IDS_SCREEN_POINTER, "The screen with the mouse pointer"},
    {IDS_SCREEN_MONITOR, "%s (%dx%d)"},
    {IDS_SCREEN_ABSENT, "%s (not connected)"},
    {IDS_FACT_FULL_SCREEN_SEEN, "Full screen: seen (%s)"},
    {IDS_FACT_FULL_SCREEN_UNSEEN, "Full screen: not visible on this desktop"},
    {IDS_FACT_DO_NOT_DISTURB_SEEN, "Do not disturb: seen (%s)"},
    {IDS_FACT_DO_NOT_DISTURB_UNSEEN, "Do not disturb: not visible on this desktop"},
    {IDS_FACT_LOCKED_SEEN, "Locked screen: seen (%s)"},
    {IDS_FACT_LOCKED_UNSEEN, "Locked screen: not visible on this desktop"},
    {IDS_FACT_IDLE_SEEN, "Idle time: seen (%s)"},
    {IDS_FACT_IDLE_UNSEEN, "Idle time: not visible on this desktop"},
    {IDS_FACT_NOTIFICATIONS_SEEN, "Notifications: %s"},
    {IDS_FACT_NOTIFICATIONS_UNSEEN, "Notifications: none running; verses come as a window"},
    {IDS_FACT_TRAY_SEEN, "Tray: %s"},
    {IDS_FACT_TRAY_UNSEEN, "No tray: install gnome-shell-extension-appindicator"},
    {IDS_FACT_NOTIFICATIONS_RUNNING, "Notifications: a server runs"},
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

// The count is worked out here because res/module.cpp declares the array without a bound and can't
// measure it. Dividing the whole size by one entry's size follows the table as rows come and go,
// including the three Bible rows under TUMO_HAVE_SWORD. Both definitions need the word extern: a
// const at namespace scope is otherwise private to its file, and the link would fail. Being a
// compile-time constant, the count is set before any start-up code reads it.
extern const std::size_t g_tumoStringCount = sizeof(g_tumoStrings) / sizeof(g_tumoStrings[0]);
