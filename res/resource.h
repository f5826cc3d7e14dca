// Resource, control and command numbers of the program's templates, menus and windows.
#pragma once

// Dialog templates
#define IDD_MAIN 102
#define IDD_SETUP 130
#define IDD_OPTIONS 132  // "Tumo Options": kept in the resources, never shown
#define IDD_VERSE_POPUP 133
#define IDD_ADD_FROM_FILE 136
#define IDD_SEARCH_RESULTS 140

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

// File menu commands of the main window and the editor
#define ID_FILE_OPEN_VERSES 32772
#define ID_FILE_SETUP 32775
#define ID_FILE_SAVE_VERSES 32776
#define ID_FILE_SAVE_AS_VERSES 32777
#define ID_FILE_NEW_VERSES 32778
#define ID_FILE_ADD_FROM_FILE 32779
#define ID_FILE_HELP 32781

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

// The main window's display timer and its notification-area icon
#define DISPLAY_TIMER_ID 1
// A due verse waiting for the user looks again with this timer; a pause looks for its end
#define PAUSE_TIMER_ID 3
#define TRAY_ICON_ID 1
