#include "display/VersePopupDlg.h"

#include "platform/base/translate.h"

#include "display/VerseMessages.h"

#include <algorithm>
#include <string>

BEGIN_MESSAGE_MAP(CVersePopupDlg, CDialog)
    ON_COMMAND(IDC_CLOSE, OnCloseCommand)
    ON_COMMAND(IDC_NEXT, OnNext)
    ON_COMMAND(IDC_PREV, OnPrev)
END_MESSAGE_MAP()

CString PopupShownText(const CString& strText)
{
    const std::string& text = strText.str();
    size_t nCut = std::min<size_t>(text.size(), POPUP_SHOWN_BYTES);
    size_t nLines = 0;
    for (size_t i = text.find('\n'); i != std::string::npos && i < nCut; i = text.find('\n', i + 1)) {
        if (++nLines == POPUP_SHOWN_LINES)
            nCut = i + 1;
    }
    if (nCut == text.size())
        return strText;
    // Never inside a character or between the two bytes of a line break.
    while (nCut > 0 && (static_cast<unsigned char>(text[nCut]) & 0xC0) == 0x80)
        --nCut;
    if (nCut > 0 && text[nCut - 1] == '\r' && text[nCut] == '\n')
        --nCut;
    std::string shown = text.substr(0, nCut);
    if (shown.size() < 2 || shown.compare(shown.size() - 2, 2, "\r\n") != 0)
        shown += "\r\n";
    shown += "\r\n";
    shown += Tr(VERSE_GOES_ON_TEXT);
    return CString(std::move(shown));
}

// The creator sets every data member before DoModal.
CVersePopupDlg::CVersePopupDlg(CWnd* pParent)
    : CDialog(CVersePopupDlg::IDD, pParent), m_bAlwaysOnTop(FALSE), m_nIndex(0)
{
}

void CVersePopupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REFERENCE, m_editReference);
    DDX_Text(pDX, IDC_REFERENCE, m_strReference);
    DDX_Control(pDX, IDC_VERSE_TEXT, m_editText);
    // The field is read-only: what it shows never goes back into the verse.
    CString strShown = PopupShownText(m_strText);
    DDX_Text(pDX, IDC_VERSE_TEXT, strShown);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
}

BOOL CVersePopupDlg::OnInitDialog()
{
    m_btnClose.AutoLoad(IDC_CLOSE, this);
    CDialog::OnInitDialog();

    // Centred on the chosen screen's work area, not on the main window.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(ChosenMonitor(m_strScreen), &info))
        SetWindowPos(nullptr, info.rcWork.left, info.rcWork.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CenterWindow(GetDesktopWindow());
    if (m_bAlwaysOnTop) {
        RECT rect;
        GetWindowRect(&rect);
        SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_SHOWWINDOW);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CVersePopupDlg::OnCloseCommand() { OnCancel(); }
void CVersePopupDlg::OnPrev() { StepVerse(TRUE); }
void CVersePopupDlg::OnNext() { StepVerse(FALSE); }

void CVersePopupDlg::StepVerse(BOOL bBackward)
{
    CString strReference, strText;
    if (!StepVerseInFile(this, m_strFileName, m_nIndex, bBackward, strReference, strText))
        return;
    m_strReference = strReference;
    strText.Replace("\n", "\r\n");
    m_strText = strText;
    UpdateData(FALSE);
}

BOOL StepVerseInFile(CWnd* pWnd, const CString& strFileName, std::uint32_t& nIndex,
                     BOOL bBackward, CString& strReference, CString& strText)
{
    FILE* pFile = nullptr;
    if (!CVerseFileHelper::OpenFileStream(pFile, strFileName, "rb")) {
        pWnd->MessageBox(TrF("Couldn't open %s", strFileName.c_str()));
        return FALSE;
    }
    DWORD nCount = 0;
    VerseRead result = ReadVerseHeader(pFile, nCount);
    if (result == VerseRead::Ok && nCount == 0) {
        std::fclose(pFile);
        pWnd->MessageBox(Tr(NO_VERSES_TEXT));
        return FALSE;
    }
    std::uint32_t nStep = nIndex;
    if (result == VerseRead::Ok) {
        // The file may have shrunk meanwhile: a step never leaves the index table.
        if (bBackward)
            nStep = (nStep == 0 || nStep > nCount) ? nCount - 1 : nStep - 1;
        else
            nStep = nStep < nCount - 1 ? nStep + 1 : 0;

        VerseIndexEntry entry;
        result = ReadIndexEntry(pFile, nStep, entry);
        if (result == VerseRead::Ok)
            result = ReadVerseAt(pFile, nCount, entry, strReference, strText);
    }
    std::fclose(pFile);
    if (result != VerseRead::Ok) {
        ReportVerseRead(pWnd, result);
        return FALSE;
    }
    nIndex = nStep;
    return TRUE;
}

namespace {
struct MonitorSearch {
    const CString* name;
    HMONITOR found;
};

BOOL FindMonitor(HMONITOR hMonitor, HDC, RECT*, LPARAM lParam)
{
    auto* search = reinterpret_cast<MonitorSearch*>(lParam);
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(hMonitor, &info))
        return TRUE;
    const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    if (search->name ? *search->name == info.szDevice : primary) {
        search->found = hMonitor;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HMONITOR ChosenMonitor(const CString& strScreen)
{
    if (strScreen == "pointer") {
        POINT pt;
        GetCursorPos(&pt);
        return MonitorFromPoint(pt, MONITOR_DEFAULTTOPRIMARY);
    }
    MonitorSearch search{nullptr, nullptr};
    if (!strScreen.IsEmpty() && strScreen != "primary") {
        search.name = &strScreen;
        EnumDisplayMonitors(nullptr, nullptr, FindMonitor, reinterpret_cast<LPARAM>(&search));
        search.name = nullptr;
    }
    // A monitor not there now: the primary one, until it is back.
    if (!search.found)
        EnumDisplayMonitors(nullptr, nullptr, FindMonitor, reinterpret_cast<LPARAM>(&search));
    return search.found ? search.found : MonitorFromPoint(POINT{}, MONITOR_DEFAULTTOPRIMARY);
}
