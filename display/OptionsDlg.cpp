/*
 * Fills a dialog from an INI file and from what the platform services report, and writes the
 * entries back on OK. OnInitDialog runs LoadSettings before FillScreens, since the screen value
 * read decides which list entry is chosen, and UpdateData(FALSE) then copies the members into the
 * controls. OnOK goes the other way: it copies the controls into the members, checks them, and
 * writes only when the checks have passed. The combo box and m_screens are kept index for index,
 * so the index exchanged with the control finds the value to store.
 */
#include "display/OptionsDlg.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/profile.h"
#include "platform/services.h"

namespace {

const char kSettingsSection[] = "Settings";
const char kScreenKey[] = "Screen";
const char kShowAsKey[] = "ShowAs";
const char kHoldBusyKey[] = "HoldWhileBusy";
const char kHoldAwayKey[] = "HoldWhileAway";
const char kAwayMinutesKey[] = "AwayMinutes";
const char kPrimary[] = "primary";
const char kPointer[] = "pointer";
const char kWindow[] = "window";
const char kNotification[] = "notification";

constexpr int kDefaultAwayMinutes = 5;
constexpr int kMaxAwayMinutes = 240;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A whole number of minutes from 1 to 240, or 0.
int ParseMinutes(const char* text)
{
    while (*text == ' ')
        ++text;
    int minutes = 0, digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        minutes = minutes * 10 + (*text - '0');
        // Tested after each digit, so a long run of digits cannot overflow: minutes is at most 240
        // before a step and 2409 after it. "240" passes, while "241" gives 0 at its third digit.
        if (minutes > kMaxAwayMinutes)
            return 0;
    }
    while (*text == ' ')
        ++text;
    // Anything but spaces after the digits gives 0: " 15 " is 15, but "15 min", "-5", "0" and an
    // empty text are all 0.
    return digits > 0 && *text == '\0' && minutes >= 1 ? minutes : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_DAY_FIRST + 0, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 1, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 2, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 3, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 4, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 5, OnDayClicked)
    ON_BN_CLICKED(IDC_DAY_FIRST + 6, OnDayClicked)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* pParent)
    : CDialog(COptionsDlg::IDD, pParent), m_bDay{}, m_nScreen(0), m_nShowAs(0), m_bHoldBusy(1), m_bHoldAway(1)
{
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The controls of a day are found by adding its number to the first id, so each of the three
    // groups needs consecutive ids in day order.
    for (int d = 0; d < CActiveHours::kDays; ++d) {
        DDX_Check(pDX, IDC_DAY_FIRST + d, m_bDay[d]);
        DDX_Text(pDX, IDC_FROM_FIRST + d, m_strFrom[d]);
        DDX_Text(pDX, IDC_TO_FIRST + d, m_strTo[d]);
    }
    DDX_Control(pDX, IDC_SCREEN, m_comboScreen);
    DDX_CBIndex(pDX, IDC_SCREEN, m_nScreen);
    DDX_Radio(pDX, IDC_SHOW_WINDOW, m_nShowAs);
    DDX_Check(pDX, IDC_HOLD_BUSY, m_bHoldBusy);
    DDX_Check(pDX, IDC_HOLD_AWAY, m_bHoldAway);
    DDX_Text(pDX, IDC_AWAY_MINUTES, m_strAwayMinutes);
}

BOOL COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadSettings();
    // The list is filled before the exchange chooses its entry.
    m_comboScreen.SubclassDlgItem(IDC_SCREEN, this);
    FillScreens();
    FillDesktopFacts();
    UpdateData(FALSE);
    // EnableDays asks the check boxes, not m_bDay, so it has to come after UpdateData(FALSE) has
    // set them.
    EnableDays();
    return TRUE;
}

// What the settings file says, each value Tumo cannot read taken as its default.
void COptionsDlg::LoadSettings()
{
    m_hours.Load(m_strIniPath);
    for (int d = 0; d < CActiveHours::kDays; ++d) {
        const DayHours& day = m_hours.Day(d);
        m_bDay[d] = day.on ? 1 : 0;
        m_strFrom[d] = CActiveHours::ClockText(day.from);
        m_strTo[d] = CActiveHours::ClockText(day.to);
    }
    char value[256];
    GetPrivateProfileStringA(kSettingsSection, kScreenKey, kPrimary, value, sizeof value, m_strIniPath);
    // The default passed to the call stands in for a missing key; a key that is there with nothing
    // after it gives an empty text, which is replaced here.
    m_strScreen = value[0] ? value : kPrimary;
    GetPrivateProfileStringA(kSettingsSection, kShowAsKey, kWindow, value, sizeof value, m_strIniPath);
    // Only the exact word "notification" chooses notifications; any other value means the window.
    m_nShowAs = std::strcmp(value, kNotification) == 0 ? 1 : 0;
    // A missing key reads as "1", so a hold is on until the file turns it off.
    GetPrivateProfileStringA(kSettingsSection, kHoldBusyKey, "1", value, sizeof value, m_strIniPath);
    m_bHoldBusy = std::atoi(value) != 0;
    GetPrivateProfileStringA(kSettingsSection, kHoldAwayKey, "1", value, sizeof value, m_strIniPath);
    m_bHoldAway = std::atoi(value) != 0;
    GetPrivateProfileStringA(kSettingsSection, kAwayMinutesKey, "", value, sizeof value, m_strIniPath);
    const int minutes = ParseMinutes(value);
    // ParseMinutes gives 0 for what it refuses, so a stored "300" shows as 5, and OK then writes
    // the 5.
    m_strAwayMinutes.Format("%d", minutes ? minutes : kDefaultAwayMinutes);
}

// The two choices, then each monitor; a monitor chosen before that is not connected now stays
// in the list, so that OK keeps it.
void COptionsDlg::FillScreens()
{
    m_comboScreen.ResetContent();
    m_screens.clear();
    m_comboScreen.AddString(LoadText(IDS_SCREEN_PRIMARY));
    m_screens.push_back(kPrimary);
    m_comboScreen.AddString(LoadText(IDS_SCREEN_POINTER));
    m_screens.push_back(kPointer);
    // 0 and 1 are the places of the two entries just added, so their order here must not change. A
    // monitor that matches below replaces the index.
    m_nScreen = m_strScreen == kPointer ? 1 : 0;
    bool found = m_strScreen == kPrimary || m_strScreen == kPointer;
    const CString monitorFormat = LoadText(IDS_SCREEN_MONITOR);
    for (const MonitorInfo& monitor : Services().Monitors()) {
        CString entry;
        entry.Format(monitorFormat, monitor.name.c_str(), monitor.width, monitor.height);
        if (monitor.name == m_strScreen) {
            // The size before the push is the index this entry is about to get: after the two
            // fixed choices the first monitor has 2.
            m_nScreen = static_cast<int>(m_screens.size());
            found = true;
        }
        m_comboScreen.AddString(entry);
        m_screens.push_back(monitor.name);
    }
    if (!found) {
        CString entry;
        entry.Format(LoadText(IDS_SCREEN_ABSENT), m_strScreen.c_str());
        m_nScreen = static_cast<int>(m_screens.size());
        m_comboScreen.AddString(entry);
        m_screens.push_back(m_strScreen);
    }
}

// A line for each fact, in the order the desktop gives them. The tray is spoken of only when
// there is none.
void COptionsDlg::FillDesktopFacts()
{
    CString lines;
    for (const DesktopFact& fact : Services().DesktopFacts()) {
        // The texts of a topic lie two ids from those of the next, so topic 1 uses the first id
        // plus 2. A new topic needs its pair of strings at the matching place.
        const UINT topic = static_cast<UINT>(fact.topic);
        CString line;
        if (fact.topic == DesktopFact::Topic::Tray && fact.seen)
            continue;
        // With no `how` to name, a text of its own is used instead of the one that has a place for
        // it.
        if (fact.topic == DesktopFact::Topic::Notifications && fact.seen && fact.how.IsEmpty())
            line = LoadText(IDS_FACT_NOTIFICATIONS_RUNNING);
        else if (fact.seen)
            line.Format(LoadText(IDS_FACT_FULL_SCREEN_SEEN + 2 * topic), fact.how.c_str());
        else
            line = LoadText(IDS_FACT_FULL_SCREEN_UNSEEN + 2 * topic);
        // The break goes before each line but the first, so a skipped fact leaves no empty line.
        if (!lines.IsEmpty())
            lines += "\n";
        lines += line;
    }
    GetDlgItem(IDC_DESKTOP_FACTS)->SetWindowText(lines);
}

void COptionsDlg::OnDayClicked() { EnableDays(); }

// An off day's times are kept in their fields but not asked for.
void COptionsDlg::EnableDays()
{
    for (int d = 0; d < CActiveHours::kDays; ++d) {
        CWnd* check = GetDlgItem(IDC_DAY_FIRST + d);
        // A check box that is not found counts as off.
        const BOOL on = check && check->SendMessage(BM_GETCHECK) == BST_CHECKED;
        GetDlgItem(IDC_FROM_FIRST + d)->EnableWindow(on);
        GetDlgItem(IDC_TO_FIRST + d)->EnableWindow(on);
    }
}

// Says what is wrong with the entry (`name`: the day it belongs to) and puts the keyboard in
// its field; the window stays open.
void COptionsDlg::Refuse(UINT textId, const CString& name, int focusId)
{
    CString text, caption;
    text.Format(LoadText(textId), name.c_str());
    GetWindowText(caption);
    MessageBox(text, caption, MB_OK | MB_ICONEXCLAMATION);
    // Set after the box has closed, since the box has the keyboard while it is open.
    GetDlgItem(focusId)->SetFocus();
}

// The first entry that fails ends the method before anything is written and without CDialog::OnOK,
// which would close the window.
void COptionsDlg::OnOK()
{
    UpdateData(TRUE);
    CActiveHours hours;
    for (int d = 0; d < CActiveHours::kDays; ++d) {
        // A reference into hours, so what is set and parsed here is what Save writes below.
        DayHours& day = hours.Day(d);
        day.on = m_bDay[d] != 0;
        // The times of an off day are not parsed, so half-typed text in its greyed fields cannot
        // stop OK.
        if (!day.on)
            continue;
        const CString name = LoadText(IDS_MONDAY + d);
        switch (CActiveHours::ParseDay(m_strFrom[d], m_strTo[d], day)) {
        case CActiveHours::Entry::Ok: break;
        case CActiveHours::Entry::BadFrom: Refuse(IDS_BAD_FROM, name, IDC_FROM_FIRST + d); return;
        case CActiveHours::Entry::BadTo: Refuse(IDS_BAD_TO, name, IDC_TO_FIRST + d); return;
        // Both times can be read here but are in the wrong order; the keyboard goes to the end
        // time.
        case CActiveHours::Entry::EndNotAfterStart: Refuse(IDS_END_NOT_AFTER_START, name, IDC_TO_FIRST + d); return;
        }
    }
    const int minutes = ParseMinutes(m_strAwayMinutes);
    if (minutes == 0) {
        Refuse(IDS_BAD_AWAY_MINUTES, "", IDC_AWAY_MINUTES);
        return;
    }

    const char* ini = m_strIniPath;
    // An index outside the list, as when no entry is chosen, saves "primary".
    const CString screen = m_nScreen >= 0 && m_nScreen < static_cast<int>(m_screens.size()) ? m_screens[m_nScreen] : CString(kPrimary);
    CString minutesText;
    minutesText.Format("%d", minutes);
    BOOL saved = hours.Save(ini);
    // The write stands before `&& saved` so that it runs even when an earlier one failed; the
    // other way round, the first failure would skip the rest.
    saved = WritePrivateProfileStringA(kSettingsSection, kScreenKey, screen, ini) && saved;
    saved = WritePrivateProfileStringA(kSettingsSection, kShowAsKey, m_nShowAs == 1 ? kNotification : kWindow, ini) && saved;
    saved = WritePrivateProfileStringA(kSettingsSection, kHoldBusyKey, m_bHoldBusy ? "1" : "0", ini) && saved;
    saved = WritePrivateProfileStringA(kSettingsSection, kHoldAwayKey, m_bHoldAway ? "1" : "0", ini) && saved;
    saved = WritePrivateProfileStringA(kSettingsSection, kAwayMinutesKey, minutesText, ini) && saved;
    // The window stays open with its entries, so pressing OK again writes every value anew.
    if (!saved) {
        CString text;
        text.Format(LoadText(IDS_OPTIONS_NOT_SAVED), ini);
        CString caption;
        GetWindowText(caption);
        MessageBox(text, caption, MB_OK | MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}
