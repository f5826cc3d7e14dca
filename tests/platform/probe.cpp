/*
 * Holds four dialog templates as static data, the message maps of the probe classes, and the
 * set-up in which tests run these dialogs. ProbeEnvironment appends the templates to a copy of the
 * program's resource module, installs the copy and moves the process to a new temporary directory;
 * its destructor undoes both. CProbeDlg notes what reaches it in vectors the test reads, and calls
 * the test's hooks where set. PlatformTest::Run hands the test body to the scripted desktop before
 * it blocks in DoModal.
 */
#include "tests/platform/probe.h"

#include <fstream>
#include <iterator>
#include <random>

#include "platform/shell.h"
#include "tests/support/driver.h"

const char kProbeCaption[] = "Probe";
const char kInnerCaption[] = "Inner";
const char kFormCaption[] = "Form";
const char kGroupsCaption[] = "Groups";
const UINT g_probeMessage = RegisterWindowMessageA("Tumo Platform Probe");

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kChild | WS_TABSTOP;

// Template order is tab order: the statics and IDC_NOTAB are not tab stops.
const ControlTemplate kProbeControls[] = {
    {ControlClass::Edit, "", IDC_EDIT, 5, 5, 100, 12, kTab | WS_BORDER | ES_AUTOHSCROLL},
    {ControlClass::Edit, "", IDC_MULTI_EDIT, 5, 20, 100, 30, kTab | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL},
    {ControlClass::Edit, "", IDC_PLAIN_MULTI, 5, 55, 100, 30, kTab | WS_BORDER | ES_MULTILINE | WS_VSCROLL},
    {ControlClass::Static, "Read only:", IDC_STATIC, 5, 90, 40, 8, kChild},
    {ControlClass::Edit, "", IDC_READONLY, 50, 90, 55, 12, kTab | WS_BORDER | ES_READONLY},
    {ControlClass::ListBox, "", IDC_LIST, 115, 5, 80, 60, kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {ControlClass::ListBox, "", IDC_EXT_LIST, 115, 70, 80, 60, kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL},
    {ControlClass::Button, "Push", IDC_PUSH, 5, 110, 50, 14, kTab | BS_PUSHBUTTON},
    {ControlClass::Button, "No tab", IDC_NOTAB, 60, 110, 50, 14, kChild | BS_PUSHBUTTON},
    {ControlClass::Button, "OK", IDOK, 200, 5, 50, 14, kTab | BS_DEFPUSHBUTTON},
    {ControlClass::Button, "Cancel", IDCANCEL, 200, 22, 50, 14, kTab | BS_PUSHBUTTON},
};

const DialogTemplate kProbe = {
    IDD_PROBE, kProbeCaption, 0, 0, 260, 140, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0,
    "MS Sans Serif", 8, 0, kProbeControls, std::size(kProbeControls),
};

const ControlTemplate kInnerControls[] = {
    {ControlClass::Button, "OK", IDOK, 5, 5, 50, 14, kTab | BS_DEFPUSHBUTTON},
    {ControlClass::Button, "Cancel", IDCANCEL, 60, 5, 50, 14, kTab | BS_PUSHBUTTON},
};

const DialogTemplate kInner = {
    IDD_INNER, kInnerCaption, 0, 0, 120, 25, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0,
    "MS Sans Serif", 8, 0, kInnerControls, std::size(kInnerControls),
};

// Labels come after what they label and the group box after what it frames, as in a template
// laid out by hand. The labels beside nothing ("Far above", "Beyond") name nothing.
const ControlTemplate kFormControls[] = {
    {ControlClass::Edit, "", IDC_NAME, 10, 20, 80, 12, kTab | WS_BORDER | ES_AUTOHSCROLL},
    {ControlClass::ListBox, "", IDC_ITEMS, 10, 50, 80, 50, kTab | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY},
    {ControlClass::Button, "First", IDC_FIRST, 110, 20, 60, 10, kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Button, "Second", IDC_SECOND, 110, 34, 60, 10, kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Button, "Tick", IDC_TICK, 110, 48, 60, 10, kTab | BS_AUTOCHECKBOX},
    {ControlClass::Edit, "", IDC_EVERY, 140, 62, 20, 12, kTab | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL},
    {ControlClass::Edit, "", IDC_UNLABELLED, 10, 125, 80, 12, kTab | WS_BORDER | ES_AUTOHSCROLL},
    {ControlClass::Edit, "", IDC_NOTES, 110, 100, 90, 20, kTab | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL},
    {ControlClass::Static, "Name:", IDC_STATIC, 10, 8, 40, 8, kChild},
    {ControlClass::Static, "Items:", IDC_ITEMS_LABEL, 10, 38, 40, 8, kChild},
    {ControlClass::Static, "Every", IDC_STATIC, 110, 64, 26, 8, kChild},
    {ControlClass::Static, "Minutes.", IDC_STATIC, 164, 64, 30, 8, kChild},
    {ControlClass::Static, "Notes:", IDC_STATIC, 110, 88, 30, 8, kChild},
    {ControlClass::Static, "Far above", IDC_STATIC, 10, 104, 40, 8, kChild},
    {ControlClass::Static, "Beyond", IDC_STATIC, 60, 140, 40, 8, kChild},
    {ControlClass::Button, "Options", IDC_STATIC, 104, 8, 96, 74, kChild | BS_GROUPBOX},
    {ControlClass::Button, "OK", IDOK, 150, 125, 50, 14, kTab | BS_DEFPUSHBUTTON},
};

// The group box spans y 8 to 82, so IDC_EVERY, ending at y 74, lies inside it and "Notes:" at y 88
// below. "Name:" ends 4 units above its edit, while "Far above" ends at y 112, 13 units above
// IDC_UNLABELLED.
const DialogTemplate kForm = {
    IDD_FORM, kFormCaption, 0, 0, 210, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0,
    "MS Sans Serif", 8, 0, kFormControls, std::size(kFormControls),
};

// WS_GROUP starts a group that runs up to the next control carrying it, so moving a row can change
// its group. The hidden button keeps WS_TABSTOP and loses only WS_VISIBLE.
const ControlTemplate kGroupsControls[] = {
    {ControlClass::Button, "A", IDC_PUSH_A, 5, 5, 40, 14, kTab | BS_PUSHBUTTON | WS_GROUP},
    {ControlClass::Button, "B", IDC_PUSH_B, 50, 5, 40, 14, kTab | BS_PUSHBUTTON},
    {ControlClass::Button, "Hidden", IDC_HIDDEN, 95, 5, 40, 14, (kTab & ~WS_VISIBLE) | BS_PUSHBUTTON},
    {ControlClass::Static, "Label", IDC_STATIC, 5, 22, 40, 8, kChild},
    {ControlClass::Button, "Check", IDC_CHECK, 5, 32, 60, 10, kTab | BS_AUTOCHECKBOX},
    {ControlClass::Edit, "", IDC_FIELD, 5, 45, 80, 12, kTab | WS_BORDER | ES_AUTOHSCROLL},
    {ControlClass::Button, "Radio A", IDC_RADIO_A, 100, 30, 60, 10, kTab | BS_AUTORADIOBUTTON | WS_GROUP},
    {ControlClass::Button, "Between", IDC_RADIO_PUSH, 100, 42, 60, 14, kChild | BS_PUSHBUTTON},
    {ControlClass::Button, "Radio B", IDC_RADIO_B, 100, 58, 60, 10, kChild | BS_AUTORADIOBUTTON},
    {ControlClass::Button, "Radio off", IDC_RADIO_OFF, 100, 70, 60, 10, kChild | BS_AUTORADIOBUTTON | WS_DISABLED},
    {ControlClass::Button, "OK", IDOK, 100, 85, 50, 14, kTab | BS_DEFPUSHBUTTON | WS_GROUP},
};

const DialogTemplate kGroups = {
    IDD_GROUPS, kGroupsCaption, 0, 0, 170, 105, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0,
    "MS Sans Serif", 8, 0, kGroupsControls, std::size(kGroupsControls),
};

} // namespace

// A lookup starts in the most derived map and goes on to the base's: on a CProbeDlg, ID_SHARED
// records "derived shared", while ID_BASE_ONLY falls through to this map.
BEGIN_MESSAGE_MAP(CProbeBase, CDialog)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_BASE_ONLY, OnBaseOnly)
    ON_MESSAGE(WM_PROBE_BASE, OnProbeBase)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CProbeDlg, CProbeBase)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_BN_CLICKED(IDC_PUSH, OnPush)
    ON_LBN_SELCHANGE(IDC_LIST, OnListSel)
    ON_LBN_DBLCLK(IDC_LIST, OnListDbl)
    ON_LBN_SELCHANGE(IDC_EXT_LIST, OnExtSel)
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_REGISTERED_MESSAGE(g_probeMessage, OnRegistered)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CProbeApp, CWinApp)
    ON_COMMAND(ID_HELP, OnAppHelp)
    ON_COMMAND(ID_SHARED, OnAppShared)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

BOOL CProbeDlg::OnInitDialog()
{
    // The base goes first because its data exchange attaches the control members, which the onInit
    // hook may then use.
    CProbeBase::OnInitDialog();
    if (onInit)
        onInit(*this);
    return TRUE;
}

void CProbeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_EDIT, m_edit);
    DDX_Control(pDX, IDC_MULTI_EDIT, m_multiEdit);
    DDX_Control(pDX, IDC_PLAIN_MULTI, m_plainMulti);
    DDX_Control(pDX, IDC_READONLY, m_readOnly);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_EXT_LIST, m_extList);
}

BOOL CProbeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Recorded before dispatch, so commands without a handler are kept too. A selection change in
    // IDC_LIST gives id 1005, code LBN_SELCHANGE and the list's handle in lParam.
    commands.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
    return CProbeBase::OnCommand(wParam, lParam);
}

void CProbeDlg::OnOK()
{
    events.push_back("OnOK");
    CProbeBase::OnOK();
}

void CProbeDlg::OnCancel()
{
    events.push_back("OnCancel");
    CProbeBase::OnCancel();
}

void CProbeDlg::OnPush()
{
    events.push_back("push");
    // The hook is optional, and calling an empty std::function throws.
    if (onPush)
        onPush();
}

// Weights the two parameters differently so that a swap shows: 7 and 3 give 307, swapped they give
// 703.
LRESULT CProbeDlg::OnProbe(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam * 100); }

LRESULT CProbeDlg::OnRegistered(WPARAM wParam, LPARAM lParam)
{
    events.push_back("registered " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 0xC0DE;
}

ProbeEnvironment::ProbeEnvironment() : m_saved(AfxGetResourceModule())
{
    // Static because m_module keeps a pointer to the array after the constructor returns.
    static const DialogTemplate* dialogs[32];
    m_module = *m_saved;
    std::size_t n = 0;
    // Copies at most 28 of the program's templates, 32 slots less the four filled below; another
    // probe template needs the 4 raised as well.
    for (; n < m_module.dialogCount && n < std::size(dialogs) - 4; ++n)
        dialogs[n] = m_module.dialogs[n];
    dialogs[n++] = &kProbe;
    dialogs[n++] = &kInner;
    dialogs[n++] = &kForm;
    dialogs[n++] = &kGroups;
    // Only the dialog table is replaced; the rest of the copied module stays the program's.
    m_module.dialogs = dialogs;
    m_module.dialogCount = n;
    AfxSetResourceModule(&m_module);

    m_oldDir = std::filesystem::current_path();
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("tumo-platform-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
}

ProbeEnvironment::~ProbeEnvironment()
{
    AfxSetResourceModule(m_saved);
    // Leaves the directory before it is removed, so the process doesn't stand in one that is gone.
    std::filesystem::current_path(m_oldDir);
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing, which in a destructor would
    // end the program.
    std::filesystem::remove_all(dir, ignored);
}

INT_PTR PlatformTest::Run(CDialog& dlg, const char* caption, std::function<void(HWND)> body)
{
    // The body is captured by value because the desktop keeps the function until the dialog shows;
    // dlg may be a reference, as it outlives DoModal below.
    desktop.OnDialog(caption, [&dlg, body](HWND h) {
        body(h);
        // The body may have ended the dialog itself. Its window is then gone or hidden, and a
        // second EndDialog must not replace the result the test wants to see.
        if (IsWindow(h) && driver::IsVisible(h))
            dlg.EndDialog(kLeftOpen);
    });
    return dlg.DoModal();
}

void PlatformTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = env.dir / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << bytes;
}
