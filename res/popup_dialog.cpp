// The verse pop-up: IDD_VERSE_POPUP.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// WS_CHILD puts a control inside its dialog, and without WS_VISIBLE it would start hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The buttons stand left to right as "<" (x 93 to 105), CLOSE (120 to 141) and ">" (154 to 166),
// though the rows list them in another order. CLOSE is owner-drawn, and its text matches the
// bitmap names CLOSEU and CLOSED in res/module.cpp.
const ControlTemplate kPopupControls[] = {
    {ControlClass::Button, "CLOSE", IDC_CLOSE, 120, 135, 21, 20, kChild | BS_OWNERDRAW | WS_TABSTOP},
    {ControlClass::Edit, "", IDC_VERSE_TEXT, 8, 33, 243, 92,
     kChild | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_BORDER},
    {ControlClass::Edit, "", IDC_REFERENCE, 8, 10, 243, 14, kChild | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER},
    {ControlClass::Button, ">", IDC_NEXT, 154, 139, 12, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, "<", IDC_PREV, 93, 139, 12, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

} // namespace

// No system menu, so no close box; DoModal shows it.
const DialogTemplate g_dlgVersePopup = {
    IDD_VERSE_POPUP,
    "Tumo",
    0, 0, 259, 164,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
    0,
    "System", 10,
    0,
    kPopupControls, std::size(kPopupControls),
};
