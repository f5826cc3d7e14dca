// The verse file editor, "Verses File Setup": the verses of one file in a list, the two texts of
// the chosen verse in two fields, the file's display options; File > New, Open, Save, Save As and
// Add From File.
//
// Edits are committed implicitly: the fields hold the chosen verse's texts, and reach m_verses
// when another verse is chosen, at NEW and ADD, and when the file is saved.
#pragma once

#include "core/verse.h"
#include "core/versefile.h"
#include "core/versefilehelper.h"
#include "platform/bitmapbutton.h"
#include "res/resource.h"
#include "ui/ToolTipDialog.h"

class CAddFromFileDlg;

class CSetupDlg : public CToolTipDialog, public CVerseFileHelper {
public:
    explicit CSetupDlg(CWnd* pParent = nullptr);
    ~CSetupDlg() override;

    enum { IDD = IDD_SETUP };

    // Closes the window as CLOSE does, asking first when there are changes; an Add From File
    // window still open asks about its verses before that, and those it hands over join the
    // list first. FALSE when the user kept a window open (Cancel, or a save that did not happen).
    BOOL CloseEditor();

    // File menu.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileAddFromFile();

    // The list and its buttons.
    void OnSelChangeVerseList();
    void OnAdd();
    void OnNew();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnTop();
    void OnBottom();
    void OnCloseCommand();

    // The session ends: no one is asked; unsaved verses, and those collected in an Add From File
    // window still open, go to a recovery file.
    void OnEndSession(BOOL bEnding);

    // The display options.
    void OnOptionClicked();
    void OnChangeMinutes();

    void UpdateVerseCount();

    enum { MOVE_UP = 1, MOVE_DOWN = 2, MOVE_TOP = 3, MOVE_BOTTOM = 4 };
    void MoveSelectedVerse(int nKind);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    VerseArray m_verses;  // texts hold "\r\n" line breaks
    CEdit m_editFileName;
    CString m_strFileName;  // empty for a file that has no name yet
    CEdit m_editReference;
    CEdit m_editText;
    CListBox m_listVerses;
    CString m_strText;
    CString m_strReference;
    BOOL m_bChanged;
    CButton m_btnRandomOrder;
    CButton m_btnInOrder;
    CEdit m_editMinutes;
    CString m_strMinutes;
    CStatic m_staticListLabel;
    CBitmapButton m_btnUp;
    CBitmapButton m_btnDown;
    CBitmapButton m_btnTop;
    CBitmapButton m_btnBottom;
    CBitmapButton m_btnDelete;
    CBitmapButton m_btnNew;
    CBitmapButton m_btnAdd;
    CBitmapButton m_btnClose;
    CButton m_btnAlwaysOnTop;
    int m_nSelected;  // the verse the fields hold, -1 for none
    HICON m_hIcon;
    CAddFromFileDlg* m_pAddFromFileDlg;  // Add From File while it runs

private:
    enum class Save { Saved, NothingToSave, NotSaved };

    BOOL IsModified();
    BOOL IsVerseTyped();
    // The "Save changes?" question of New, Open and closing: TRUE when the command may go on.
    BOOL QuerySaveChanges();
    Save SaveFile();
    Save SaveFileAs();
    Save SaveVerseFile();
    DisplayOptions OptionsFromControls();
    // Appends the verses the window hands over, if any are left to take.
    void TakeOver(CAddFromFileDlg& dlg);

    DECLARE_MESSAGE_MAP()
};
