// Shell services: the notification-area icon, popup menus, opening documents, registered
// window messages.
#pragma once

#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wincodes.h"

// Record of the notification-area icon. Programs set cbSize to 488, the size of the record the
// original platform had; the value is not looked at here.
struct NOTIFYICONDATA {
    DWORD cbSize = 0;
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    char szTip[128] = {};
};
using NOTIFYICONDATAA = NOTIFYICONDATA;

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATA* data);

// Returns the same number for the same name, from 0xC000 on; callable during static
// initialisation.
UINT RegisterWindowMessageA(LPCSTR name);

// Opens a document with the desktop's default application ("open" is the only verb). A value
// of 32 or less means failure: SE_ERR_FNF when there is no such document, SE_ERR_NOASSOC when
// the desktop has no program to open it with.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
// The full path of the document ShellExecuteA opens for `file`: the file itself or, for a
// relative name missing from the working directory, the one installed with the program; empty
// when there is neither.
CString ShellDocumentPath(LPCSTR file);

// The full path of the running program; `module` must be null. The length copied, or 0 when
// the path does not fit `size` with its terminating 0.
DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size);

// One running copy of the program per folder, its settings folder ("\" allowed).
// TRUE when this process now holds `folder`: each later start there posts `message` with
// `wParam` to `window`, and the folder is free again once this process ends, however it ends.
// FALSE when a copy already runs there; it has been sent that message.
BOOL ClaimFolder(LPCSTR folder, HWND window, UINT message, WPARAM wParam);

// Popup menus.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
// Shows the menu at (x, y) for `owner`. Without TPM_RETURNCMD the chosen item is posted to the
// owner as WM_COMMAND and the result is TRUE when one was chosen; with it, the command is
// returned.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
    BOOL DestroyMenu();
    BOOL TrackPopupMenu(UINT flags, int x, int y, class CWnd* owner, const RECT* rect = nullptr);
};

// What a popup menu holds, for whoever shows it.
struct MenuItem {
    UINT flags;     // MF_STRING, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    UINT id;
    CString text;
};
