// Windows, dialogs, controls, data exchange and the application object.
//
// A window is a handle (HWND) behind which a toolkit widget lives; messages are the interface
// to it. CWnd and its kin wrap a handle and send it messages. A CWnd with a message map receives
// the messages of its window through WindowProc.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/resources.h"
#include "platform/base/templates.h"
#include "platform/base/wincodes.h"
#include "platform/messagemap.h"

class CWnd;
class CDialog;

// Free window functions, as the program calls them on handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
inline LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(hWnd, message, wParam, lParam);
}
// Queues the message; it is dispatched by the running message loop, if the window still exists.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT relation);
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int id);
BOOL ShowWindow(HWND hWnd, int command);
BOOL SetForegroundWindow(HWND hWnd);
BOOL BringWindowToTop(HWND hWnd);
BOOL GetCursorPos(POINT* point);
int GetSystemMetrics(int index);
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

HICON LoadIconA(HINSTANCE hInstance, LPCSTR name);
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
HINSTANCE AfxGetResourceHandle();
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Message boxes: modal; a null caption shows the application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
};

class CPaintDC;

class CWnd : public CCmdTarget {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }

    // A wrapper for any handle: the attached object when there is one, otherwise a wrapper
    // owned by the handle that lives as long as it does.
    static CWnd* FromHandle(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(LPCSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    CWnd* GetWindow(UINT relation) const;
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    CWnd* SetFocus();
    // The desktop: centring on it centres on the screen.
    static CWnd* GetDesktopWindow();
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    void Invalidate(BOOL erase = TRUE);
    // FALSE holds back drawing (and lets a list box take many entries at once) until TRUE.
    void SetRedraw(BOOL redraw = TRUE);
    HICON SetIcon(HICON icon, BOOL bigIcon);

    // SetWindowPos with &wndTopMost or &wndNoTopMost as the insert-after window; the size and
    // position are taken unless SWP_NOSIZE / SWP_NOMOVE say otherwise.
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // The owner of a dialog or box made with `parent`: the parent itself, or without one the
    // program's active window, the innermost dialog running modally (the main window when no
    // other is up). Null before any window runs.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*callback)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR id);

    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Draws an owner-drawn control; called by the platform when the control paints.
    virtual void DrawItem(CPaintDC& dc, UINT state);

    DECLARE_MESSAGE_MAP()

protected:
    // Default handling of the message now being dispatched.
    LRESULT Default();

private:
    MSG m_current;  // the message being dispatched, for Default()
};

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define SWP_SHOWWINDOW 0x0040u

// A painting context for WM_PAINT and owner drawing.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    // Copies a bitmap to (x, y) at its own size.
    void DrawBitmap(HBITMAP bitmap, int x, int y);
private:
    CWnd* m_pWnd;
    bool m_own;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CEdit : public CWnd {
public:
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    void LimitText(int max = 0);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
};

class CStatic : public CWnd {};

class CListBox : public CWnd {
public:
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetTextLen(int index) const;
    void GetText(int index, CString& text) const;
    // Room for nItems more entries (of nBytes of text in all), before a large fill.
    int InitStorage(int nItems, UINT nBytes);
    // The first entry shown; setting it scrolls the list (as far as it goes).
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // The width in pixels the list scrolls over horizontally.
    void SetHorizontalExtent(int extent);
};

class CComboBox : public CWnd {
public:
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int AddString(LPCSTR text);
    void ResetContent();
    void GetLBText(int index, CString& text) const;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
// A check box: 0 or 1.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A group of radio buttons from the first one, `id`: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// A drop-down list: the index of the chosen entry, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& value);

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    void OnHelp();

    void Enable3dControls() {}

    const char* m_pszAppName;
    CWnd* m_pMainWnd = nullptr;
    // The command line after the program's name, its arguments separated by blanks; the
    // toolkit's own options are taken out.
    const char* m_lpCmdLine = "";

    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();
// Gives the application another name than the executable's (the test programs use it).
void AfxSetAppName(LPCSTR name);
BOOL AfxEnableControlContainer();

// Runs the application object: the body of main() of a program on this platform.
int AfxWinMain(int argc, char** argv);

// Hands mouse messages to PreTranslateMessage; AfxWinMain does it, test programs call it.
void InstallMousePreTranslation();

// The end of the user's session: every window of a running dialog receives WM_ENDSESSION, the
// outermost (the main window) first; then every modal loop still running ends, and none opens
// again. SIGTERM, SIGINT, SIGHUP and the session manager's end come here once InstallSessionEnd
// has run (AfxWinMain runs it); the session manager's question before it arrives as
// WM_QUERYENDSESSION, and a FALSE answer cancels the end.
void AfxEndSession();
void InstallSessionEnd();
