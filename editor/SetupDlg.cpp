#include "editor/SetupDlg.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/recoveryfile.h"
#include "editor/AddFromFileDlg.h"

namespace {

const char kSaveQuestion[] = "Save changes?";
const char kFillInBoth[] = "You must fill in a reference and a verse before you can add.";
const char kNothingToSave[] = "Nothing to save.";

} // namespace

BEGIN_MESSAGE_MAP(CSetupDlg, CToolTipDialog)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_NEW, OnNew)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_TOP, OnTop)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
    ON_BN_CLICKED(IDC_BOTTOM, OnBottom)
    ON_COMMAND(ID_FILE_SAVE_AS_VERSES, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SAVE_VERSES, OnFileSave)
    ON_COMMAND(ID_FILE_OPEN_VERSES, OnFileOpen)
    ON_COMMAND(ID_FILE_NEW_VERSES, OnFileNew)
    ON_COMMAND(ID_FILE_ADD_FROM_FILE, OnFileAddFromFile)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseCommand)
    ON_LBN_SELCHANGE(IDC_VERSE_LIST, OnSelChangeVerseList)
    ON_BN_CLICKED(IDC_RANDOM_ORDER, OnOptionClicked)
    ON_BN_CLICKED(IDC_IN_ORDER, OnOptionClicked)
    ON_BN_CLICKED(IDC_ALWAYS_ON_TOP, OnOptionClicked)
    ON_EN_CHANGE(IDC_MINUTES, OnChangeMinutes)
    ON_WM_ENDSESSION()
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(CWnd* pParent)
    : CToolTipDialog(CSetupDlg::IDD, pParent), m_bChanged(FALSE), m_nSelected(-1),
      m_pAddFromFileDlg(nullptr)
{
    m_hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
}

CSetupDlg::~CSetupDlg() = default;

void CSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CToolTipDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REFERENCE, m_editReference);
    DDX_Text(pDX, IDC_REFERENCE, m_strReference);
    DDX_Control(pDX, IDC_VERSE_TEXT, m_editText);
    DDX_Text(pDX, IDC_VERSE_TEXT, m_strText);
    DDX_Control(pDX, IDC_FILENAME, m_editFileName);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Control(pDX, IDC_VERSE_LIST, m_listVerses);
    DDX_Control(pDX, IDC_RANDOM_ORDER, m_btnRandomOrder);
    DDX_Control(pDX, IDC_IN_ORDER, m_btnInOrder);
    DDX_Control(pDX, IDC_ALWAYS_ON_TOP, m_btnAlwaysOnTop);
    DDX_Control(pDX, IDC_MINUTES, m_editMinutes);
    DDX_Text(pDX, IDC_MINUTES, m_strMinutes);
    DDX_Control(pDX, IDC_UP, m_btnUp);
    DDX_Control(pDX, IDC_DOWN, m_btnDown);
    DDX_Control(pDX, IDC_TOP, m_btnTop);
    DDX_Control(pDX, IDC_BOTTOM, m_btnBottom);
    DDX_Control(pDX, IDC_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_NEW, m_btnNew);
    DDX_Control(pDX, IDC_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_LIST_LABEL, m_staticListLabel);
}

BOOL CSetupDlg::OnInitDialog()
{
    m_btnUp.AutoLoad(IDC_UP, this);
    m_btnDown.AutoLoad(IDC_DOWN, this);
    m_btnTop.AutoLoad(IDC_TOP, this);
    m_btnBottom.AutoLoad(IDC_BOTTOM, this);
    m_btnDelete.AutoLoad(IDC_DELETE, this);
    m_btnNew.AutoLoad(IDC_NEW, this);
    m_btnAdd.AutoLoad(IDC_ADD, this);
    m_btnClose.AutoLoad(IDC_CLOSE, this);
    CToolTipDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_editReference.SetFocus();
    m_btnInOrder.SetCheck(BST_CHECKED);
    m_btnAlwaysOnTop.SetCheck(BST_CHECKED);
    m_editMinutes.LimitText(3);
    m_strMinutes = "60";
    m_listVerses.SetHorizontalExtent(500);
    UpdateData(FALSE);

    CreateToolTips();

    m_editReference.SetModify(FALSE);
    m_editText.SetModify(FALSE);
    m_bChanged = FALSE;
    UpdateVerseCount();
    return FALSE;  // the focus is set
}

void CSetupDlg::UpdateVerseCount()
{
    CString strCount;
    strCount.Format("%i Verses:", m_verses.GetSize());
    m_staticListLabel.SetWindowText(strCount);
}

// ---- changes and closing ----

BOOL CSetupDlg::IsModified()
{
    return m_editReference.GetModify() || m_editText.GetModify() || m_bChanged;
}

// The fields hold a verse the user typed with no verse chosen, not yet added; m_strReference
// and m_strText as the last UpdateData(TRUE) read them. What the fields merely still show (after
// verses were taken over) was typed by nobody.
BOOL CSetupDlg::IsVerseTyped()
{
    return m_listVerses.GetCurSel() == LB_ERR && (m_editReference.GetModify() || m_editText.GetModify()) &&
           (!m_strReference.IsEmpty() || !m_strText.IsEmpty());
}

BOOL CSetupDlg::QuerySaveChanges()
{
    if (!IsModified())
        return TRUE;
    const int nAnswer = MessageBox(kSaveQuestion, "Question", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL)
        return FALSE;
    if (nAnswer == IDNO)
        return TRUE;

    // A verse typed into the fields and not yet added is saved with the rest.
    UpdateData(TRUE);
    if (IsVerseTyped()) {
        if (m_strReference.IsEmpty() || m_strText.IsEmpty()) {
            MessageBox(kFillInBoth);
            m_editReference.SetFocus();
            return FALSE;
        }
        OnAdd();
    }
    // Going on without a save would lose the changes; with nothing to save there is nothing to lose.
    return SaveFile() != Save::NotSaved;
}

BOOL CSetupDlg::CloseEditor()
{
    if (m_pAddFromFileDlg) {
        if (!m_pAddFromFileDlg->QueryClose())
            return FALSE;
        TakeOver(*m_pAddFromFileDlg);
    }
    if (!QuerySaveChanges())
        return FALSE;
    m_verses.RemoveAll();
    ReleaseFreedVerses();
    CToolTipDialog::OnCancel();
    return TRUE;
}

// Enter never closes the editor; in the verse field it breaks the line.
void CSetupDlg::OnOK() {}

void CSetupDlg::OnCancel() { CloseEditor(); }

void CSetupDlg::OnCloseCommand() { OnCancel(); }

// ---- File menu ----

void CSetupDlg::OnFileNew()
{
    if (!QuerySaveChanges())
        return;
    m_editReference.SetModify(FALSE);
    m_editText.SetModify(FALSE);
    m_nSelected = -1;
    m_verses.RemoveAll();
    ReleaseFreedVerses();
    m_strReference.Empty();
    m_strFileName.Empty();
    m_encoding = VerseEncoding::Windows1252;
    m_strText.Empty();
    m_listVerses.ResetContent();
    m_strMinutes = "60";
    m_bChanged = TRUE;
    UpdateData(FALSE);
    UpdateVerseCount();
}

void CSetupDlg::OnFileOpen()
{
    if (!QuerySaveChanges())
        return;
    // The chosen name becomes the editor's file only once the file has been read.
    CString strPath;
    if (!ChooseVerseFile(strPath, TRUE))
        return;
    FILE* pFile = nullptr;
    if (!OpenFileStream(pFile, strPath, "rb")) {
        MessageBox("Couldn't open " + strPath);
        return;
    }
    VerseIndexArray entries;  // not kept: a save writes the index anew
    VerseArray verses;
    DisplayOptions options;
    VerseEncoding encoding = VerseEncoding::Windows1252;
    const BOOL bRead = ReadVerseFile(pFile, entries, verses, &options, &encoding, VerseLineBreaks::CrLf,
                                      VerseTexts::InBackground);
    std::fclose(pFile);
    if (!bRead) {
        MessageBox("Doesn't seem to be a valid Tumo file.");
        return;
    }

    m_strFileName = strPath;
    m_encoding = encoding;
    m_verses = std::move(verses);
    m_listVerses.ResetContent();
    ReleaseFreedVerses();  // the old file's
    m_strText.Empty();
    m_strReference.Empty();
    m_nSelected = -1;
    m_listVerses.SetRedraw(FALSE);
    m_listVerses.InitStorage(m_verses.GetSize(), 0);
    for (int i = 0; i < m_verses.GetSize(); ++i)
        m_listVerses.AddString(m_verses.ReferenceAt(i));  // the texts may still be on their way
    m_listVerses.SetRedraw(TRUE);
    const BOOL bRandom = options.randomOrder != 0;
    m_btnRandomOrder.SetCheck(bRandom ? BST_CHECKED : BST_UNCHECKED);
    m_btnInOrder.SetCheck(bRandom ? BST_UNCHECKED : BST_CHECKED);
    m_btnAlwaysOnTop.SetCheck(options.alwaysOnTop != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_strMinutes = GetMinutesText(options);
    UpdateData(FALSE);
    UpdateVerseCount();

    // What is shown is what the file holds.
    m_editReference.SetModify(FALSE);
    m_editText.SetModify(FALSE);
    m_bChanged = FALSE;
}

void CSetupDlg::OnFileSave() { SaveFile(); }

void CSetupDlg::OnFileSaveAs() { SaveFileAs(); }

CSetupDlg::Save CSetupDlg::SaveFile()
{
    return m_strFileName.IsEmpty() ? SaveFileAs() : SaveVerseFile();
}

CSetupDlg::Save CSetupDlg::SaveFileAs()
{
    if (m_listVerses.GetCount() == 0) {
        MessageBox(kNothingToSave);
        return Save::NothingToSave;
    }
    if (!ChooseVerseFile(m_strFileName, FALSE))
        return Save::NotSaved;
    m_editFileName.SetWindowText(m_strFileName);
    return SaveVerseFile();
}

CSetupDlg::Save CSetupDlg::SaveVerseFile()
{
    OnSelChangeVerseList();  // the verse in the fields first
    UpdateData(TRUE);
    if (m_verses.GetSize() == 0) {
        MessageBox(kNothingToSave);
        return Save::NothingToSave;
    }

    const DisplayOptions options = OptionsFromControls();
    VerseEncoding written = m_encoding;

    // Written to a new file that replaces the old one only once it is complete, without a
    // message in between, so the display never reads a half-written file.
    switch (ReplaceVerseFile(m_strFileName, m_verses, options, m_encoding, &written)) {
    case VerseSave::CannotOpen:
        MessageBox("Couldn't open " + m_strFileName);
        return Save::NotSaved;
    case VerseSave::Failed:
        MessageBox(VerseSaveFailedMessage(m_strFileName));
        return Save::NotSaved;
    case VerseSave::Saved:
        break;
    }
    m_encoding = written;  // a file once written in UTF-8 stays so
    m_bChanged = FALSE;
    MessageBox(m_strFileName + "\nsaved successfully.");
    return Save::Saved;
}

// m_strMinutes as the last UpdateData(TRUE) read it.
DisplayOptions CSetupDlg::OptionsFromControls()
{
    DisplayOptions options;
    options.randomOrder = m_btnRandomOrder.GetCheck() == BST_CHECKED ? 1 : 0;
    SetMinutesText(options, m_strMinutes.IsEmpty() ? "60" : m_strMinutes.c_str());
    options.alwaysOnTop = m_btnAlwaysOnTop.GetCheck() == BST_CHECKED ? 1 : 0;
    return options;
}

// Logout or a signal ends Tumo with no one to ask. Unsaved verses are not lost: they go, with
// the verse being edited and then the verses collected in Add From File, to a recovery file of
// their own (core/recoveryfile.h names it). The user's own file is never written without being
// asked, nor any other file.
void CSetupDlg::OnEndSession(BOOL bEnding)
{
    if (!bEnding)
        return;
    VerseArray collected;
    if (m_pAddFromFileDlg)
        m_pAddFromFileDlg->AppendCollected(collected);
    if (!IsModified() && collected.GetSize() == 0)
        return;
    OnSelChangeVerseList();  // reads the fields, and commits them into a chosen verse
    if (IsVerseTyped() && !m_strReference.IsEmpty() && !m_strText.IsEmpty())
        m_verses.Add(Verse{m_strReference, m_strText});
    for (int i = 0; i < collected.GetSize(); ++i) {
        collected[i].text.Replace("\n", "\r\n");
        m_verses.Add(collected[i]);
    }
    if (m_verses.GetSize() == 0)
        return;
    WriteRecoveryFile(m_strFileName, m_verses, OptionsFromControls(), m_encoding);
}

void CSetupDlg::OnFileAddFromFile()
{
    CAddFromFileDlg dlg;
    m_pAddFromFileDlg = &dlg;
    const INT_PTR nResult = dlg.DoModal();
    m_pAddFromFileDlg = nullptr;
    if (nResult == IDOK)
        TakeOver(dlg);
}

void CSetupDlg::TakeOver(CAddFromFileDlg& dlg)
{
    if (dlg.m_versesToAdd.GetSize() == 0)
        return;  // nothing handed over, or taken over already at Quit

    // What was typed into the chosen verse is kept before the list loses its selection.
    OnSelChangeVerseList();
    m_bChanged = TRUE;
    m_listVerses.SetCurSel(-1);
    m_nSelected = -1;
    m_listVerses.SetRedraw(FALSE);
    m_listVerses.InitStorage(dlg.m_versesToAdd.GetSize(), 0);
    for (int i = 0; i < dlg.m_versesToAdd.GetSize(); ++i) {
        Verse& verse = dlg.m_versesToAdd[i];
        m_listVerses.AddString(verse.reference);
        verse.text.Replace("\n", "\r\n");
        m_verses.Add(verse);
    }
    m_listVerses.SetRedraw(TRUE);
    dlg.m_versesToAdd.RemoveAll();
    UpdateVerseCount();
}

// ---- the display options ----

void CSetupDlg::OnOptionClicked() { m_bChanged = TRUE; }

// The field also reports the program's own changes; only typing counts.
void CSetupDlg::OnChangeMinutes()
{
    if (m_editMinutes.GetModify())
        m_bChanged = TRUE;
}

// ---- the list ----

void CSetupDlg::OnSelChangeVerseList()
{
    UpdateData(TRUE);
    const int nSel = m_listVerses.GetCurSel();
    if (nSel == LB_ERR)
        return;
    if (m_nSelected != -1) {
        m_verses[m_nSelected].text = m_strText;
        m_verses[m_nSelected].reference = m_strReference;
        m_listVerses.DeleteString(static_cast<UINT>(m_nSelected));
        m_listVerses.InsertString(m_nSelected, m_strReference);
    }
    m_strReference = m_verses[nSel].reference;
    m_strText = m_verses[nSel].text;
    UpdateData(FALSE);
    m_nSelected = nSel;
    m_listVerses.SetCurSel(nSel);
    m_bChanged = TRUE;
}

void CSetupDlg::OnNew()
{
    OnSelChangeVerseList();
    m_strReference.Empty();
    m_strText.Empty();
    UpdateData(FALSE);
    m_listVerses.SetCurSel(-1);
    m_nSelected = -1;
    m_editReference.SetFocus();
}

void CSetupDlg::OnAdd()
{
    UpdateData(TRUE);
    if (m_strReference.IsEmpty() || m_strText.IsEmpty()) {
        MessageBox(kFillInBoth);
        m_editReference.SetFocus();
        return;
    }
    m_verses.Add(Verse{m_strReference, m_strText});
    m_listVerses.AddString(m_strReference);
    UpdateVerseCount();
    m_bChanged = TRUE;
    OnNew();
}

void CSetupDlg::OnDelete()
{
    const int nSel = m_listVerses.GetCurSel();
    if (nSel == LB_ERR) {
        MessageBox("You must select a verse to delete.");
        return;
    }
    if (MessageBox("Delete " + m_verses[nSel].reference, "Question", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(TRUE);  // keeps the minutes typed since the file was read
    m_listVerses.DeleteString(static_cast<UINT>(nSel));
    m_verses.RemoveAt(nSel);
    m_strReference.Empty();
    m_strText.Empty();
    UpdateData(FALSE);
    m_nSelected = -1;
    UpdateVerseCount();
    m_bChanged = TRUE;
}

void CSetupDlg::OnUp() { MoveSelectedVerse(MOVE_UP); }
void CSetupDlg::OnDown() { MoveSelectedVerse(MOVE_DOWN); }
void CSetupDlg::OnTop() { MoveSelectedVerse(MOVE_TOP); }
void CSetupDlg::OnBottom() { MoveSelectedVerse(MOVE_BOTTOM); }

// Moves the stored verse; changes still in the fields follow it and are committed later.
void CSetupDlg::MoveSelectedVerse(int nKind)
{
    const int nSel = m_listVerses.GetCurSel();
    if (nSel == LB_ERR)
        return;
    const int nCount = m_listVerses.GetCount();
    if (nSel == 0 && (nKind == MOVE_UP || nKind == MOVE_TOP))
        return;
    if (nSel == nCount - 1 && (nKind == MOVE_DOWN || nKind == MOVE_BOTTOM))
        return;

    int nNew = 0;
    switch (nKind) {
    case MOVE_UP: nNew = nSel - 1; break;
    case MOVE_DOWN: nNew = nSel + 1; break;
    case MOVE_TOP: nNew = 0; break;
    case MOVE_BOTTOM: nNew = nCount - 1; break;
    default: return;
    }

    const Verse verse = m_verses[nSel];
    m_verses.RemoveAt(nSel);
    m_listVerses.DeleteString(static_cast<UINT>(nSel));
    if (nKind == MOVE_BOTTOM) {
        m_verses.SetAtGrow(m_verses.GetSize(), verse);
        m_listVerses.AddString(m_verses[nNew].reference);
    } else {
        m_verses.InsertAt(nNew, verse);
        m_listVerses.InsertString(nNew, m_verses[nNew].reference);
    }
    m_nSelected = nNew;
    m_listVerses.SetCurSel(nNew);
    m_bChanged = TRUE;
}
