// USER's dialogs, standard controls, menus, message boxes, the clipboard and the help viewer.
// user.h includes it at its end; it includes user.h for MSG and the window types, so that either
// header may be included first.
#pragma once
#include "types.h"
#include "user.h"

// Gives programs the numbers and prototypes for talking to windows of the built-in classes. A
// program picks a control's look and behaviour with style bits, drives it with messages, and hears
// back through WM_COMMAND, which carries one of the notification codes; owner-drawn items come
// back as structures to be filled in or drawn from. The control messages are offsets from WM_USER
// and repeat from class to class, so a number has a meaning only together with the class of the
// window that receives it. The values are those of Windows 3.x apart from the few marked as the
// layer's own, so they must not be renumbered.
W16_BEGIN_C_API

// ---- Dialogs -----------------------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DLGWINDOWEXTRA 30  // the window words a dialog class's windows need for the dialog manager

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define MSGF_DIALOGBOX 0  // WM_ENTERIDLE's wParam while a dialog or message box waits
#define MSGF_MENU 2

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM param);
// From a template in memory (a driver's setup dialog, a box built at run time).
typedef struct W16DialogTemplate W16DialogTemplate;
// The type stays incomplete in this header, so code that sees only this header can pass a pointer
// to a template but cannot build one or take its size.
struct W16DialogTemplate;
int DialogBoxIndirectParam(HINSTANCE instance, const W16DialogTemplate* tmpl, HWND owner,
                           DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const W16DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param);
// As in Windows, the result given here becomes the return value of the DialogBox call that is
// waiting. It is meant for modal dialogs; one made by CreateDialog is ended with DestroyWindow.
void EndDialog(HWND dialog, int result);
// A message loop that serves a modeless dialog calls this before translating and dispatching. TRUE
// means the message has been dealt with, and dispatching it as well would handle the key twice.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
// The value travels as a UINT, and isSigned decides how its bits are read: with 16-bit or wider
// integers, -5 cast to UINT shows as -5 only when isSigned is TRUE.
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// A return of 0 is also a legitimate number, so only the flag stored through translated tells an
// entered 0 from text that is no number.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Turns dialog units into pixels: a horizontal unit is a quarter of the base width, a vertical one
// an eighth of the base height. With a base of 8 by 16 pixels, 40 units across become 40 * 8 / 4 =
// 80 pixels and 10 units down become 10 * 16 / 8 = 20.
void MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

// ---- Buttons -----------------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
// The button kinds are consecutive numbers, not flags: this 3 contains the bits of both 1 and 2.
// Mask out the kind and compare it whole; BS_LEFTTEXT lies above the kinds and can be combined
// with them.
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
// The layer's own: a click as the keyboard makes it (the dialog manager's access keys and Space);
// auto check boxes toggle and the parent hears BN_CLICKED.
#define BM_CLICK (WM_USER + 5)
// The value 0 is also what a menu command has in the code's place, so WM_COMMAND handlers that
// must tell the two apart look at the control's half of lParam, which is 0 for a menu.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BST_UNCHECKED 0
#define BST_CHECKED 1

// ---- Owner-drawn controls ----------------------------------------------------------------
// WM_DRAWITEM (wParam the control's id, lParam the structure): the parent draws the control.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// These are bits of itemState and may be set together, so test each with a mask rather than
// comparing the whole word.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
typedef struct DRAWITEMSTRUCT DRAWITEMSTRUCT;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // The index for a list or combo box, the command id for a menu item. Windows passes (UINT)-1
  // when an empty list box needs only its focus drawn, so check it before using it as an index.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  uintptr_t itemData;  // as wide as a pointer: programs keep pointers there
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
typedef struct MEASUREITEMSTRUCT MEASUREITEMSTRUCT;
// The owner answers by writing itemWidth and itemHeight. There is neither a window nor a DC in
// here, so a handler recognises the control by CtlType and CtlID.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  uintptr_t itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// ---- Static ------------------------------------------------------------------------------
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
// Shows '&' as an ordinary character. Without it a file name such as "R&D.TXT" would lose its '&'
// and show an underlined D.
#define SS_NOPREFIX 0x80L
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---- Edit --------------------------------------------------------------------------------
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
// Although its number is the higher one, in Windows this comes before EN_CHANGE: EN_UPDATE before
// the altered text is drawn, EN_CHANGE after.
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// ---- List box ----------------------------------------------------------------------------
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_DISABLENOSCROLL 0x1000L
// Mixes list box bits with general window style bits, so it is a complete style except for bits
// such as WS_CHILD and WS_VISIBLE that the program adds.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_OKAY 0
// Index 0 is the first item and a valid answer, so results are compared with LB_ERR and not tested
// for zero.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
// Negative, while a notification code travels in a 16-bit word: read back unsigned it is 65534,
// which does not equal -2 until it is cast to a signed 16-bit type.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// DlgDirList's and CB_DIR's kinds of entry: files of these attributes, "[dir]" and "[-c-]".
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_DRIVES 0x4000
// Leaves out the ordinary files that are otherwise listed beside the requested kinds: DDL_DRIVES |
// DDL_EXCLUSIVE (0xC000) gives the drives alone.
#define DDL_EXCLUSIVE 0x8000

// ---- Combo box ---------------------------------------------------------------------------
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// The three kinds share the two lowest bits, and CBS_DROPDOWNLIST (3) sets both; testing this bit
// alone would also match a drop-down list.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
// From here the codes part from the list box's: 3 is LBN_SELCANCEL there and LBN_SETFOCUS is 4, so
// one handler cannot serve both classes.
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

// ---- Scroll bars -------------------------------------------------------------------------
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
// Sent repeatedly while the thumb is dragged; SB_THUMBPOSITION comes once it is let go. A program
// slow to redraw can ignore the first and act on the second.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
// As in Windows, the bar does not move its thumb for good by itself: the program calls this in
// answer to the scroll message, or the thumb goes back to its old place.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ---- Menus -------------------------------------------------------------------------------
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
// The same bit as MF_CHANGE and MF_END; which one is meant depends on the call or the template in
// which it stands.
#define MF_HILITE 0x0080
#define MF_UNHILITE 0x0000
#define MF_HELP 0x4000
#define MF_END 0x0080
HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Wide enough for a handle because, with MF_POPUP in flags, it carries the popup menu instead of a
// command id.
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out but leaves its popup menu alive for reuse, whereas DeleteMenu destroys the
// popup too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags);  // the previous check state, -1 if none
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // the previous state, -1 if none
// Compare with (UINT)-1 before masking: that value has all bits set, so a missing item would
// otherwise pass for checked and grayed.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // (UINT)-1 when there is no such item
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
void DrawMenuBar(HWND hwnd);
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// ---- Message boxes -----------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
// The three masks split a type into independent fields. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2
// is 0x0124: MB_TYPEMASK gives 4, MB_ICONMASK 0x20 and MB_DEFMASK 0x0100. Within a field the
// values are numbers, so compare them whole: MB_ICONEXCLAMATION contains the bits of both
// MB_ICONHAND and MB_ICONQUESTION.
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);  // 0 when it cannot be shown

// ---- Clipboard (within the program) ------------------------------------------------------
#define CF_TEXT 1
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// By the Windows rules the order is open, empty, set, close, and a handle accepted here belongs to
// the clipboard: the program must not free it afterwards.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// ---- Help --------------------------------------------------------------------------------
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
// Equal to HELP_INDEX, so a switch over the commands can have a case for only one of the two
// names.
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
// The meaning of data follows from command: with HELP_CONTEXT it is the number of the topic to
// show, with HELP_QUIT it is not used.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

W16_END_C_API
