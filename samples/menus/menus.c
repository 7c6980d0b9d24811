/* MENUS: a menu from the resource script with accelerators for its commands, an About box
   from the script, its texts from the string table and its icon from an icon file. The window
   shows the hint, the chosen colour as a filled square and the last command. */
#include <windows.h>
#include "menus.h"

/* Routes menu items and accelerators through the same WM_COMMAND cases. Each command changes its
   state, and most then call Show, which loads a text into szLast and invalidates the window so
   that WM_PAINT draws the result. The instance is kept in hInst because strings, the icon and the
   dialog are loaded long after WinMain received it. */
static HANDLE hInst;
/* Both the checked menu item and, less IDM_RED, the index of the colour to paint. */
static int idColour = IDM_RED;
static char szLast[64];

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Menus";
    HWND hwnd;
    HANDLE hAccel;
    MSG msg;
    WNDCLASS wndclass;

    hInst = hInstance;
    if (!hPrevInstance)
    {
        wndclass.style = CS_HREDRAW | CS_VREDRAW;
        wndclass.lpfnWndProc = WndProc;
        wndclass.cbClsExtra = 0;
        wndclass.cbWndExtra = 0;
        wndclass.hInstance = hInstance;
        wndclass.hIcon = LoadIcon(hInstance, "MenusIcon");
        wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
        wndclass.hbrBackground = GetStockObject(WHITE_BRUSH);
        /* CreateWindow below passes no menu of its own, so the window gets this one from its
           class. */
        wndclass.lpszMenuName = "MenusMenu";
        wndclass.lpszClassName = szAppName;
        RegisterClass(&wndclass);
    }
    hwnd = CreateWindow(szAppName, "Menus and Accelerators", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 360, 200, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    hAccel = LoadAccelerators(hInstance, "MenusAccel");
    while (GetMessage(&msg, NULL, 0, 0))
    {
        /* A key that was an accelerator has already been sent as a command; dispatching it as well
           would handle it twice. */
        if (!TranslateAccelerator(hwnd, hAccel, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return msg.wParam;
}

/* Returns TRUE for what it handled and FALSE to leave a message to the dialog manager. TRUE for
   WM_INITDIALOG lets the manager set the first focus. IDCANCEL also comes from the Esc key, so
   both ids close the box. */
BOOL FAR PASCAL AboutDlgProc(HWND hDlg, UINT message, UINT wParam, LONG lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL)
        {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

static void Show(HWND hwnd, int idString)
{
    LoadString(hInst, idString, szLast, sizeof szLast);
    InvalidateRect(hwnd, NULL, TRUE);
}

long FAR PASCAL WndProc(HWND hwnd, UINT message, UINT wParam, LONG lParam)
{
    /* Must keep the order of IDM_RED, IDM_GREEN and IDM_BLUE, and those ids must stay consecutive. */
    static COLORREF crColours[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) };
    HMENU hMenu = GetMenu(hwnd);
    FARPROC lpfnAbout;
    HDC hdc;
    HBRUSH hBrush;
    PAINTSTRUCT ps;
    char szText[64];

    switch (message)
    {
    case WM_COMMAND:
        switch (wParam)
        {
        case IDM_NEW:
            /* An accelerator says so in the high word of lParam. */
            Show(hwnd, HIWORD(lParam) == 1 ? IDS_NEWKEY : IDS_NEWMENU);
            /* Clear can be chosen once something is new; its own case greys it again. */
            EnableMenuItem(hMenu, IDM_CLEAR, MF_ENABLED);
            return 0;
        case IDM_CLEAR:
            Show(hwnd, IDS_CLEARED);
            EnableMenuItem(hMenu, IDM_CLEAR, MF_GRAYED);
            return 0;
        case IDM_EXIT:
            /* Takes the same way out as the system menu's Close: the default handling destroys the
               window, and WM_DESTROY ends the loop. */
            SendMessage(hwnd, WM_CLOSE, 0, 0L);
            return 0;
        case IDM_RED:
        case IDM_GREEN:
        case IDM_BLUE:
            /* The old mark has to go before idColour is overwritten, or two colours would stay
               checked. */
            CheckMenuItem(hMenu, idColour, MF_UNCHECKED);
            idColour = wParam;
            CheckMenuItem(hMenu, idColour, MF_CHECKED);
            /* The string ids run parallel to the command ids: IDM_GREEN gives 5 + 202 - 201 = 6,
               which is IDS_GREEN. */
            Show(hwnd, IDS_RED + wParam - IDM_RED);
            return 0;
        case IDM_ABOUT:
            /* The instance thunk must live as long as the dialog; DialogBox returns only after
               EndDialog, so it can be freed right after. */
            lpfnAbout = MakeProcInstance(AboutDlgProc, hInst);
            DialogBox(hInst, "AboutBox", hwnd, lpfnAbout);
            FreeProcInstance(lpfnAbout);
            return 0;
        }
        break;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        DrawIcon(hdc, 8, 8, LoadIcon(hInst, "MenusIcon"));
        LoadString(hInst, IDS_HINT, szText, sizeof szText);
        TextOut(hdc, 48, 8, szText, lstrlen(szText));
        hBrush = CreateSolidBrush(crColours[idColour - IDM_RED]);
        SelectObject(hdc, hBrush);
        Rectangle(hdc, 48, 32, 88, 72);
        /* Takes the coloured brush out of the device context, since a selected brush must not be
           deleted. */
        SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        DeleteObject(hBrush);
        TextOut(hdc, 48, 80, szLast, lstrlen(szLast));
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
