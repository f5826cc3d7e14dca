// Resource, control and command numbers of the program's templates, menus and windows.
#pragma once

// Dialog templates
#define IDD_MAIN 102
#define IDD_SETUP 130
#define IDD_OPTIONS 132
#define IDD_VERSE_POPUP 133
#define IDD_ADD_FROM_FILE 136
#define IDD_SEARCH_RESULTS 140
#define IDD_OPEN_BIBLE 142

// Icon and menus
#define IDR_MAINFRAME 128
#define IDR_MAIN_MENU 129
#define IDR_SETUP_MENU 131
#define IDR_ADD_MENU 137

// Controls; a number means the same kind of control in every window
#define IDC_FILENAME 1000
#define IDC_REFERENCE 1001
#define IDC_VERSE_TEXT 1002
#define IDC_VERSE_LIST 1004
#define IDC_NEW 1007
#define IDC_ADD 1008
#define IDC_START_STOP 1009
#define IDC_DELETE 1010
#define IDC_RANDOM_ORDER 1011
#define IDC_IN_ORDER 1012
#define IDC_MINUTES 1013
#define IDC_STATUS 1014
#define IDC_UP 1017
#define IDC_DOWN 1018
#define IDC_TOP 1019
#define IDC_BOTTOM 1020
#define IDC_CLOSE 1021
#define IDC_ALWAYS_ON_TOP 1022
#define IDC_SOURCE_LIST 1023
#define IDC_ADD_LIST 1024
#define IDC_ADD_SELECTED 1025
#define IDC_ADD_GROUPED 1026
#define IDC_DESCRIPTION 1028
#define IDC_SEARCH_TEXT 1031
#define IDC_SEARCH 1032
#define IDC_RESULTS_LIST 1033
#define IDC_ADD_ALL 1035
#define IDC_LIST_LABEL 1036
#define IDC_ADD_LIST_LABEL 1037
#define IDC_NEXT 1038
#define IDC_PREV 1039
#define IDC_BIBLE_LIST 1040
#define IDC_BIBLE_NONE 1041

// File menu commands of the main window and the editor
#define ID_FILE_OPEN_VERSES 32772
#define ID_FILE_SETUP 32775
#define ID_FILE_SAVE_VERSES 32776
#define ID_FILE_SAVE_AS_VERSES 32777
#define ID_FILE_NEW_VERSES 32778
#define ID_FILE_ADD_FROM_FILE 32779
#define ID_FILE_HELP 32781
#define ID_FILE_OPTIONS 32783
#define ID_FILE_OPEN_BIBLE 32782

// Strings of the string table that are messages, not tooltips
#define IDS_SOURCE_UNKNOWN 2001
#define IDS_SOURCE_NO_TEXT 2002
#define IDS_SOURCE_OPEN_QUOTE 2003
#define IDS_SOURCE_NO_VERSES 2004
#define IDS_SOURCE_HEADER 2005
#define IDS_SOURCE_FILTERS 2006
#define IDS_BIBLE_UNREADABLE 2010
#define IDS_BIBLE_SELECT 2011
#define IDS_BIBLE_ROW 2012

// Tray menu commands
#define ID_TRAY_SHOW 100
#define ID_TRAY_SETUP 101
#define ID_TRAY_QUIT 102
#define ID_TRAY_SHOW_VERSE_NOW 5000
#define ID_TRAY_PAUSE_HOUR 5001
#define ID_TRAY_PAUSE_TOMORROW 5002
#define ID_TRAY_HOLD_BUSY 5003
#define ID_TRAY_HOLD_AWAY 5004
#define ID_TRAY_START_AT_LOGIN 5005
#define ID_TRAY_OPTIONS 5006
// The default action of a verse shown as a notification.
#define IDS_NOTICE_OPEN 5100

// The main window's display timer and its notification-area icon
#define DISPLAY_TIMER_ID 1
#define HOLD_TIMER_ID 2
// A due verse waiting for the user looks again with this timer; a pause looks for its end
#define PAUSE_TIMER_ID 3
#define TRAY_ICON_ID 1

// The Options window: a row per day (check box, From, To), Monday first
#define IDC_DAY_FIRST 1100      // + day
#define IDC_FROM_FIRST 1110     // + day
#define IDC_TO_FIRST 1120       // + day
#define IDC_FROM_LABEL_FIRST 1130
#define IDC_TO_LABEL_FIRST 1140
#define IDC_SCREEN_LABEL 1150
#define IDC_SCREEN 1151
#define IDC_SHOW_WINDOW 1152
#define IDC_SHOW_NOTIFICATION 1153
#define IDC_HOLD_BUSY 1154
#define IDC_HOLD_AWAY 1155
#define IDC_AWAY_MINUTES 1156
#define IDC_MINUTES_LABEL 1157
#define IDC_DESKTOP_LABEL 1158
#define IDC_DESKTOP_FACTS 1159

// Strings the program's code shows
#define IDS_TRAY_OPTIONS 2100
#define IDS_NEXT_VERSE_AT 2101
#define IDS_NEXT_VERSE_TOMORROW 2102
#define IDS_NEXT_VERSE_ON_DAY 2103
#define IDS_NO_ACTIVE_HOURS 2104
#define IDS_MONDAY 2110  // ... IDS_MONDAY + 6: Sunday
#define IDS_BAD_FROM 2120
#define IDS_BAD_TO 2121
#define IDS_END_NOT_AFTER_START 2122
#define IDS_BAD_AWAY_MINUTES 2123
#define IDS_OPTIONS_NOT_SAVED 2124
#define IDS_SCREEN_PRIMARY 2130
#define IDS_SCREEN_POINTER 2131
#define IDS_SCREEN_MONITOR 2132
#define IDS_SCREEN_ABSENT 2133
#define IDS_FACT_FULL_SCREEN_SEEN 2140
#define IDS_FACT_FULL_SCREEN_UNSEEN 2141
#define IDS_FACT_DO_NOT_DISTURB_SEEN 2142
#define IDS_FACT_DO_NOT_DISTURB_UNSEEN 2143
#define IDS_FACT_LOCKED_SEEN 2144
#define IDS_FACT_LOCKED_UNSEEN 2145
#define IDS_FACT_IDLE_SEEN 2146
#define IDS_FACT_IDLE_UNSEEN 2147
#define IDS_FACT_NOTIFICATIONS_SEEN 2148
#define IDS_FACT_NOTIFICATIONS_UNSEEN 2149
#define IDS_FACT_TRAY_SEEN 2150
#define IDS_FACT_TRAY_UNSEEN 2151
#define IDS_FACT_NOTIFICATIONS_RUNNING 2152
#define IDS_FACT_NOTIFICATIONS_ACTIONS 2153
#define IDS_FACT_NOTIFICATIONS_NO_ACTIONS 2154
#define IDS_FACT_GNOME_NO_TRAY 2155
