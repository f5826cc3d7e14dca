// The search results: IDD_SEARCH_RESULTS.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_GROUP on a label starts a new group, which ends the arrow-key group of the controls before
// it.
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;

// LBS_NOTIFY makes the list box tell its parent about double clicks, which the "double click to
// add" label relies on. LBS_NOINTEGRALHEIGHT keeps the box at its 137 units instead of shrinking
// it to whole rows.
const ControlTemplate kSearchResultsControls[] = {
    {ControlClass::Button, "CLOSE", IDC_CLOSE, 217, 178, 34, 25, kChild | BS_OWNERDRAW | WS_TABSTOP},
    {ControlClass::ListBox, "", IDC_RESULTS_LIST, 19, 34, 119, 137,
     kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Static, "Results: (double click to add)", IDC_LIST_LABEL, 19, 21, 121, 8, kLabel},
    {ControlClass::Edit, "", IDC_VERSE_TEXT, 153, 34, 145, 117,
     kChild | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlClass::Static, "Verse:", IDC_STATIC, 153, 21, 21, 8, kLabel},
    {ControlClass::Button, "Add All", IDC_ADD_ALL, 53, 178, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

} // namespace

// The 0 after the font is the menu number: this window has no menu.
const DialogTemplate g_dlgSearchResults = {
    IDD_SEARCH_RESULTS,
    "Search Results",
    0, 0, 310, 221,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    "MS Sans Serif", 8,
    0,
    kSearchResultsControls, std::size(kSearchResultsControls),
};
