// Message numbers, notification codes, styles and result codes. Qt-free.
#pragma once

#include "wintypes.h"

// Dialog results and standard command ids.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
// Results are numbers to compare, not truth values: IDNO is as nonzero as IDYES.
#define IDNO 7
#define IDC_STATIC (-1)
#define ID_HELP 57670

// Message box flags.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
// The button sets are numbers in the low four bits, not separate flags. Mask before comparing:
// MB_YESNO with MB_ICONQUESTION is 0x24, and 0x24 & 0x0F gives 4, MB_YESNO.
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
// The icons are numbers as well: MB_ICONEXCLAMATION (0x30) contains the bits of both MB_ICONHAND
// and MB_ICONQUESTION, so a test for a single bit would mistake it for either.
#define MB_ICONMASK 0x000000F0u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_ENDSESSION 0x0016
#define WM_QUERYDRAGICON 0x0037
#define WM_ICONERASEBKGND 0x0027
#define WM_SETICON 0x0080
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// Lower end of the mouse message range, which WM_MOUSELAST closes. Both share their number with a
// real message, so a switch cannot have a case for WM_MOUSEFIRST and for WM_MOUSEMOVE.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
// Numbers from here up belong to the window class, so the same value can mean different things to
// different windows. The TTM_ messages below count from it: TTM_ACTIVATE is 0x0401.
#define WM_USER 0x0400

#define ICON_SMALL 0
#define ICON_BIG 1

// Button notifications, messages and states.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
// A bit apart from the check state: a checked button that also has the focus reads 0x0009, so mask
// out the part wanted before comparing.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Edit notifications and messages.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LIMITTEXT 0x00C5
#define EM_SETREADONLY 0x00CF

// List box notifications, messages and results.
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
// Negative because 0 is a valid index or count; keep results in a signed type when testing for it.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETTOPINDEX 0x0197
#define LB_INITSTORAGE 0x01A8

// Drop-down list (combo box) styles, notifications and messages.
#define CBS_DROPDOWNLIST 0x0003u
// Has the same number as LBN_SELCHANGE, so a notification code means something only together with
// the control it came from.
#define CBN_SELCHANGE 1
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
// The length leaves out the terminator, so a buffer for CB_GETLBTEXT needs one byte more.
#define CB_GETLBTEXTLEN 0x0149
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E

// Tooltip messages and delay kinds.
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Another name for SW_SHOWNORMAL, as SW_MAXIMIZE is for SW_SHOWMAXIMIZED; a switch can list only
// one of each pair.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// System metrics.
#define SM_CXICON 11
#define SM_CYICON 12

// Menus.
#define MF_STRING 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
// A ticked check box entry carries this and MF_CHECKABLE, 0x00010008 together. Flags cut to 16
// bits would keep the tick and lose the box.
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_SEPARATOR 0x0800u
// This platform's own: an entry that shows a check box, ticked or not (MF_CHECKED), where the
// desktop's menus draw empty boxes too.
#define MF_CHECKABLE 0x00010000u
#define TPM_LEFTALIGN 0x0000u
#define TPM_LEFTBUTTON 0x0000u
// Makes the menu call return the chosen command's id instead of sending it as a command.
#define TPM_RETURNCMD 0x0100u

// Notification-area icon.
#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
// The NIF_ bits say which fields of the icon data are filled in; all three together are 7.
#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u

// Window styles used by dialog templates.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
// Two bits, one of them WS_BORDER. A window with only a border gives a nonzero result for style &
// WS_CAPTION, so compare the result with the whole of WS_CAPTION.
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
// The same bit as WS_GROUP, and WS_MAXIMIZEBOX the same as WS_TABSTOP: controls read them as group
// and tab stop, top-level windows as title bar buttons.
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_APPWINDOW 0x00040000u
// The low 16 bits mean what the window's class makes of them: 0x80 is this frame on a dialog and
// ES_AUTOHSCROLL on an edit field.
#define DS_MODALFRAME 0x80u
#define DS_SETFONT 0x40u
#define DS_CENTER 0x0800u

#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_OWNERDRAW 0xBu
// Button types are numbers, not flags: BS_AUTOCHECKBOX (3) has the bits of BS_DEFPUSHBUTTON and
// BS_CHECKBOX. Masking 0x50010003 leaves 3.
#define BS_TYPEMASK 0xFu

#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
// From here on the edit styles are separate bits that combine: a read-only multiline field is
// 0x0804.
#define ES_MULTILINE 0x0004u
#define ES_UPPERCASE 0x0008u
#define ES_AUTOVSCROLL 0x0040u
#define ES_AUTOHSCROLL 0x0080u
#define ES_READONLY 0x0800u
#define ES_WANTRETURN 0x1000u
#define ES_NUMBER 0x2000u

#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
// Has the bits of SS_CENTER and SS_RIGHT, so compare the type as a whole number.
#define SS_ICON 0x3u

#define LBS_NOTIFY 0x0001u
#define LBS_SORT 0x0002u
#define LBS_MULTIPLESEL 0x0008u
#define LBS_NOINTEGRALHEIGHT 0x0100u
#define LBS_EXTENDEDSEL 0x0800u

// File dialog flags.
#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_FILEMUSTEXIST 0x00001000u

// ShellExecute results of 32 or less are failures.
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31
