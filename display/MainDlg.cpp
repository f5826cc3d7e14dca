#include "display/MainDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/versefile.h"
#include "display/InstalledFiles.h"
#include "display/OptionsDlg.h"
#include "display/PauseTime.h"
#include "display/StartAtLogin.h"
#include "display/VerseMessages.h"
#include "editor/SetupDlg.h"
#include "platform/base/crt.h"
#include "platform/base/profile.h"
#include "platform/base/translate.h"
#include "platform/services.h"

UINT WM_TRAY_NOTIFY = RegisterWindowMessageA("commdlg_FindReplace");
UINT WM_VERSE_NOTICE = RegisterWindowMessageA("Tumo.VerseNotice");

namespace {

const char kSection[] = "Tumo";
const char kFileNameKey[] = "FileName";
const char kLastVerseKey[] = "LastVerse";
const char kIniName[] = "\\tumo.ini";
// Tumo's own settings, beside the two keys of the display.
const char kSettingsSection[] = "Settings";
const char kHoldBusyKey[] = "HoldWhileBusy";
const char kHoldAwayKey[] = "HoldWhileAway";
const char kAwayMinutesKey[] = "AwayMinutes";
const char kPausedUntilKey[] = "PausedUntil";
const char kShowAsKey[] = "ShowAs";
const char kScreenKey[] = "Screen";

constexpr DWORD kNotifyIconDataSize = 488;
constexpr std::uint32_t kMsPerMinute = 60000;
constexpr std::uint32_t kDefaultAwayMinutes = 5;
constexpr int kMaxAwayMinutes = 240;
// How often a waiting verse looks whether the user is back.
// The desktop posts this when what it says of the user may have changed.
constexpr UINT WM_DESKTOP_USER = WM_USER + 1;
// How often a pause looks at the clock: the timers stand still through a suspend and ignore a
// change of the clock, the clock does not.
constexpr std::time_t kPauseLookSeconds = 60;

} // namespace

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_REGISTERED_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_REGISTERED_MESSAGE(WM_VERSE_NOTICE, OnVerseNotice)
    ON_MESSAGE(WM_DESKTOP_USER, OnDesktopUser)
    ON_COMMAND(ID_TRAY_SHOW, OnTrayShow)
    ON_COMMAND(ID_TRAY_QUIT, OnCloseCommand)
    ON_COMMAND(ID_FILE_SETUP, OnSetup)
    ON_COMMAND(ID_FILE_OPEN_VERSES, OnFileOpen)
    ON_COMMAND(ID_FILE_HELP, OnFileHelp)
    ON_COMMAND(ID_TRAY_SETUP, OnSetup)
    ON_COMMAND(IDC_START_STOP, OnStartStop)
    ON_COMMAND(ID_TRAY_SHOW_VERSE_NOW, ShowVerse)
    ON_COMMAND(ID_TRAY_HOLD_BUSY, OnHoldWhileBusy)
    ON_COMMAND(ID_TRAY_HOLD_AWAY, OnHoldWhileAway)
    ON_COMMAND(ID_TRAY_PAUSE_HOUR, OnPauseHour)
    ON_COMMAND(ID_TRAY_PAUSE_TOMORROW, OnPauseTomorrow)
    ON_COMMAND(ID_TRAY_START_AT_LOGIN, OnStartAtLogin)
    ON_COMMAND(ID_TRAY_OPTIONS, OnOptions)
    ON_COMMAND(ID_FILE_OPTIONS, OnOptions)
    ON_WM_TIMER()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
END_MESSAGE_MAP()

CMainDlg::CMainDlg(CWnd* pParent)
    : CDialog(CMainDlg::IDD, pParent), m_bStartInTray(FALSE), m_szIniPath{}, m_nIntervalMs(0), m_bRandom(FALSE), m_nLastVerse(0),
      m_bRunning(FALSE), m_nVerseCount(0), m_bAlwaysOnTop(FALSE), m_pSetupDlg(nullptr), m_pOptionsDlg(nullptr),
      m_bHoldWhileBusy(TRUE), m_bHoldWhileAway(TRUE), m_nAwayMinutes(kDefaultAwayMinutes), m_wait(Wait::None),
      m_tNextVerse(0), m_tPausedUntil(0), m_show(this, WM_VERSE_NOTICE), m_bDueVerseOut(FALSE), m_bTrayMenuUp(FALSE)
{
    m_hIcon = LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON),
                        MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CMainDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILENAME, m_editFileName);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Control(pDX, IDC_START_STOP, m_btnStartStop);
    DDX_Control(pDX, IDC_STATUS, m_staticStatus);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
}

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The settings file lives in the current directory. Where the full path would not fit, the
    // same file is named relative to it.
    char szDir[MAX_PATH] = {};
    const DWORD nDir = GetCurrentDirectoryA(MAX_PATH, szDir);
    const bool fits = nDir > 0 && nDir < MAX_PATH && nDir + sizeof kIniName <= sizeof m_szIniPath;
    std::strcpy(m_szIniPath, fits ? szDir : ".");
    std::strcat(m_szIniPath, kIniName);

    // One Tumo per settings folder: a second start here brings the running one forward, as
    // Show Tumo does, and ends before it shows anything or touches the settings.
    if (!ClaimFolder(fits ? szDir : ".", m_hWnd, WM_COMMAND, ID_TRAY_SHOW)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_nid = NOTIFYICONDATA{};
    m_nid.cbSize = kNotifyIconDataSize;
    std::snprintf(m_nid.szTip, sizeof m_nid.szTip, "%s", Tr("Tumo Stopped"));
    m_nid.uID = TRAY_ICON_ID;
    m_nid.hWnd = m_hWnd;
    m_nid.uCallbackMessage = WM_TRAY_NOTIFY;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    Shell_NotifyIconA(NIM_ADD, &m_nid);

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Settings that cannot be read (a FIFO, a folder, no permission) are not waited on: Tumo
    // runs on its defaults, and leaves the file alone.
    const std::string strProblem = SettingsFileProblem(m_szIniPath);
    if (!strProblem.empty()) {
        CString strIni(m_szIniPath);
        strIni.Replace("\\", "/");
        MessageBox(TrF("Couldn't read the settings file %s (%s).\nTumo starts with its default settings.",
                       strIni.c_str(), strProblem.c_str()));
    }

    LoadHoldSettings();
    Services().WatchUser(m_hWnd, WM_DESKTOP_USER, static_cast<unsigned long long>(m_nAwayMinutes) * kMsPerMinute);
    if (LoadSettings()) {
        // A pause that outlived the last run goes on; one that ended meanwhile is over.
        if (LoadPause()) {
            ArmPauseTimer();
            UpdateTrayTip();
        } else {
            OnStartStop();
        }
    }

    UpdateData(FALSE);
    if (m_bStartInTray)
        ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CMainDlg::LoadSettings()
{
    char szLastVerse[12];
    GetPrivateProfileStringA(kSection, kLastVerseKey, "0", szLastVerse, sizeof szLastVerse, m_szIniPath);
    m_nLastVerse = std::atoi(szLastVerse);

    char szFileName[MAX_PATH];
    if (GetPrivateProfileStringA(kSection, kFileNameKey, nullptr, szFileName, sizeof szFileName, m_szIniPath) > 0) {
        m_strFileName = szFileName;
        // A name that is not UTF-8 was written by an earlier Tumo in Windows-1252, and the file
        // system may hold those very bytes: they are tried first, then the name in UTF-8.
        const CString strBytes(GetPrivateProfileBytes(kSection, kFileNameKey, m_szIniPath));
        const auto opens = [this](const CString& strPath) {
            FILE* pFile = nullptr;
            if (!OpenFileStream(pFile, strPath, "rb"))
                return false;
            std::fclose(pFile);
            return true;
        };
        if (strBytes != m_strFileName && strBytes.GetLength() < MAX_PATH && opens(strBytes))
            m_strFileName = strBytes;
        else if (!opens(m_strFileName))
            m_unopened = {m_strFileName, strBytes};
        return TRUE;
    }
    return FALSE;
}

void CMainDlg::SaveSettings()
{
    if (m_strFileName.IsEmpty())
        return;
    // A name tumo.ini gave that could not be opened goes back as its bytes were, not converted
    // or cut.
    const bool bUnopened = m_strFileName == m_unopened.name;
    WritePrivateProfileStringA(kSection, kFileNameKey, bUnopened ? m_unopened.bytes : m_strFileName, m_szIniPath);
    SaveLastVerse();
}

// Both holds are on unless the file says 0; the away time is 5 minutes unless it gives a
// number of minutes from 1 to 240. The active hours are every day, the whole day, unless the
// file says otherwise.
void CMainDlg::LoadHoldSettings()
{
    char szValue[12];
    GetPrivateProfileStringA(kSettingsSection, kHoldBusyKey, "1", szValue, sizeof szValue, m_szIniPath);
    m_bHoldWhileBusy = std::atoi(szValue) != 0;
    GetPrivateProfileStringA(kSettingsSection, kHoldAwayKey, "1", szValue, sizeof szValue, m_szIniPath);
    m_bHoldWhileAway = std::atoi(szValue) != 0;
    GetPrivateProfileStringA(kSettingsSection, kAwayMinutesKey, "", szValue, sizeof szValue, m_szIniPath);
    const int nMinutes = std::atoi(szValue);
    m_nAwayMinutes = nMinutes > 0 && nMinutes <= kMaxAwayMinutes ? static_cast<std::uint32_t>(nMinutes) : kDefaultAwayMinutes;
    m_hours.Load(m_szIniPath);
}

// How verses are shown and where the pop-up opens, read afresh for each verse; anything but
// "notification" is the window.
void CMainDlg::LoadShowSettings()
{
    char szValue[MAX_PATH];
    GetPrivateProfileStringA(kSettingsSection, kShowAsKey, "window", szValue, sizeof szValue, m_szIniPath);
    m_show.m_as = std::strcmp(szValue, "notification") == 0 ? CVerseShow::As::Notification : CVerseShow::As::Window;
    GetPrivateProfileStringA(kSettingsSection, kScreenKey, "primary", szValue, sizeof szValue, m_szIniPath);
    m_show.m_strScreen = szValue;
}

BOOL CMainDlg::LoadPause()
{
    char szValue[32];
    if (GetPrivateProfileStringA(kSettingsSection, kPausedUntilKey, "", szValue, sizeof szValue, m_szIniPath) == 0)
        return FALSE;
    const std::time_t until = ParseDateTime(szValue);
    if (until > Services().Time()) {
        m_tPausedUntil = until;
        return TRUE;
    }
    WritePrivateProfileStringA(kSettingsSection, kPausedUntilKey, nullptr, m_szIniPath);
    return FALSE;
}

void CMainDlg::SaveLastVerse()
{
    char szLastVerse[12];
    _itoa(m_nLastVerse, szLastVerse, 10);
    WritePrivateProfileStringA(kSection, kLastVerseKey, szLastVerse, m_szIniPath);
}

// ---- the scheduler ----

BOOL CMainDlg::ReadDisplayOptions()
{
    FILE* pFile = nullptr;
    if (!OpenFileStream(pFile, m_strFileName, "rb")) {
        MessageBox(TrF("Couldn't open %s", m_strFileName.c_str()));
        return FALSE;
    }
    DWORD nCount = 0;
    const VerseRead result = ReadDisplayOptions(pFile, nCount);
    std::fclose(pFile);
    if (result != VerseRead::Ok) {
        ReportVerseRead(this, result);
        return FALSE;
    }
    return TRUE;
}

// The header and the options behind the last verse of an open file; the members change only
// when both were read.
VerseRead CMainDlg::ReadDisplayOptions(FILE* pFile, DWORD& nCount)
{
    DisplayOptions options;
    VerseRead result = ReadVerseHeader(pFile, nCount);
    if (result == VerseRead::Ok)
        result = ReadTrailer(pFile, nCount, options);
    if (result != VerseRead::Ok)
        return result;

    m_nVerseCount = nCount;
    m_bRandom = options.randomOrder != 0;
    m_bAlwaysOnTop = options.alwaysOnTop != 0;
    // 0, a negative value and one whose milliseconds do not fit 32 bits all mean an hour.
    const int nMinutes = std::atoi(GetMinutesText(options));
    const bool usable = nMinutes > 0 && static_cast<std::uint32_t>(nMinutes) <= UINT32_MAX / kMsPerMinute;
    m_nIntervalMs = (usable ? static_cast<std::uint32_t>(nMinutes) : 60u) * kMsPerMinute;
    return VerseRead::Ok;
}

void CMainDlg::FormatStatus()
{
    if (m_bRandom)
        m_strStatus = TrNF("Verses will be shown randomly every %u minutes.", "Verses will be shown randomly every %u minutes.",
                           m_nIntervalMs / kMsPerMinute, m_nIntervalMs / kMsPerMinute);
    else
        m_strStatus = TrNF("Verses will be shown in order every %u minutes.", "Verses will be shown in order every %u minutes.",
                           m_nIntervalMs / kMsPerMinute, m_nIntervalMs / kMsPerMinute);
}

void CMainDlg::SetTrayTip(const char* tip)
{
    if (std::strncmp(m_nid.szTip, tip, sizeof m_nid.szTip - 1) == 0)
        return;
    std::strncpy(m_nid.szTip, tip, sizeof m_nid.szTip - 1);
    Shell_NotifyIconA(NIM_MODIFY, &m_nid);
}

// The first line says whether the display runs; a second says when the next verse comes, or
// why it waits.
void CMainDlg::UpdateTrayTip()
{
    CString tip = m_bRunning ? Tr("Tumo Started") : Tr("Tumo Stopped");
    if (m_tPausedUntil)
        tip += "\n" + TrF("Paused until %s", ClockText(m_tPausedUntil).c_str());
    if (m_bRunning) {
        switch (m_wait) {
        case Wait::OffHours: tip += "\n" + NextVerseLine(m_hours.ActiveFrom(Services().Time())); break;
        case Wait::Away: tip += CString("\n") + Tr("Waiting until you are back"); break;
        case Wait::DoNotDisturb: tip += CString("\n") + Tr("Waiting: do not disturb"); break;
        case Wait::FullScreen: tip += CString("\n") + Tr("Waiting: full screen"); break;
        case Wait::None:
            if (m_tNextVerse)
                tip += "\n" + NextVerseLine(m_hours.ActiveFrom(m_tNextVerse));
            break;
        }
    }
    SetTrayTip(tip);
}

// "Next verse at 14:30", "... tomorrow at 08:00", "... Monday at 08:00"; `at` 0: no day is on.
CString CMainDlg::NextVerseLine(std::time_t at)
{
    CString line;
    if (at == 0) {
        line.LoadString(IDS_NO_ACTIVE_HOURS);
        return line;
    }
    CString format;
    const CActiveHours::When when = CActiveHours::Describe(at, Services().Time());
    switch (when.kind) {
    case CActiveHours::When::Today:
        format.LoadString(IDS_NEXT_VERSE_AT);
        line.Format(format, ClockText(at).c_str());
        break;
    case CActiveHours::When::Tomorrow:
        format.LoadString(IDS_NEXT_VERSE_TOMORROW);
        line.Format(format, ClockText(at).c_str());
        break;
    case CActiveHours::When::Weekday: {
        CString day;
        day.LoadString(IDS_MONDAY + when.weekday);
        format.LoadString(IDS_NEXT_VERSE_ON_DAY);
        line.Format(format, day.c_str(), ClockText(at).c_str());
        break;
    }
    }
    return line;
}

void CMainDlg::OnStartStop()
{
    if (m_bRunning) {
        KillTimer(DISPLAY_TIMER_ID);
        if (m_wait == Wait::OffHours)
            KillTimer(HOLD_TIMER_ID);  // else the hours' start would bring the dropped verse
        m_wait = Wait::None;
        m_tNextVerse = 0;
        m_bDueVerseOut = FALSE;
        m_bRunning = FALSE;
        m_btnStartStop.SetWindowText(Tr("Start"));
        UpdateTrayTip();
        return;
    }

    // Start ends a pause.
    if (m_tPausedUntil)
        EndPause();
    if (m_strFileName.IsEmpty()) {
        MessageBox(Tr("You must select a verse file."));
        return;
    }
    if (!ReadDisplayOptions())
        return;

    // The same two keys Quit writes, before the timer can fail.
    SaveSettings();

    FormatStatus();
    UpdateData(FALSE);

    if (SetTimer(DISPLAY_TIMER_ID, m_nIntervalMs, nullptr) == 0) {
        MessageBox(Tr("Failed to create timer in startstop function."), Tr("BAD ERROR"), MB_OK | MB_ICONERROR);
        return;
    }
    m_bRunning = TRUE;
    m_btnStartStop.SetWindowText(Tr("Stop"));
    m_tNextVerse = Services().Time() + m_nIntervalMs / 1000;
    UpdateTrayTip();
}

// The display timer's tick brings the next verse, unless it falls outside the active hours or
// the user is busy or away: then it waits, the display timer stopped. The hold timer looks at
// the hours (once a minute, and at their start, by the wall clock, so that a change of the clock
// or a suspend does not fool it); for the user, the desktop says when that may have changed.
void CMainDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == PAUSE_TIMER_ID) {
        if (Services().Time() < m_tPausedUntil) {
            ArmPauseTimer();
            return;
        }
        // Over: the display runs again, its next verse an interval from now.
        EndPause();
        OnStartStop();
        return;
    }
    if (nIDEvent == HOLD_TIMER_ID) {
        KillTimer(HOLD_TIMER_ID);
        const Wait wait = WaitReason();
        if (wait == Wait::None) {
            m_wait = Wait::None;
            DeliverVerse();
            return;
        }
        m_wait = wait;
        ArmHoldTimer();
        UpdateTrayTip();  // also "tomorrow" turning into today at midnight
        return;
    }

    KillTimer(DISPLAY_TIMER_ID);
    m_tNextVerse = 0;
    m_wait = WaitReason();
    if (m_wait != Wait::None && ArmHoldTimer()) {
        UpdateTrayTip();
        return;
    }
    m_wait = Wait::None;
    DeliverVerse();
}

// What the desktop says of the user may have changed: a verse waiting for them comes once they
// are back (one waiting for the hours goes on waiting for the hold timer).
LRESULT CMainDlg::OnDesktopUser(WPARAM, LPARAM)
{
    if (m_wait == Wait::None || m_wait == Wait::OffHours)
        return 0;
    const Wait wait = WaitReason();
    if (wait == Wait::None) {
        m_wait = Wait::None;
        DeliverVerse();
    } else if (wait != m_wait) {
        m_wait = wait;
        ArmHoldTimer();
        UpdateTrayTip();
    }
    return 0;
}

// Only a verse waiting for the active hours needs the clock: the hold timer is set for their
// start, and to look once a minute meanwhile. A verse waiting for the user needs none.
BOOL CMainDlg::ArmHoldTimer()
{
    if (m_wait != Wait::OffHours)
        return TRUE;
    const std::time_t now = Services().Time();
    const std::time_t start = m_hours.ActiveFrom(now);
    const std::time_t left = start ? std::clamp<std::time_t>(start - now, 1, kPauseLookSeconds) : kPauseLookSeconds;
    return SetTimer(HOLD_TIMER_ID, static_cast<UINT>(left * 1000), nullptr) != 0;
}

// The verse that fell due, and the display timer set again once it has closed.
void CMainDlg::DeliverVerse()
{
    UpdateTrayTip();
    m_bDueVerseOut = TRUE;
    ShowVerse();
    if (!m_show.IsOut())
        OnVerseClosed();
}

void CMainDlg::OnVerseClosed()
{
    if (!m_bDueVerseOut)
        return;
    m_bDueVerseOut = FALSE;
    // A Stop while the verse was up leaves the display stopped.
    if (!m_bRunning)
        return;
    if (SetTimer(DISPLAY_TIMER_ID, m_nIntervalMs, nullptr) == 0) {
        MessageBox(Tr("Failed to create timer in ontimer function."), Tr("BAD ERROR"), MB_OK | MB_ICONERROR);
        return;
    }
    m_tNextVerse = Services().Time() + m_nIntervalMs / 1000;
    UpdateTrayTip();
}

CMainDlg::Wait CMainDlg::WaitReason()
{
    if (!m_hours.IsActive(Services().Time()))
        return Wait::OffHours;
    if (m_bHoldWhileAway && Services().Away())
        return Wait::Away;
    if (m_bHoldWhileBusy) {
        switch (Services().Busy()) {
        case UserBusy::FullScreen: return Wait::FullScreen;
        case UserBusy::DoNotDisturb: return Wait::DoNotDisturb;
        case UserBusy::No: break;
        }
    }
    return Wait::None;
}

void CMainDlg::OnPauseHour() { PauseUntil(Services().Time() + 60 * 60); }

void CMainDlg::OnPauseTomorrow() { PauseUntil(m_hours.TomorrowStart(Services().Time())); }

// The display stops, a waiting verse with it, until the time comes; the settings file keeps
// the time for a restart meanwhile.
void CMainDlg::PauseUntil(std::time_t until)
{
    if (!m_bRunning)
        return;
    OnStartStop();
    m_tPausedUntil = until;
    WritePrivateProfileStringA(kSettingsSection, kPausedUntilKey, DateTimeText(until), m_szIniPath);
    ArmPauseTimer();
    UpdateTrayTip();
}

// Wakes at the end of the pause, and once a minute before it to look at the clock.
void CMainDlg::ArmPauseTimer()
{
    const std::time_t left = std::max<std::time_t>(m_tPausedUntil - Services().Time(), 0);
    SetTimer(PAUSE_TIMER_ID, static_cast<UINT>(std::min(left, kPauseLookSeconds) * 1000), nullptr);
}

void CMainDlg::EndPause()
{
    KillTimer(PAUSE_TIMER_ID);
    m_tPausedUntil = 0;
    WritePrivateProfileStringA(kSettingsSection, kPausedUntilKey, nullptr, m_szIniPath);
    UpdateTrayTip();
}

void CMainDlg::OnStartAtLogin()
{
    const bool on = !StartsAtLogin();
    if (!SetStartAtLogin(on))
        MessageBox(on ? TrF("Couldn't save %s", AutostartPath().c_str()) : TrF("Couldn't remove %s", AutostartPath().c_str()));
}

void CMainDlg::OnHoldWhileBusy()
{
    m_bHoldWhileBusy = !m_bHoldWhileBusy;
    WritePrivateProfileStringA(kSettingsSection, kHoldBusyKey, m_bHoldWhileBusy ? "1" : "0", m_szIniPath);
    PostMessage(WM_DESKTOP_USER);  // a verse held for it may come now
}

void CMainDlg::OnHoldWhileAway()
{
    m_bHoldWhileAway = !m_bHoldWhileAway;
    WritePrivateProfileStringA(kSettingsSection, kHoldAwayKey, m_bHoldWhileAway ? "1" : "0", m_szIniPath);
    PostMessage(WM_DESKTOP_USER);  // a verse held for it may come now
}

// The window writes what OK accepted to the settings file itself; the display then takes it up:
// a verse waiting for the hours or a hold looks again at once, a set timer's tip is told again.
void CMainDlg::OnOptions()
{
    // One at a time, whether it came from the tray or the File menu.
    if (m_pOptionsDlg) {
        m_pOptionsDlg->BringWindowToTop();
        return;
    }
    COptionsDlg dlg(this);
    dlg.m_strIniPath = m_szIniPath;
    m_pOptionsDlg = &dlg;
    const INT_PTR result = dlg.DoModal();
    m_pOptionsDlg = nullptr;
    if (result != IDOK)
        return;
    LoadHoldSettings();
    if (m_wait != Wait::None) {
        m_wait = WaitReason();
        if (m_wait == Wait::None) {
            KillTimer(HOLD_TIMER_ID);
            DeliverVerse();
            return;
        }
        ArmHoldTimer();
    }
    UpdateTrayTip();
}

// One open of the file gives the options, the count and the verse.
void CMainDlg::ShowVerse()
{
    UpdateData(TRUE);
    FILE* pFile = nullptr;
    if (!OpenFileStream(pFile, m_strFileName, "rb")) {
        MessageBox(TrF("Couldn't open %s", m_strFileName.c_str()));
        return;
    }
    DWORD nCount = 0;
    VerseRead result = ReadDisplayOptions(pFile, nCount);
    if (result != VerseRead::Ok) {
        std::fclose(pFile);
        ReportVerseRead(this, result);
        return;
    }
    FormatStatus();
    UpdateData(FALSE);
    if (nCount == 0) {  // nothing to pick from
        std::fclose(pFile);
        MessageBox(Tr(NO_VERSES_TEXT));
        return;
    }

    std::uint32_t nIndex;
    if (m_bRandom) {
        nIndex = static_cast<std::uint32_t>(std::rand()) % nCount;
        m_nLastVerse = static_cast<std::int32_t>(nIndex);
    } else {
        if (static_cast<std::uint32_t>(m_nLastVerse) >= nCount)
            m_nLastVerse = 0;
        nIndex = static_cast<std::uint32_t>(m_nLastVerse);
        m_nLastVerse = static_cast<std::int32_t>(nIndex + 1);
    }
    // The position goes to the settings file at once: a crash or a power cut loses nothing.
    SaveLastVerse();

    VerseIndexEntry entry;
    CString strReference, strText;
    result = ReadIndexEntry(pFile, nIndex, entry);
    if (result == VerseRead::Ok)
        result = ReadVerseAt(pFile, nCount, entry, strReference, strText);
    std::fclose(pFile);
    if (result != VerseRead::Ok) {
        ReportVerseRead(this, result);
        return;
    }

    LoadShowSettings();
    m_show.m_strFileName = m_strFileName;
    m_show.m_bAlwaysOnTop = m_bAlwaysOnTop;
    m_show.Show(nIndex, strReference, strText);
}

LRESULT CMainDlg::OnVerseNotice(WPARAM wParam, LPARAM)
{
    if (m_show.OnNoticeEvent(wParam))
        OnVerseClosed();
    return 0;
}

// ---- the window, the tray and the File menu ----

void CMainDlg::OnOK()
{
    // Hide: the window goes, the tray icon and the display stay.
    ShowWindow(SW_HIDE);
}

void CMainDlg::OnCancel()
{
    if (m_bRunning) {
        if (MessageBox(Tr("This will stop and close Tumo, continue?"), Tr("Question"), MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
    }
    // An open editor asks about its unsaved verses first (and its Add From File window about
    // the verses collected there); a window kept open keeps Tumo running.
    if (m_pSetupDlg && !m_pSetupDlg->CloseEditor())
        return;
    EndTumo();
}

// Quit answered Yes, and the end of the session: the display stops, the icon goes, the settings
// are written, and the main window ends with every window still open above it.
void CMainDlg::EndTumo()
{
    if (m_bRunning)
        KillTimer(DISPLAY_TIMER_ID);
    Services().WatchUser(nullptr, 0, 0);
    if (m_tPausedUntil)
        KillTimer(PAUSE_TIMER_ID);
    m_show.Close();

    NOTIFYICONDATA nid;
    nid.cbSize = kNotifyIconDataSize;
    nid.hWnd = m_hWnd;
    nid.uID = TRAY_ICON_ID;
    nid.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &nid);

    SaveSettings();
    CDialog::OnCancel();
}

BOOL CMainDlg::OnQueryEndSession()
{
    SaveSettings();
    return TRUE;
}

// The session ends (logout, a signal): Tumo ends as Quit answered Yes does, without asking.
// An editor still open goes without its question; its unsaved verses, and those collected in
// its Add From File window, go to a recovery file.
void CMainDlg::OnEndSession(BOOL bEnding)
{
    if (bEnding)
        EndTumo();
}

void CMainDlg::OnCloseCommand() { OnCancel(); }

// A command whose handler still runs (its pop-up or dialog up) does not start again inside it:
// the tray's menu, a bus peer or a key may send it any number of times meanwhile, and each would
// open one more window inside the last.
BOOL CMainDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (std::find(m_running.begin(), m_running.end(), nID) != m_running.end())
        return TRUE;
    m_running.push_back(nID);
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    m_running.erase(std::find(m_running.begin(), m_running.end(), nID));
    return handled;
}

LRESULT CMainDlg::OnTrayNotify(WPARAM, LPARAM lParam)
{
    if (lParam == WM_LBUTTONDBLCLK) {
        OnTrayShow();
    } else if (lParam == WM_RBUTTONUP && !m_bTrayMenuUp) {
        POINT pt;
        GetCursorPos(&pt);
        CMenu menu;
        menu.Attach(CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_TRAY_SHOW, Tr("Show Tumo"));
        menu.AppendMenu(MF_STRING, ID_TRAY_SETUP, Tr("Verse Setup"));
        if (m_bRunning) {
            menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, ID_TRAY_SHOW_VERSE_NOW, Tr("Show a Verse Now"));
            menu.AppendMenu(MF_STRING, ID_TRAY_PAUSE_HOUR, Tr("Pause for 1 Hour"));
            menu.AppendMenu(MF_STRING, ID_TRAY_PAUSE_TOMORROW, Tr("Pause Until Tomorrow"));
        }
        menu.AppendMenu(MF_SEPARATOR);
        CString strOptions;
        strOptions.LoadString(IDS_TRAY_OPTIONS);
        menu.AppendMenu(MF_STRING, ID_TRAY_OPTIONS, strOptions);
        menu.AppendMenu(MF_CHECKABLE | (m_bHoldWhileBusy ? MF_CHECKED : 0), ID_TRAY_HOLD_BUSY, Tr("Hold While Busy"));
        menu.AppendMenu(MF_CHECKABLE | (m_bHoldWhileAway ? MF_CHECKED : 0), ID_TRAY_HOLD_AWAY, Tr("Hold While Away"));
        menu.AppendMenu(MF_CHECKABLE | (StartsAtLogin() ? MF_CHECKED : 0), ID_TRAY_START_AT_LOGIN, Tr("Start at Login"));
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, IDC_START_STOP, m_bRunning ? Tr("Stop Tumo") : Tr("Start Tumo"));
        menu.AppendMenu(MF_STRING, ID_TRAY_QUIT, Tr("Quit Tumo"));
        // The menu takes the pointer and the keyboard for itself; the window stays where it is,
        // since the tray asks for the menu too when only its tip changed.
        m_bTrayMenuUp = TRUE;
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
        m_bTrayMenuUp = FALSE;
        menu.DestroyMenu();
    }
    return 0;
}

void CMainDlg::OnTrayShow()
{
    BringWindowToTop();
    ShowWindow(SW_RESTORE);
}

void CMainDlg::OnFileOpen()
{
    if (m_bRunning) {
        MessageBox(Tr("You must stop Tumo before selecting another verse file."));
        return;
    }
    // Until a verse file has been chosen, the dialog starts among the samples.
    const CString strSamples = m_strFileName.IsEmpty() ? SamplesFolder() : CString();
    if (ChooseVerseFile(m_strFileName, TRUE, strSamples.IsEmpty() ? nullptr : strSamples.c_str())) {
        UpdateData(FALSE);
        m_nLastVerse = 0;
    }
}

// The editor runs while the display goes on; what it saves reaches the display at its next tick.
// One editor at a time: a second Setup brings the open one to the front.
void CMainDlg::OnSetup()
{
    if (m_pSetupDlg) {
        m_pSetupDlg->BringWindowToTop();
        return;
    }
    CSetupDlg dlg;
    m_pSetupDlg = &dlg;
    dlg.DoModal();
    m_pSetupDlg = nullptr;
}

void CMainDlg::OnFileHelp()
{
    // The page in the user's language where there is one (help/de/tumo.htm), else the English one.
    CString strPage = "help\\tumo.htm";
    for (const std::string& language : TrLanguages()) {
        const CString strTranslated = "help\\" + CString(language) + "\\tumo.htm";
        if (!ShellDocumentPath(strTranslated).IsEmpty()) {
            strPage = strTranslated;
            break;
        }
    }
    const char* pszPage = strPage;
    const HINSTANCE result = ShellExecuteA(nullptr, "open", pszPage, nullptr, nullptr, SW_SHOWMAXIMIZED);
    const int nResult = static_cast<int>(reinterpret_cast<std::intptr_t>(result));
    // The page is there but nothing on this desktop opens it: say where it is.
    if (nResult == SE_ERR_NOASSOC)
        MessageBox(TrF("Tumo could not start a program to open the help page (xdg-open, in the package xdg-utils).\n\n"
                       "Open the page in a web browser:\n%s",
                       ShellDocumentPath(pszPage).c_str()),
                   Tr("Error"), MB_OK | MB_ICONERROR);
    else if (nResult <= 32)
        MessageBox(Tr("Error opening help file, tumo.htm"), Tr("Error"), MB_OK | MB_ICONERROR);
}

void CMainDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        const int x = (rect.right - rect.left - cxIcon + 1) / 2;
        const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        DrawIcon(dc, x, y, m_hIcon);
    } else {
        Default();
    }
}

HCURSOR CMainDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
