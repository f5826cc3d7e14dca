#include "display/VerseApp.h"

#include "display/MainDlg.h"

#include <sstream>
#include <string>

BEGIN_MESSAGE_MAP(CVerseApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// No name of its own: the platform takes the executable's.
CVerseApp::CVerseApp() = default;

BOOL CVerseApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    CMainDlg dlg;
    // --tray: started at login, the window waits in the tray.
    std::istringstream args(m_lpCmdLine ? m_lpCmdLine : "");
    for (std::string arg; args >> arg;) {
        if (arg == "--tray")
            dlg.m_bStartInTray = TRUE;
    }
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;

    // No message loop of our own: the program ends with its main window.
    return FALSE;
}
