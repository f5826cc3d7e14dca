// What the platform tests share: a probe dialog of every control kind that records what reaches
// its message map, a small inner dialog, an application object with its own map, and a fixture
// that installs them with the scripted desktop in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/support/testdesktop.h"

constexpr UINT IDD_PROBE = 910;
constexpr UINT IDD_INNER = 911;
constexpr UINT IDD_FORM = 912;
constexpr UINT IDD_GROUPS = 913;
constexpr int IDC_EDIT = 1001;
constexpr int IDC_MULTI_EDIT = 1002;   // ES_WANTRETURN
constexpr int IDC_PLAIN_MULTI = 1003;  // multi-line, Enter left to the dialog
constexpr int IDC_READONLY = 1004;
constexpr int IDC_LIST = 1005;
constexpr int IDC_EXT_LIST = 1006;     // LBS_EXTENDEDSEL
constexpr int IDC_PUSH = 1007;
constexpr int IDC_NOTAB = 1008;        // a button without WS_TABSTOP

// The form: labelled edits and a list, and a group box drawn over the controls in its frame.
constexpr int IDC_NAME = 1101;         // under "Name:"
constexpr int IDC_ITEMS = 1102;        // list under the count label IDC_ITEMS_LABEL
constexpr int IDC_ITEMS_LABEL = 1103;
constexpr int IDC_FIRST = 1104;        // auto radio buttons, one group
constexpr int IDC_SECOND = 1105;
constexpr int IDC_TICK = 1106;         // auto check box
constexpr int IDC_EVERY = 1107;        // digits only, right of "Every"
constexpr int IDC_UNLABELLED = 1108;   // no label beside it
constexpr int IDC_NOTES = 1109;        // multi-line, under "Notes:"

// The groups: push buttons with a hidden one and a label among them, a check box and an edit;
// a group of radio buttons with a push button and a disabled radio button in it; OK alone.
constexpr int IDC_PUSH_A = 1201;
constexpr int IDC_PUSH_B = 1202;
constexpr int IDC_HIDDEN = 1203;
constexpr int IDC_CHECK = 1204;
constexpr int IDC_FIELD = 1205;
constexpr int IDC_RADIO_A = 1206;        // WS_GROUP | WS_TABSTOP
constexpr int IDC_RADIO_PUSH = 1207;     // a push button between the radio buttons
constexpr int IDC_RADIO_B = 1208;
constexpr int IDC_RADIO_OFF = 1209;      // disabled

constexpr UINT ID_SHARED = 2001;       // in the base's, the derived class's and the app's maps
constexpr UINT ID_BASE_ONLY = 2002;
constexpr UINT ID_APP_ONLY = 2003;
constexpr UINT WM_PROBE_BASE = WM_USER + 10;
constexpr UINT WM_PROBE = WM_USER + 11;

extern const char kProbeCaption[];
extern const char kInnerCaption[];
extern const char kFormCaption[];
extern const char kGroupsCaption[];
// Registered while the program's statics are made, as the tray message is.
extern const UINT g_probeMessage;

// A dialog code no handler gives: the test body left the dialog open.
constexpr int kLeftOpen = 99;

class CProbeBase : public CDialog {
public:
    using CDialog::CDialog;
    std::vector<std::string> events;

protected:
    void OnShared() { events.push_back("base shared"); }
    void OnBaseOnly() { events.push_back("base only"); }
    LRESULT OnProbeBase(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam * 10 + lParam); }

    DECLARE_MESSAGE_MAP()
};

class CProbeDlg : public CProbeBase {
public:
    explicit CProbeDlg(CWnd* parent = nullptr) : CProbeBase(IDD_PROBE, parent) {}

    CEdit m_edit, m_multiEdit, m_plainMulti, m_readOnly;
    CListBox m_list, m_extList;

    struct Command {
        UINT id, code;
        LPARAM lParam;
        bool operator==(const Command&) const = default;
    };
    std::vector<Command> commands;  // every WM_COMMAND that reached the dialog
    std::vector<UINT_PTR> ticks;
    std::function<void(CProbeDlg&)> onInit;
    std::function<void()> onPush;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    void OnShared() { events.push_back("derived shared"); }
    void OnPush();
    void OnListSel() { events.push_back("sel list " + std::to_string(m_list.GetCurSel())); }
    void OnListDbl() { events.push_back("dblclk list " + std::to_string(m_list.GetCurSel())); }
    void OnExtSel() { events.push_back("sel ext"); }
    void OnTimer(UINT_PTR id) { ticks.push_back(id); }
    LRESULT OnProbe(WPARAM wParam, LPARAM lParam);
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

class CInnerDlg : public CDialog {
public:
    explicit CInnerDlg(CWnd* parent = nullptr) : CDialog(IDD_INNER, parent) {}
};

// The application object: what no window took of the commands.
class CProbeApp : public CWinApp {
public:
    CProbeApp() : CWinApp("tumo") {}
    std::vector<std::string> commands;
    void OnAppHelp() { commands.push_back("help"); }
    void OnAppShared() { commands.push_back("shared"); }
    void OnAppOnly() { commands.push_back("app only"); }
    DECLARE_MESSAGE_MAP()
};

// The program's resources plus the probe and inner dialogs, in a fresh working directory.
class ProbeEnvironment {
public:
    ProbeEnvironment();
    ~ProbeEnvironment();
    std::filesystem::path dir;

private:
    const ResourceModule* m_saved;
    ResourceModule m_module;
    std::filesystem::path m_oldDir;
};

class PlatformTest : public ::testing::Test {
protected:
    void TearDown() override { desktop.VerifyAllUsed(); }

    // Runs `dlg` modally with `body` inside its loop. A body that leaves it open ends it with
    // kLeftOpen, so a test sees whether what it did ended the dialog.
    INT_PTR Run(CDialog& dlg, const char* caption, std::function<void(HWND)> body);
    INT_PTR Run(CProbeDlg& dlg, std::function<void(HWND)> body) { return Run(dlg, kProbeCaption, std::move(body)); }
    void WriteFile(const std::string& name, const std::string& bytes = "x") const;

    ProbeEnvironment env;
    CProbeApp app;
    TestDesktop desktop;
};
