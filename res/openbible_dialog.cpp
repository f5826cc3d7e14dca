// The choice of an installed Bible: IDD_OPEN_BIBLE.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// Lays out the window for choosing a Bible. The list and the IDC_BIBLE_NONE text fill the same
// rectangle, 246 by 110 at 7, 19. The text lacks WS_VISIBLE, so the window opens with the list
// showing, and code that shows one must hide the other.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// IDC_BIBLE_NONE stands where the list is when no Bible is installed.
const ControlTemplate kOpenBibleControls[] = {
    {ControlClass::Static, "Bibles installed for the SWORD library:", IDC_STATIC, 7, 7, 220, 8, kChild | SS_LEFT},
    {ControlClass::ListBox, "", IDC_BIBLE_LIST, 7, 19, 246, 110,
     kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Static,
     "No Bible is installed. The Debian packages sword-text-kjv (King James Version), sword-text-web "
     "(World English Bible) and sword-text-sparv (Reina Valera) bring some: sudo apt install "
     "sword-text-kjv. BibleTime installs more, in hundreds of languages, from its Bookshelf Manager; "
     "on the command line installmgr does: installmgr -init, installmgr -sc, installmgr -r CrossWire, "
     "then installmgr -ri CrossWire NAME.",
     IDC_BIBLE_NONE, 7, 19, 246, 110, WS_CHILD | SS_LEFT},
    {ControlClass::Button, "OK", IDOK, 146, 136, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, "Cancel", IDCANCEL, 203, 136, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

} // namespace

// The menu number 0 means no menu. The size leaves a margin of 7 past the Cancel button: 203 + 50
// + 7 = 260 across and 136 + 14 + 7 = 157 down.
const DialogTemplate g_dlgOpenBible = {
    IDD_OPEN_BIBLE,
    "Open Bible",
    0, 0, 260, 157,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    "MS Sans Serif", 8,
    0,
    kOpenBibleControls, std::size(kOpenBibleControls),
};
