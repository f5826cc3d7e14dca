// Registered messages, the notification-area icon, popup menus, opening documents, the file
// dialog.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <map>
#include <string>

#include "platform/filedialog.h"
#include "platform/qt/handles.h"
#include "platform/services.h"

// Turns Win32-style shell calls into plain requests and passes them to whatever object Services()
// returns, so installed test services receive them too. Registered messages and the program's own
// path are worked out here without it. A popup menu is a heap object that gathers entries until it
// is tracked, and CMenu frees the one it holds. The file dialog parses its filter string once,
// then asks again until it gets a usable name or a cancel.
UINT RegisterWindowMessageA(LPCSTR name)
{
    // A function-local table, so that static initialisers may call this before main().
    static std::map<std::string, UINT> registered;
    // 0 lies outside the registered range, so callers can tell it from a message number.
    if (!name || !*name)
        return 0;
    // Names match without regard to case. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size already counts the new entry, hence the minus one: the first name gets 0xC000, the
    // second 0xC001, and a repeated name its earlier number. Numbers depend on the order of
    // registration, so they must not be stored or shared between processes.
    auto [it, added] = registered.emplace(key, 0);
    if (added)
        it->second = 0xC000 + static_cast<UINT>(registered.size()) - 1;
    return it->second;
}

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATA* data)
{
    if (!data)
        return FALSE;
    // A field whose flag is not set keeps the default of TrayIconState; the caller's value for it
    // is not read.
    TrayIconState state;
    state.owner = data->hWnd;
    state.id = data->uID;
    if (data->uFlags & NIF_MESSAGE)
        state.callbackMessage = data->uCallbackMessage;
    if (data->uFlags & NIF_ICON)
        state.icon = data->hIcon;
    // The tip may fill the whole array with no terminating null, so the length is bounded by the
    // array size.
    if (data->uFlags & NIF_TIP)
        state.tip = CString(std::string(data->szTip, strnlen(data->szTip, sizeof data->szTip)));
    switch (message) {
    case NIM_ADD: return Services().AddTrayIcon(state);
    case NIM_MODIFY: return Services().ModifyTrayIcon(state);
    case NIM_DELETE: return Services().DeleteTrayIcon(data->hWnd, data->uID);
    default: return FALSE;
    }
}

// Gives an absolute path, or an empty string when nothing is found, which ShellExecuteA reports as
// SE_ERR_FNF. The working directory wins over the installed copy.
CString ShellDocumentPath(LPCSTR file)
{
    if (!file)
        return CString();
    const QString path = platform::PathToQt(file);
    QFileInfo info(path);
    // A relative document missing from the working directory may be one installed with the
    // program: a file in <prefix>/share/tumo/ beside <prefix>/bin/, wherever the prefix is.
    if (!info.exists() && info.isRelative()) {
        // With the program in /opt/x/bin, "help.html" is looked up as /opt/x/share/tumo/help.html.
        const QFileInfo installed(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tumo/" + path));
        if (installed.isFile())
            info = installed;
    }
    if (!info.exists())
        return CString();
    return platform::FromQt(info.absoluteFilePath());
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    // The buffer must also hold the terminating null: a path of 20 bytes needs a size of at least
    // 21. A shorter buffer gets 0 and is left untouched, not a cut path.
    if (module || !path || program.isEmpty() || static_cast<DWORD>(program.size()) >= size)
        return 0;
    std::memcpy(path, program.constData(), program.size() + 1);
    return static_cast<DWORD>(program.size());
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int)
{
    // The result is a status code dressed as a handle and must not be used as one.
    const auto result = [](std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
    // A null verb counts as "open".
    if (!file || (verb && std::string_view(verb) != "open"))
        return result(SE_ERR_NOASSOC);
    const CString path = ShellDocumentPath(file);
    if (path.IsEmpty())
        return result(SE_ERR_FNF);
    if (!Services().OpenDocument(path))
        return result(SE_ERR_NOASSOC);
    // Win32 callers take a value above 32 as success.
    return result(42);
}

// ---- menus ----

struct HMENU__ {
    std::vector<MenuItem> items;
};

// The caller owns the menu until it passes it to DestroyMenu.
HMENU CreatePopupMenu() { return new HMENU__; }

BOOL DestroyMenu(HMENU menu)
{
    delete menu;
    return menu != nullptr;
}

// With TPM_RETURNCMD the choice is the return value and no message is posted. Otherwise the id
// travels in a 16-bit word of WM_COMMAND, so ids must fit in 16 bits.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!menu || !IsWindow(owner))
        return FALSE;
    const UINT chosen = Services().TrackPopupMenu(owner, menu->items, POINT{x, y});
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen == 0)
        return FALSE;
    // The choice arrives afterwards, as an ordinary command.
    PostMessage(owner, WM_COMMAND, MAKELONG(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::Attach(HMENU menu)
{
    m_hMenu = menu;
    return menu != nullptr;
}

// Hands ownership to the caller; with the member null, the destructor has nothing left to free.
HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text)
{
    if (!m_hMenu)
        return FALSE;
    // For a separator the text pointer is not read.
    m_hMenu->items.push_back(MenuItem{flags, static_cast<UINT>(id), (flags & MF_SEPARATOR) ? CString() : CString(text)});
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // A null handle is fine here and gives FALSE. Clearing the member afterwards keeps the
    // destructor from deleting the menu a second time.
    const BOOL had = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return had;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    // Without an owner the handle is null, which fails the IsWindow check, so no menu appears.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

BOOL ClaimFolder(LPCSTR folder, HWND window, UINT message, WPARAM wParam)
{
    return Services().ClaimFolder(CString(folder), window, message, wParam);
}

// ---- file dialog ----

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_strDefExt(defaultExt), m_strFileName(fileName), m_dwFlags(flags),
      m_strFilter(filter), m_pParentWnd(parent)
{
}

INT_PTR CFileDialog::DoModal()
{
    FileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    // ".txt" is passed on as "txt".
    request.defaultExt = m_strDefExt.GetLength() > 0 && m_strDefExt[0] == '.' ? m_strDefExt.Mid(1) : m_strDefExt;
    request.fileName = m_strFileName;
    request.flags = m_dwFlags;
    // Points into this object, so an index changed through it carries over to the next round and
    // to the caller.
    request.filterIndex = &m_nFilterIndex;
    // "Description|patterns|Description|patterns||"
    const std::string& f = m_strFilter.str();
    size_t pos = 0;
    // For "Text|*.txt|All|*||" the bars at 4 and 10 give the pair Text and *.txt, and pos moves to
    // 11. The next pair ends at 16; at 17 a bar stands where a description would start, which ends
    // the list.
    while (pos < f.size()) {
        const size_t bar1 = f.find('|', pos);
        if (bar1 == std::string::npos || bar1 == pos)
            break;
        const size_t bar2 = f.find('|', bar1 + 1);
        // A last pattern without a closing bar runs to the end of the string.
        const size_t end = bar2 == std::string::npos ? f.size() : bar2;
        request.filters.emplace_back(CString(f.substr(pos, bar1 - pos)), CString(f.substr(bar1 + 1, end - bar1 - 1)));
        pos = end + 1;
    }
    CWnd* ownerWnd = CWnd::GetSafeOwner(m_pParentWnd);
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    for (;;) {
        const std::optional<CString> chosen = Services().FileDialog(owner, request);
        // On cancel m_strPathName keeps its earlier value.
        if (!chosen)
            return IDCANCEL;
        // The program keeps a chosen name in its settings file, one line a value: a name with a
        // line break would come back cut. Such a name is refused, and the dialog comes back in
        // the folder the user was in.
        const std::string& path = chosen->str();
        const size_t breakAt = path.find_first_of("\r\n");
        if (breakAt == std::string::npos) {
            m_strPathName = *chosen;
            return IDOK;
        }
        Services().MessageBox(owner,
                              "Tumo cannot use this file, because its name or the name of its folder holds a "
                              "line break: tumo.ini could not remember it.\n\nRename the file or the folder, or "
                              "choose another file.",
                              AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        const size_t slash = path.find_last_of("/\\");
        // For "/a/b\nc.txt" the last slash, at 2, comes before the break at 4, so the dialog
        // reopens in "/a/". If the break is in a folder name, as in "/a\nb/c", the slash comes
        // after it and the earlier starting name stays.
        if (slash != std::string::npos && slash < breakAt)
            request.fileName = CString(path.substr(0, slash + 1));
    }
}
