// The verse file editor: IDD_SETUP and its menu IDR_SETUP_MENU.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// The two radio buttons use this style without WS_GROUP. BS_AUTORADIOBUTTON clears the other radio
// buttons of the same group, so a WS_GROUP control placed between them would let both be checked
// at once.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// BS_OWNERDRAW leaves the painting to the program, and the text goes with the picture names: "UP"
// matches the bitmaps UPU and UPD listed in res/module.cpp. Changing such a text without renaming
// its bitmaps would break that match.
constexpr DWORD kPicture = kChild | BS_OWNERDRAW | WS_TABSTOP;
// A label starts a group of its own, which closes the group of the controls listed before it.
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;

// Template order is tab order; the group box comes last and lies over the controls in its frame.
const ControlTemplate kSetupControls[] = {
    {ControlClass::Edit, "", IDC_REFERENCE, 164, 53, 169, 14, kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Edit, "", IDC_VERSE_TEXT, 164, 90, 170, 100,
     kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Button, "ADD", IDC_ADD, 225, 199, 18, 14, kPicture},
    {ControlClass::Button, "NEW", IDC_NEW, 261, 199, 18, 14, kPicture},
    {ControlClass::Button, "Window Always On Top", IDC_ALWAYS_ON_TOP, 236, 240, 92, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {ControlClass::Button, "Show Verses in Random Order", IDC_RANDOM_ORDER, 108, 244, 113, 10, kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Button, "Show Verses in Order", IDC_IN_ORDER, 108, 260, 84, 10, kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Edit, "", IDC_MINUTES, 274, 260, 21, 14, kChild | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Button, "TOP", IDC_TOP, 132, 80, 18, 14, kPicture},
    {ControlClass::Button, "UP", IDC_UP, 132, 99, 18, 14, kPicture},
    {ControlClass::Button, "DOWN", IDC_DOWN, 132, 118, 18, 14, kPicture},
    {ControlClass::Button, "BOTTOM", IDC_BOTTOM, 132, 137, 18, 14, kPicture},
    {ControlClass::Button, "DELETE", IDC_DELETE, 59, 207, 18, 14, kPicture},
    {ControlClass::Button, "CLOSE", IDC_CLOSE, 33, 241, 32, 26, kPicture},
    {ControlClass::Static, "Current Verse Filename:", IDC_STATIC, 22, 5, 76, 8, kLabel},
    {ControlClass::Edit, "", IDC_FILENAME, 22, 17, 302, 14, kChild | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::ListBox, "", IDC_VERSE_LIST, 13, 53, 111, 147,
     kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Static, "Reference/Title:", IDC_STATIC, 164, 41, 53, 8, kLabel},
    {ControlClass::Static, "Verse/Saying:", IDC_STATIC, 164, 78, 46, 8, kLabel},
    {ControlClass::Static, "Verses in Current File:", IDC_LIST_LABEL, 13, 41, 69, 8, kLabel},
    {ControlClass::Static, "Display Every", IDC_STATIC, 224, 263, 44, 8, kLabel},
    {ControlClass::Static, "Minutes.", IDC_STATIC, 299, 263, 28, 8, kLabel},
    {ControlClass::Button, "Verse Display Options", IDC_STATIC, 101, 226, 235, 57, kChild | BS_GROUPBOX},
};

// ID_FILE_OPEN_VERSES is also in the main window's File menu, so the number alone does not tell
// which of the two windows it was chosen in. Rows with a null text and id 0 divide the commands.
const MenuItemTemplate kSetupFileItems[] = {
    {"New", ID_FILE_NEW_VERSES},
    {nullptr, 0},
    {"Open", ID_FILE_OPEN_VERSES},
    {nullptr, 0},
    {"Save", ID_FILE_SAVE_VERSES},
    {"Save As", ID_FILE_SAVE_AS_VERSES},
    {nullptr, 0},
    {"Add From File", ID_FILE_ADD_FROM_FILE},
};

// The id is 0 because choosing this entry opens the items under it and sends no command.
const MenuItemTemplate kSetupMenuBar[] = {
    {"File", 0, kSetupFileItems, std::size(kSetupFileItems)},
};

} // namespace

// The lowest control, the group box, ends at 226 + 57 = 283 of the 295 units of height, so a
// control added below it needs a taller window.
const DialogTemplate g_dlgSetup = {
    IDD_SETUP,
    "Verses File Setup",
    0, 0, 348, 295,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    "MS Sans Serif", 8,
    IDR_SETUP_MENU,
    kSetupControls, std::size(kSetupControls),
};

const MenuTemplate g_menuSetup = {IDR_SETUP_MENU, kSetupMenuBar, std::size(kSetupMenuBar)};
