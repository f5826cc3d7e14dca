// The Add From File window: IDD_ADD_FROM_FILE and its menu IDR_ADD_MENU.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// Describes one window and its menu as constant tables that nothing here runs. Style constants
// feed the control rows, the rows feed the dialog template, and that template names its menu by
// number. The menu is a separate object carrying the same number, and res/module.cpp lists both
// for lookup. The tables stay private to this file; the dialog and the menu are what it shares.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// BS_OWNERDRAW leaves all painting to the program. The captions DELETE, SEARCH, CLOSE and CANCEL
// match bitmap names in res/module.cpp less their last letter, as DELETE does DELETEU and DELETED.
constexpr DWORD kPicture = kChild | BS_OWNERDRAW | WS_TABSTOP;
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kLine = kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_NOTIFY makes the list report double clicks, which the label over the source list promises.
// LBS_NOINTEGRALHEIGHT keeps the full height of 149 instead of shrinking it to whole rows.
constexpr DWORD kVerseList =
    kChild | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Template order is tab order. The to-add list is on the left, the source list on the right,
// and "<" and "<<" between them point from the source to the to-add list.
const ControlTemplate kAddFromFileControls[] = {
    {ControlClass::Edit, "", IDC_DESCRIPTION, 20, 23, 250, 14, kLine},
    {ControlClass::Button, "<", IDC_ADD_SELECTED, 141, 93, 15, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, "<<", IDC_ADD_GROUPED, 141, 114, 15, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, "DELETE", IDC_DELETE, 141, 162, 15, 14, kPicture},
    {ControlClass::ListBox, "", IDC_SOURCE_LIST, 170, 58, 111, 149, kVerseList},
    {ControlClass::ListBox, "", IDC_ADD_LIST, 18, 58, 111, 149, kVerseList},
    {ControlClass::Static, "Verses: (double click to view)", IDC_LIST_LABEL, 168, 44, 126, 8, kLabel},
    {ControlClass::Static, "Verses to Add to New File:", IDC_ADD_LIST_LABEL, 18, 44, 132, 8, kLabel},
    {ControlClass::Static, "Description: (only for grouped verses)", IDC_STATIC, 20, 10, 118, 8, kLabel},
    {ControlClass::Edit, "", IDC_SEARCH_TEXT, 178, 214, 94, 14, kLine},
    {ControlClass::Button, "SEARCH", IDC_SEARCH, 204, 233, 42, 14, kPicture},
    {ControlClass::Button, "CLOSE", IDOK, 31, 225, 32, 26, kPicture},
    {ControlClass::Button, "CANCEL", IDCANCEL, 76, 225, 32, 26, kPicture},
};

// TUMO_HAVE_SWORD also guards the Open Bible window in res/module.cpp and its strings, so command,
// window and texts come and go together.
const MenuItemTemplate kAddFileItems[] = {
    {"Open", ID_FILE_OPEN_VERSES},
#ifdef TUMO_HAVE_SWORD
    {"Open Bible...", ID_FILE_OPEN_BIBLE},
#endif
};

const MenuItemTemplate kAddMenuBar[] = {
    {"File", 0, kAddFileItems, std::size(kAddFileItems)},
};

} // namespace

const DialogTemplate g_dlgAddFromFile = {
    IDD_ADD_FROM_FILE,
    "Add From File",
    0, 0, 299, 261,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    "MS Sans Serif", 8,
    IDR_ADD_MENU,
    kAddFromFileControls, std::size(kAddFromFileControls),
};

const MenuTemplate g_menuAdd = {IDR_ADD_MENU, kAddMenuBar, std::size(kAddMenuBar)};
