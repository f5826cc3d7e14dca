// The Options window: IDD_OPTIONS. A row per day (check box, "From", "To"), where verses show,
// the holds, and what this desktop lets Tumo see.
#include <iterator>

#include "platform/base/wincodes.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// Lays out the Options window from a macro that stamps out seven day rows, followed by single rows
// for the other settings. Control numbers are computed from the day, so code can reach a row's
// fields by adding 0 to 6 to a base number.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kField = kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kLabel = kChild | SS_LEFT;

// Day 2, Wednesday, gets check box 1102 at y 10 + 32 = 42 and fields 1112 and 1122 at y 41. The
// bases lie 10 apart, so seven days never run into the next range. Each row ends in its own comma,
// which is why the uses below have none.
#define TUMO_DAY_ROW(day, name)                                                                        \
    {ControlClass::Button, name, IDC_DAY_FIRST + (day), 10, 10 + 16 * (day), 62, 10, kCheck | WS_GROUP}, \
    {ControlClass::Static, "From", IDC_FROM_LABEL_FIRST + (day), 78, 11 + 16 * (day), 20, 8, kLabel},  \
    {ControlClass::Edit, "", IDC_FROM_FIRST + (day), 100, 9 + 16 * (day), 30, 12, kField},            \
    {ControlClass::Static, "To", IDC_TO_LABEL_FIRST + (day), 140, 11 + 16 * (day), 12, 8, kLabel},     \
    {ControlClass::Edit, "", IDC_TO_FIRST + (day), 154, 9 + 16 * (day), 30, 12, kField},

// WS_GROUP on the first radio button and again on "Hold while busy" bounds the pair, so choosing
// one clears the other. The combo box height of 80 includes its dropped list. ES_NUMBER keeps out
// typed letters but sets no range.
const ControlTemplate kOptionsControls[] = {
    TUMO_DAY_ROW(0, "Monday")
    TUMO_DAY_ROW(1, "Tuesday")
    TUMO_DAY_ROW(2, "Wednesday")
    TUMO_DAY_ROW(3, "Thursday")
    TUMO_DAY_ROW(4, "Friday")
    TUMO_DAY_ROW(5, "Saturday")
    TUMO_DAY_ROW(6, "Sunday")
    {ControlClass::Static, "Show the pop-up on:", IDC_SCREEN_LABEL, 10, 128, 76, 8, kLabel | WS_GROUP},
    {ControlClass::ComboBox, "", IDC_SCREEN, 88, 126, 200, 80, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {ControlClass::Button, "Show verses in a window", IDC_SHOW_WINDOW, 10, 146, 130, 10,
     kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {ControlClass::Button, "Show verses as notifications", IDC_SHOW_NOTIFICATION, 146, 146, 140, 10,
     kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Button, "Hold while busy", IDC_HOLD_BUSY, 10, 164, 130, 10, kCheck | WS_GROUP},
    {ControlClass::Button, "Hold while away after", IDC_HOLD_AWAY, 10, 180, 88, 10, kCheck},
    {ControlClass::Edit, "", IDC_AWAY_MINUTES, 100, 179, 24, 12, kField | ES_NUMBER},
    {ControlClass::Static, "minutes", IDC_MINUTES_LABEL, 128, 181, 40, 8, kLabel},
    {ControlClass::Static, "This desktop:", IDC_DESKTOP_LABEL, 10, 200, 80, 8, kLabel | WS_GROUP},
    {ControlClass::Static, "", IDC_DESKTOP_FACTS, 18, 211, 270, 52, kLabel},
    {ControlClass::Button, "OK", IDOK, 180, 268, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {ControlClass::Button, "Cancel", IDCANCEL, 238, 268, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

#undef TUMO_DAY_ROW

} // namespace

const DialogTemplate g_dlgOptions = {
    IDD_OPTIONS,
    "Tumo Options",
    0, 0, 298, 290,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    "MS Sans Serif", 8,
    0,
    kOptionsControls, std::size(kOptionsControls),
};
