/* MENUS: the command and resource numbers its script and its C share. */
#define IDM_NEW     101
#define IDM_CLEAR   102
#define IDM_EXIT    103
#define IDM_RED     201
#define IDM_GREEN   202
#define IDM_BLUE    203
#define IDM_ABOUT   301

#define IDS_HINT    1
#define IDS_NEWMENU 2
#define IDS_NEWKEY  3
#define IDS_CLEARED 4
#define IDS_RED     5
#define IDS_GREEN   6
#define IDS_BLUE    7

#define IDD_VERSION 10

long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);
BOOL FAR PASCAL AboutDlgProc(HWND, UINT, UINT, LONG);
