/*
 * Collects verses from sources the user opens, in two arrays: m_sourceVerses for the open source
 * and m_versesToAdd for the picks. Each has a list box whose rows must match it index for index,
 * because a selected row number is used directly as an array index. A source is read into a local
 * array and reaches the window through ShowSource only when the reading succeeded. Picks come in
 * one by one, grouped or from a search, and m_bChanged makes QueryClose ask before they are
 * dropped. AppendCollected copies them out for the caller.
 */
#include "editor/AddFromFileDlg.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <utility>

#include "core/versefile.h"
#include "core/versesource.h"
#ifdef TUMO_HAVE_SWORD
#include "core/bible/bible.h"
#include "editor/BibleDlg.h"
#endif
#include "editor/SearchResultsDlg.h"
#include "platform/base/translate.h"
#include "platform/base/casefold.h"
#include "platform/base/codepage.h"
#include "platform/filedialog.h"

namespace {

const char kSelectVerse[] = TR_NOOP("You must select a verse to add.");

// The string table's text with its placeholders filled.
template <class... Args>
CString Message(UINT id, Args... args)
{
    // The arguments go to Format as they are, so they must fit the placeholders of the string in
    // type and order; texts are passed as c_str().
    CString strFormat;
    strFormat.LoadString(id);
    CString strText;
    strText.Format(strFormat.c_str(), args...);
    return strText;
}

bool IsTumName(const std::string& path)
{
    // The length is tested first, so that the pointer never starts before the text. Case does not
    // matter: "A.TUM" counts.
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".tum") == 0;
}

bool HasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

} // namespace

BEGIN_MESSAGE_MAP(CAddFromFileDlg, CToolTipDialog)
    ON_COMMAND(ID_FILE_OPEN_VERSES, OnFileOpen)
#ifdef TUMO_HAVE_SWORD
    ON_COMMAND(ID_FILE_OPEN_BIBLE, OnFileOpenBible)
#endif
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_ADD_SELECTED, OnAddSelected)
    ON_BN_CLICKED(IDC_ADD_GROUPED, OnAddGrouped)
    ON_BN_CLICKED(IDC_SEARCH, OnSearch)
    ON_BN_CLICKED(IDCANCEL, OnCloseCommand)
    ON_LBN_DBLCLK(IDC_SOURCE_LIST, OnDblClkSourceList)
    ON_LBN_DBLCLK(IDC_ADD_LIST, OnDblClkAddList)
END_MESSAGE_MAP()

CAddFromFileDlg::CAddFromFileDlg(CWnd* pParent)
    : CToolTipDialog(CAddFromFileDlg::IDD, pParent), m_bChanged(FALSE), m_pSearchResultsDlg(nullptr)
{
}

void CAddFromFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CToolTipDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_SEARCH, m_btnSearch);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_SEARCH_TEXT, m_editSearch);
    DDX_Text(pDX, IDC_SEARCH_TEXT, m_strSearch);
    DDX_Control(pDX, IDC_DESCRIPTION, m_editDescription);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Control(pDX, IDC_SOURCE_LIST, m_listSource);
    DDX_Control(pDX, IDC_ADD_LIST, m_listAdd);
    DDX_Control(pDX, IDC_ADD_LIST_LABEL, m_staticAddListLabel);
    DDX_Control(pDX, IDC_LIST_LABEL, m_staticListLabel);
}

BOOL CAddFromFileDlg::OnInitDialog()
{
    m_btnDelete.AutoLoad(IDC_DELETE, this);
    m_btnSearch.AutoLoad(IDC_SEARCH, this);
    m_btnClose.AutoLoad(IDOK, this);
    m_btnCancel.AutoLoad(IDCANCEL, this);
    CToolTipDialog::OnInitDialog();

    // Without these resets, showing the same object again would bring back the picks of the last
    // time.
    m_bChanged = FALSE;
    m_sourceVerses.RemoveAll();
    m_versesToAdd.RemoveAll();
    CreateToolTips();
    UpdateVerseCounts();
    return TRUE;  // the focus goes to the description
}

void CAddFromFileDlg::UpdateVerseCounts()
{
    CString strCount;
    // The count is passed twice: once to choose the plural form and once to fill in %i.
    strCount = TrNF("%i Verses: (double click to view)", "%i Verses: (double click to view)", m_versesToAdd.GetSize(),
                    m_versesToAdd.GetSize());
    m_staticAddListLabel.SetWindowText(strCount);
    strCount = TrNF("%i Verses: (double click to view)", "%i Verses: (double click to view)", m_sourceVerses.GetSize(),
                    m_sourceVerses.GetSize());
    m_staticListLabel.SetWindowText(strCount);
}

// Gives the selected row numbers. FALSE means only that memory ran out, which the user has then
// been told; no selection gives an empty vector and TRUE.
BOOL CAddFromFileDlg::GetSelectedIndexes(const CListBox& list, std::vector<int>& indexes)
{
    const int nCount = list.GetSelCount();
    try {
        // Sized beforehand because GetSelItems writes straight into the buffer; a negative count,
        // the list's error value, is taken as none.
        indexes.assign(static_cast<size_t>(nCount > 0 ? nCount : 0), 0);
    } catch (const std::bad_alloc&) {
        MessageBox(Tr("mem"), Tr("malloc error"), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (nCount > 0)
        indexes.resize(static_cast<size_t>(list.GetSelItems(nCount, indexes.data())));
    return TRUE;
}

// ---- File > Open ----

BOOL CAddFromFileDlg::ChooseSource(CString& strPath)
{
    CString strFilters;
    strFilters.LoadString(IDS_SOURCE_FILTERS);
    CFileDialog dlg(TRUE, nullptr, nullptr, 0, strFilters.c_str(), this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.GetPathName();
    const std::string native = NativePath(strPath.str());
    struct stat st;
    // With the first filter, "psalms" becomes "psalms.tum" unless a file called "psalms" is there.
    // Only the last part of the path is searched for a dot, so one in a folder name does not
    // matter.
    if (dlg.m_nFilterIndex == 1 && PathBaseName(native).find('.') == std::string::npos && stat(native.c_str(), &st) != 0)
        strPath += ".tum";
    return TRUE;
}

BOOL CAddFromFileDlg::ReadTable(const CString& strPath, const std::string& content, char separator, VerseArray& verses)
{
    TableHeader header = TableHeader::Auto;
    // A first row that is not the usual header but whose reference holds no number is likely
    // a header of other words: the user says.
    const std::vector<std::string> cells = FirstTableRow(content, separator);
    // The box is the last operand, so the user is asked only when the other tests hold:
    // "Passage,Words" asks, "John 3:16,Text" does not. Any answer but Yes leaves the choice to
    // ParseTable.
    if (cells.size() == 2 && !IsTableHeader(cells) && !HasDigit(cells[0]) &&
        MessageBox(Message(IDS_SOURCE_HEADER, strPath.c_str(), cells[0].c_str(), cells[1].c_str()), Tr("Question"),
                   MB_YESNO | MB_ICONQUESTION) == IDYES)
        header = TableHeader::Skip;
    const TableProblem problem = ParseTable(content, separator, header, verses);
    if (problem.kind == TableProblem::NoText) {
        MessageBox(Message(IDS_SOURCE_NO_TEXT, problem.line, strPath.c_str()));
        return FALSE;
    }
    if (problem.kind == TableProblem::UnclosedQuote) {
        MessageBox(Message(IDS_SOURCE_OPEN_QUOTE, problem.line, strPath.c_str()));
        return FALSE;
    }
    return TRUE;
}

// Each failure shows its own message before FALSE is returned, so callers add none. After FALSE,
// verses may be partly filled and must not be used.
BOOL CAddFromFileDlg::ReadSource(const CString& strPath, VerseArray& verses)
{
    FILE* pFile = nullptr;
    if (!OpenFileStream(pFile, strPath, "rb")) {
        MessageBox(TrF("Couldn't open %s", strPath.c_str()));
        return FALSE;
    }
    char head[4];
    // The first four bytes, with no name given, are enough to tell a verse file, which is then
    // read from the stream instead of being loaded whole as text. A shorter file just gives a
    // smaller nHead.
    const size_t nHead = std::fread(head, 1, sizeof(head), pFile);
    if (TellSourceKind("", std::string_view(head, nHead)) == SourceKind::VerseFile) {
        // The four bytes have been consumed, and ReadVerseFile needs the file from its start.
        std::rewind(pFile);
        VerseIndexArray entries;  // not kept: the verses are all the window needs
        const BOOL bRead = ReadVerseFile(pFile, entries, verses);
        std::fclose(pFile);
        if (!bRead)
            MessageBox(Tr("Doesn't seem to be a vlid Tumo file."));
        return bRead;
    }

    std::string content;
    bool bRead = false;
    try {
        // The stream already stands behind the head, so those bytes are put in first and the rest
        // follows them.
        content.assign(head, nHead);
        bRead = ReadWholeStream(pFile, content);
    } catch (const std::bad_alloc&) {
        std::fclose(pFile);
        MessageBox(Tr("mem"), Tr("malloc error"), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Closed before the result is looked at, so that none of the returns below has to do it.
    std::fclose(pFile);
    if (!bRead) {
        MessageBox(TrF("Couldn't open %s", strPath.c_str()));
        return FALSE;
    }

    // Asked a second time, now with the name and the whole content, to tell the text formats
    // apart.
    switch (TellSourceKind(strPath.str(), content)) {
    case SourceKind::Fortune:
        verses = ParseFortunes(content, PathBaseName(NativePath(strPath.str())), false);
        break;
    case SourceKind::Text:
        verses = ParseRecords(content);
        break;
    case SourceKind::Csv:
        if (!ReadTable(strPath, content, ',', verses))
            return FALSE;
        break;
    case SourceKind::Tsv:
        if (!ReadTable(strPath, content, '\t', verses))
            return FALSE;
        break;
    case SourceKind::VerseFile:
    case SourceKind::Unknown:
        // A verse file too short for its magic, or a file of no kind known.
        MessageBox(IsTumName(strPath.str()) ? CString(Tr("Doesn't seem to be a vlid Tumo file."))
                                            : Message(IDS_SOURCE_UNKNOWN, strPath.c_str()));
        return FALSE;
    }
    // A source that was read without error but holds nothing is refused too, so it cannot replace
    // the one on screen.
    if (verses.GetSize() == 0) {
        MessageBox(Message(IDS_SOURCE_NO_VERSES, strPath.c_str()));
        return FALSE;
    }
    return TRUE;
}

void CAddFromFileDlg::ShowSource(const CString& strCaption, VerseArray&& verses)
{
    m_sourceVerses = std::move(verses);
    m_listSource.ResetContent();
    ReleaseFreedVerses();  // the old source's
    // Drawing is off and room is reserved while the list fills, as a source can have a great many
    // rows.
    m_listSource.SetRedraw(FALSE);
    m_listSource.InitStorage(m_sourceVerses.GetSize(), 0);
    // Rows are added in array order and the list must not sort them, or a row would stand for
    // another verse.
    for (int i = 0; i < m_sourceVerses.GetSize(); ++i)
        m_listSource.AddString(m_sourceVerses[i].reference);
    m_listSource.SetRedraw(TRUE);
    UpdateData(FALSE);
    UpdateVerseCounts();
    SetWindowText(strCaption);
}

void CAddFromFileDlg::OnFileOpen()
{
    // Read into a list of its own and taken only whole, so that a file that fails leaves the
    // window as it was, and no entry on screen ever stands for a verse that is not there.
    CString strPath;
    if (!ChooseSource(strPath))
        return;
    VerseArray verses;
    if (!ReadSource(strPath, verses))
        return;
    // Set only after the read succeeded, so a failed open keeps the earlier name.
    m_strFileName = strPath;
    ShowSource(m_strFileName, std::move(verses));
}

#ifdef TUMO_HAVE_SWORD
void CAddFromFileDlg::OnFileOpenBible()
{
    CBibleDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    VerseArray verses;
    // Read into a local array for the same reason as in OnFileOpen: both refusals below leave the
    // open source alone.
    const BibleRead read = ReadWholeBibleCached(dlg.m_strModule.str(), verses);
    if (read.result != BibleRead::Ok) {
        MessageBox(Message(IDS_BIBLE_UNREADABLE, dlg.m_strModule.c_str()));
        return;
    }
    if (verses.GetSize() == 0) {
        MessageBox(Message(IDS_SOURCE_NO_VERSES, read.description.c_str()));
        return;
    }
    ShowSource(CString(read.description), std::move(verses));
}
#endif

// ---- taking verses over ----

void CAddFromFileDlg::OnAddSelected()
{
    if (m_listSource.GetSelCount() <= 0) {
        MessageBox(Tr(kSelectVerse));
        return;
    }
    std::vector<int> indexes;
    if (!GetSelectedIndexes(m_listSource, indexes))
        return;
    // The list and the array grow together, one entry each, which keeps their indexes equal.
    // Duplicates are not looked for: adding the same row twice gives two entries.
    for (const int nIndex : indexes) {
        CString strReference;
        m_listSource.GetText(nIndex, strReference);
        m_listAdd.AddString(strReference);
        m_versesToAdd.Add(m_sourceVerses[nIndex]);
    }
    m_bChanged = TRUE;
    UpdateVerseCounts();
}

void CAddFromFileDlg::OnAddGrouped()
{
    // Fetches the description as typed; without this the test below would see an old value.
    UpdateData(TRUE);
    if (m_listSource.GetSelCount() <= 0) {
        MessageBox(Tr(kSelectVerse));
        return;
    }
    if (m_strDescription.IsEmpty()) {
        MessageBox(Tr("You must enter a new description for the grouped verses."));
        m_editDescription.SetFocus();
        return;
    }
    std::vector<int> indexes;
    if (!GetSelectedIndexes(m_listSource, indexes))
        return;
    // The texts are joined with a line break between them and their references are dropped: "a"
    // and "b" become one verse "a\nb" under the description.
    CString strText;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0)
            strText += "\n";
        strText += m_sourceVerses[indexes[i]].text;
    }
    m_versesToAdd.Add(Verse{m_strDescription, strText});
    m_listAdd.AddString(m_strDescription);
    m_bChanged = TRUE;

    // The description and the selection are cleared, -1 meaning every row, so that the next group
    // starts empty. UpdateData(FALSE) then shows the emptied field.
    m_strDescription.Empty();
    m_listSource.SetSel(-1, FALSE);
    UpdateData(FALSE);
    UpdateVerseCounts();
}

void CAddFromFileDlg::OnDelete()
{
    if (m_listAdd.GetSelCount() <= 0)
        return;
    if (MessageBox(Tr("Delete selected verses?"), Tr("Question"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<int> indexes;
    if (!GetSelectedIndexes(m_listAdd, indexes))
        return;
    // One pass over the verses, and the list filled again with those kept at the place it
    // showed: deleting entry by entry would cost the square of their number.
    m_versesToAdd.RemoveAt(indexes);
    // Read before ResetContent, which loses the scroll position.
    const int nTop = m_listAdd.GetTopIndex();
    m_listAdd.SetRedraw(FALSE);
    m_listAdd.ResetContent();
    m_listAdd.InitStorage(m_versesToAdd.GetSize(), 0);
    for (int i = 0; i < m_versesToAdd.GetSize(); ++i)
        m_listAdd.AddString(m_versesToAdd[i].reference);
    m_listAdd.SetRedraw(TRUE);
    // Kept within the shorter list: with the top at 8 and 4 verses left, it becomes 3.
    if (m_versesToAdd.GetSize() > 0)
        m_listAdd.SetTopIndex(std::min(nTop, m_versesToAdd.GetSize() - 1));
    UpdateVerseCounts();
}

// ---- viewing ----

void CAddFromFileDlg::ViewSelected(const CListBox& list, const VerseArray& verses)
{
    // The list and the array passed in must belong together. Each selected verse gets its own box,
    // shown one after another.
    if (list.GetSelCount() <= 0)
        return;
    std::vector<int> indexes;
    if (!GetSelectedIndexes(list, indexes))
        return;
    for (const int nIndex : indexes)
        MessageBox(verses[nIndex].text, verses[nIndex].reference);
}

void CAddFromFileDlg::OnDblClkSourceList() { ViewSelected(m_listSource, m_sourceVerses); }

void CAddFromFileDlg::OnDblClkAddList() { ViewSelected(m_listAdd, m_versesToAdd); }

// ---- the search ----

void CAddFromFileDlg::FindVerses(const VerseArray& verses, const CString& strCriteria, VerseArray& matches)
{
    // Made once and used for every verse. Only the text is searched, not the reference.
    const CTextFinder finder(strCriteria.str());
    for (int i = 0; i < verses.GetSize(); ++i) {
        if (finder.IsIn(verses[i].text.str()))
            matches.Add(verses[i]);
    }
}

void CAddFromFileDlg::OnSearch()
{
    UpdateData(TRUE);
    if (m_strSearch.IsEmpty()) {
        MessageBox(Tr("You must enter some search criteria."));
        m_editSearch.SetFocus();
        return;
    }
    if (m_sourceVerses.GetSize() == 0) {
        MessageBox(Tr("No verses to search. You must open a verse file first."));
        m_editSearch.SetFocus();
        return;
    }

    CSearchResultsDlg dlg;
    m_strSearch.MakeLower();
    // The matches are copies, so the search window can work on them without touching the source.
    FindVerses(m_sourceVerses, m_strSearch, dlg.m_matches);
    if (dlg.m_matches.GetSize() == 0) {
        MessageBox(Tr("No matches found."));
        return;
    }
    // Points to a local object, so it is set only while DoModal runs. Through it QueryClose and
    // AppendCollected reach picks that have not been taken over yet.
    m_pSearchResultsDlg = &dlg;
    dlg.DoModal();
    m_pSearchResultsDlg = nullptr;

    // Done however the search window was closed, since its result is not looked at; picks that are
    // not wanted must already be gone from m_chosen.
    TakeOverPicks(dlg);
    dlg.m_matches.RemoveAll();
}

void CAddFromFileDlg::TakeOverPicks(CSearchResultsDlg& dlg)
{
    for (int i = 0; i < dlg.m_chosen.GetSize(); ++i) {
        m_versesToAdd.Add(dlg.m_chosen[i]);
        m_listAdd.AddString(dlg.m_chosen[i].reference);
    }
    // Picks count as "<" does: CANCEL asks before they are dropped.
    if (dlg.m_chosen.GetSize() > 0)
        m_bChanged = TRUE;
    // Emptied so that nothing is added twice: QueryClose may take the picks while the search
    // window is still open, and OnSearch calls this again when DoModal returns.
    dlg.m_chosen.RemoveAll();
    UpdateVerseCounts();
}

// ---- closing ----

void CAddFromFileDlg::OnOK()
{
    // With nothing collected, OK ends as a cancel. m_bChanged is cleared first, or QueryClose
    // would ask about picks that have all been deleted, and a Yes there would lead back here.
    if (m_versesToAdd.GetSize() == 0) {
        m_bChanged = FALSE;
        OnCancel();
        return;
    }
    // Only the source is let go; m_versesToAdd stays for AppendCollected.
    m_sourceVerses.RemoveAll();
    CToolTipDialog::OnOK();
}

void CAddFromFileDlg::OnCancel() { QueryClose(); }

// FALSE only when the user chooses Cancel at the question, which leaves the window and the picks
// as they are. On the other paths the dialog has been ended.
BOOL CAddFromFileDlg::QueryClose()
{
    CSearchResultsDlg* pResults = m_pSearchResultsDlg;
    if (m_bChanged || (pResults && pResults->m_chosen.GetSize() > 0)) {
        const int nAnswer = MessageBox(Tr("Add verses?"), Tr("Question"), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return FALSE;
        if (nAnswer == IDYES) {
            // Before OnOK, which looks at the number of collected verses and would treat none as a
            // cancel.
            if (pResults)
                TakeOverPicks(*pResults);
            OnOK();
            return TRUE;
        }
    }
    // Dropped here as well, or OnSearch would still take them over once the search window returns.
    if (pResults)
        pResults->m_chosen.RemoveAll();
    m_sourceVerses.RemoveAll();
    m_versesToAdd.RemoveAll();
    // The base class is called directly; this class's own OnCancel would come back to QueryClose.
    CToolTipDialog::OnCancel();
    return TRUE;
}

// Only copies, so the window can go on afterwards. The picks of a search window still open follow
// those already collected.
void CAddFromFileDlg::AppendCollected(VerseArray& verses) const
{
    for (int i = 0; i < m_versesToAdd.GetSize(); ++i)
        verses.Add(m_versesToAdd[i]);
    if (m_pSearchResultsDlg) {
        for (int i = 0; i < m_pSearchResultsDlg->m_chosen.GetSize(); ++i)
            verses.Add(m_pSearchResultsDlg->m_chosen[i]);
    }
}

// Goes through OnCancel, so the button asks about unsaved picks like the other ways of closing.
void CAddFromFileDlg::OnCloseCommand() { OnCancel(); }
