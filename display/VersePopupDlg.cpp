/*
 * Shows one verse in a dialog and steps to its neighbours by opening the file again. StepVerse
 * reads the count, moves m_nIndex, reads the index entry and then the verse, and changes the shown
 * members only when all of it succeeded. UpdateData(FALSE) then runs DoDataExchange, which sends
 * the text through PopupShownText, so m_strText holds the whole verse while the field may hold a
 * cut copy.
 */
#include "display/VersePopupDlg.h"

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
    // At the 5000th line break the cut moves to just behind it. The next break cannot lie before
    // the cut, so the loop ends there.
    for (size_t i = text.find('\n'); i != std::string::npos && i < nCut; i = text.find('\n', i + 1)) {
        if (++nLines == POPUP_SHOWN_LINES)
            nCut = i + 1;
    }
    // Past this point nCut is less than the size, so text[nCut] below is a byte of the text.
    if (nCut == text.size())
        return strText;
    // Never inside a character or between the two bytes of a line break.
    while (nCut > 0 && (static_cast<unsigned char>(text[nCut]) & 0xC0) == 0x80)
        --nCut;
    if (nCut > 0 && text[nCut - 1] == '\r' && text[nCut] == '\n')
        --nCut;
    std::string shown = text.substr(0, nCut);
    // A cut behind a line break already ends in one; either way exactly one break is added after
    // it, which leaves an empty line above the note.
    if (shown.size() < 2 || shown.compare(shown.size() - 2, 2, "\r\n") != 0)
        shown += "\r\n";
    shown += "\r\n";
    shown += VERSE_GOES_ON_TEXT;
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

    // Centred on the screen, not on the main window.
    CenterWindow(GetDesktopWindow());
    if (m_bAlwaysOnTop) {
        RECT rect;
        GetWindowRect(&rect);
        // Passes back the place and size just read, so the window keeps its centred position and
        // only goes on top.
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
    FILE* pFile = nullptr;
    if (!OpenFileStream(pFile, m_strFileName, "rb")) {
        MessageBox("Couldn't open " + m_strFileName);
        return;
    }
    DWORD nCount = 0;
    VerseRead result = ReadVerseHeader(pFile, nCount);
    if (result == VerseRead::Ok && nCount == 0) {
        std::fclose(pFile);
        MessageBox(NO_VERSES_TEXT);
        return;
    }
    // With 3 verses, back from 0 gives 2 and next from 2 gives 0; an index of 7 left from a longer
    // file gives 2 going back and 0 going on. A count of 0 has been turned away above, so nCount -
    // 1 cannot wrap.
    if (result == VerseRead::Ok) {
        // The file may have shrunk under the window: a step never leaves the index table.
        if (bBackward)
            m_nIndex = (m_nIndex == 0 || m_nIndex > nCount) ? nCount - 1 : m_nIndex - 1;
        else
            m_nIndex = m_nIndex < nCount - 1 ? m_nIndex + 1 : 0;

        VerseIndexEntry entry;
        // Read into locals, so that a failed read leaves the verse on screen as it is.
        CString strReference, strText;
        result = ReadIndexEntry(pFile, m_nIndex, entry);
        if (result == VerseRead::Ok)
            result = ReadVerseAt(pFile, nCount, entry, strReference, strText);
        if (result == VerseRead::Ok) {
            m_strReference = strReference;
            strText.Replace("\n", "\r\n");
            m_strText = strText;
        }
    }
    // Closed before a message appears, so the file is not held open while the box waits.
    std::fclose(pFile);

    if (result == VerseRead::Ok)
        UpdateData(FALSE);
    else
        ReportVerseRead(this, result);
}
