// The application object and the application's name.
#include <cerrno>

#include "platform/window.h"

namespace {

CWinApp* g_app = nullptr;

// A function-local static, so that an application object defined at namespace scope in another
// file can set the name while it is being constructed, before this file's globals are.
CString& AppName()
{
    static CString name;
    return name;
}

// The executable's base name, known before main() runs.
CString ExecutableName() { return CString(program_invocation_short_name); }

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : m_strAppName(appName ? CString(appName) : ExecutableName())
{
    m_pszAppName = m_strAppName.c_str();
    g_app = this;
    if (AppName().IsEmpty())
        AppName() = m_strAppName;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return FALSE; }

void CWinApp::OnHelp()
{
    // Help lives in the program's own help page, which its windows open themselves.
}

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppName()
{
    if (AppName().IsEmpty())
        AppName() = ExecutableName();
    return AppName().c_str();
}

void AfxSetAppName(LPCSTR name)
{
    AppName() = name;
    if (g_app) {
        g_app->m_pszAppName = AppName().c_str();
    }
}

BOOL AfxEnableControlContainer() { return TRUE; }
