// The main window: IDD_MAIN and its menu IDR_MAIN_MENU.
#include "res/resource.h"
#include "res/templates.h"

#include <iterator>

#include "platform/base/wincodes.h"

namespace {

// Lays out the small main window and its File menu as constant data. The control rows and menu
// items are gathered into a dialog and a menu template, joined by IDR_MAIN_MENU. Buttons use IDOK
// and IDCANCEL, the numbers a standard dialog also sends for Enter and Escape, so Hide and Quit
// answer to those keys too.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Rows run in tab order, so Tab goes from Hide to Quit and then Start, though Start stands between
// them. Only the icon row fills the last field.
const ControlTemplate kMainControls[] = {
    {ControlClass::Button, "Hide", IDOK, 52, 64, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, "Quit", IDCANCEL, 182, 64, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {ControlClass::Static, "Current Verse Filename:", IDC_STATIC, 16, 7, 76, 8, kChild | SS_LEFT | WS_GROUP},
    {ControlClass::Button, "Start", IDC_START_STOP, 117, 64, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {ControlClass::Edit, "", IDC_FILENAME, 16, 19, 251, 14,
     kChild | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Static, "", IDC_STATUS, 17, 43, 249, 10, kChild | SS_CENTER | WS_GROUP},
    {ControlClass::Static, "", IDC_STATIC, 16, 59, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
};

// The null rows are separators and count in std::size, giving six entries.
const MenuItemTemplate kFileItems[] = {
    {"Open", ID_FILE_OPEN_VERSES},
    {nullptr, 0},
    {"Setup", ID_FILE_SETUP},
    {"Options...", ID_FILE_OPTIONS},
    {nullptr, 0},
    {"Help", ID_FILE_HELP},
};

const MenuItemTemplate kMainMenuBar[] = {
    {"&File", 0, kFileItems, std::size(kFileItems)},
};

} // namespace

const DialogTemplate g_dlgMain = {
    IDD_MAIN,
    "Tumo (Version 1.0)",
    0, 0, 283, 87,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    WS_EX_APPWINDOW,
    "MS Sans Serif", 8,
    IDR_MAIN_MENU,
    kMainControls, std::size(kMainControls),
};

const MenuTemplate g_menuMain = {IDR_MAIN_MENU, kMainMenuBar, std::size(kMainMenuBar)};
