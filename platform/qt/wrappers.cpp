// The controls' wrappers: CButton, CEdit and CListBox send their control its messages.
#include <string>

#include "platform/window.h"

// The check state is kept by the control, not in the wrapper, so each call asks again and the
// LRESULT is narrowed to int. m_hWnd must already name the control, since none of these wrappers
// tests it first.
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check)); }

BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(modified)); }
void CEdit::LimitText(int max) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(max)); }
// The start goes in wParam and the end in lParam. The third argument, noScroll in the class, is
// not passed on, so its value makes no difference here.
void CEdit::SetSel(int start, int end, BOOL) { ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end); }

int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL)); }
// The cast turns an index of -1 into a WPARAM with every bit set.
int CListBox::SetCurSel(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::SetSel(int index, BOOL select)
{
    // This message takes its arguments the other way round from the other index calls: the flag is
    // wParam and the index lParam. SetSel(3) sends 1 and 3; swapped, it would name entry 1.
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, static_cast<WPARAM>(select), index));
}
int CListBox::GetSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT)); }
// The array's address travels in lParam, so `items` must have room for `maxItems` ints and stay
// valid during the call.
int CListBox::GetSelItems(int maxItems, int* items) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
}
int CListBox::AddString(LPCSTR text) { return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CListBox::InsertString(int index, LPCSTR text)
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, index)); }
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT); }
int CListBox::InitStorage(int nItems, UINT nBytes)
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_INITSTORAGE, static_cast<WPARAM>(nItems), static_cast<LPARAM>(nBytes)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
void CListBox::SetHorizontalExtent(int extent)
{
    ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent));
}
int CListBox::GetTextLen(int index) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
void CListBox::GetText(int index, CString& text) const
{
    // The length is asked first because LB_GETTEXT is given no buffer size and relies on the
    // caller having made enough room.
    const int length = GetTextLen(index);
    // A negative length is the control's error answer, as for a bad index. Without this test, -1
    // plus 1 would wrap to an empty buffer, and the resize below would ask for a huge one.
    if (length < 0) {
        text.Empty();
        return;
    }
    // One char more than the text, for the terminating 0 the control writes: "abc" has length 3
    // and needs 4.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    // Cuts the terminating 0 off again, or it would count as part of the string.
    buffer.resize(static_cast<size_t>(length));
    text = CString(std::move(buffer));
}


int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index))); }
int CComboBox::AddString(LPCSTR text) { return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
void CComboBox::ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT); }
// Works in two steps like CListBox::GetText, but with the combo box's own messages; an error
// empties `text`.
void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    if (length < 0) {
        text.Empty();
        return;
    }
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    // Passing the length leaves the terminating 0 out of the copy.
    text = CString(buffer.c_str(), length);
}
