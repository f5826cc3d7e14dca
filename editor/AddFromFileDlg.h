// "Add From File": verses taken out of a source, into a list of verses to add to the file in the
// editor. The source is a verse file, a fortune collection, a text or CSV file, or an installed
// Bible. "<" copies the selected source verses, "<<" merges them into one
// verse under a new description, SEARCH picks them by their text. The source is only read.
//
// Both lists keep the "\n" line breaks of the verse file; the editor turns them into "\r\n"
// when it takes the verses over.
#pragma once

#include <vector>

#include "core/verse.h"
#include "core/versefilehelper.h"
#include "platform/bitmapbutton.h"
#include "res/resource.h"
#include "ui/ToolTipDialog.h"

class CSearchResultsDlg;

class CAddFromFileDlg : public CToolTipDialog, public CVerseFileHelper {
public:
    explicit CAddFromFileDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_ADD_FROM_FILE };

    void OnFileOpen();
#ifdef TUMO_HAVE_SWORD
    void OnFileOpenBible();
#endif
    void OnAddSelected();
    void OnAddGrouped();
    void OnDelete();
    void OnSearch();
    void OnDblClkSourceList();
    void OnDblClkAddList();
    void OnCloseCommand();

    // CANCEL, and Quit while the window is open: asks "Add verses?" when verses were collected
    // (picks in a Search Results window still open count). Yes ends the window as CLOSE does,
    // with those picks among the verses to add; No drops them. FALSE when the user answered
    // Cancel: the window, and every window above it, stays as it was.
    BOOL QueryClose();
    // Appends the verses collected so far to `verses`, the picks of a Search Results window
    // still open after them; "\n" line breaks.
    void AppendCollected(VerseArray& verses) const;

    void UpdateVerseCounts();

    // Appends to `matches` every verse whose text holds `strCriteria`, in the order of `verses`;
    // letter case, in every script, does not count.
    static void FindVerses(const VerseArray& verses, const CString& strCriteria, VerseArray& matches);

    VerseArray m_sourceVerses;
    VerseArray m_versesToAdd;  // read by the editor after IDOK
    BOOL m_bChanged;  // verses were put into m_versesToAdd: CANCEL asks first
    CSearchResultsDlg* m_pSearchResultsDlg;  // the search's results while they are shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CListBox m_listSource;
    CListBox m_listAdd;
    CString m_strFileName;
    CEdit m_editDescription;
    CString m_strDescription;
    CBitmapButton m_btnDelete;
    CBitmapButton m_btnSearch;
    CBitmapButton m_btnClose;
    CBitmapButton m_btnCancel;
    CEdit m_editSearch;
    CString m_strSearch;
    CStatic m_staticListLabel;
    CStatic m_staticAddListLabel;

private:
    // The file dialog for a source: the name as chosen, ".tum" added only to a name without an
    // extension that names no file while the verse file filter is chosen.
    BOOL ChooseSource(CString& strPath);  // strPath: the chosen path on TRUE
    // Reads the source at strPath, whatever its kind, into `verses`; FALSE after the message
    // that says why not.
    BOOL ReadSource(const CString& strPath, VerseArray& verses);
    BOOL ReadTable(const CString& strPath, const std::string& content, char separator, VerseArray& verses);
    // The verses become the source, the list shows them and the caption names the source.
    void ShowSource(const CString& strCaption, VerseArray&& verses);
    // The indexes of the list's selected entries, in ascending order. FALSE, after the "mem"
    // box, when there is no memory for them.
    BOOL GetSelectedIndexes(const CListBox& list, std::vector<int>& indexes);
    // Shows each selected verse in a box of its own, its reference as the caption.
    void ViewSelected(const CListBox& list, const VerseArray& verses);
    // The picks of the results window join the verses to add, and leave the window.
    void TakeOverPicks(CSearchResultsDlg& dlg);

    DECLARE_MESSAGE_MAP()
};
