/* COLORS: a scroll bar, with the mouse or with the keyboard while it has the focus, chooses the
   red of a label's background, which the window gives the label through WM_CTLCOLOR; an
   owner-drawn button, drawn by the window on WM_DRAWITEM, sets the red back to nothing. */
#include <windows.h>

/* Keeps one red value, nRed, and shows it in the label. Scroll bar messages and the button's click
   both end in NewRed, which moves the thumb, renews the brush and invalidates the label. When the
   label repaints, it asks its parent for colours through WM_CTLCOLOR and gets that brush. */
#define ID_SCROLL 1
#define ID_LABEL 2
#define ID_RESET 3

long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);

static HWND hwndScroll, hwndLabel, hwndReset;
static int nRed = 128;
/* Always of the colour nRed once WM_CREATE has run. The program owns it: NewRed deletes the old
   one before it makes the next, and WM_DESTROY deletes the last. */
static HBRUSH hBrush;

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Colors";
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;

    if (!hPrevInstance)
    {
        wndclass.style = CS_HREDRAW | CS_VREDRAW;
        wndclass.lpfnWndProc = WndProc;
        wndclass.cbClsExtra = 0;
        wndclass.cbWndExtra = 0;
        wndclass.hInstance = hInstance;
        wndclass.hIcon = NULL;
        wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
        /* A system colour number plus one stands for a brush here; the one keeps colour number 0
           apart from NULL. */
        wndclass.hbrBackground = (HBRUSH) (COLOR_WINDOW + 1);
        wndclass.lpszMenuName = NULL;
        wndclass.lpszClassName = szAppName;
        RegisterClass(&wndclass);
    }
    /* WS_CLIPCHILDREN keeps the parent's background painting off the controls, so they do not
       flicker. */
    hwnd = CreateWindow(szAppName, "Color Scroll", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

static void NewRed(int nNew)
{
    /* Callers may pass values outside the range: a page down from 250 asks for 266 and gets 255,
       and a line up from 0 stays at 0. */
    nRed = max(0, min(255, nNew));
    SetScrollPos(hwndScroll, SB_CTL, nRed, TRUE);
    DeleteObject(hBrush);
    hBrush = CreateSolidBrush(RGB(nRed, 0, 0));
    InvalidateRect(hwndLabel, NULL, TRUE);
}

long FAR PASCAL WndProc(HWND hwnd, UINT message, UINT wParam, LONG lParam)
{
    HANDLE hInstance;
    LPDRAWITEMSTRUCT lpdis;

    switch (message)
    {
    case WM_CREATE:
        /* WM_CREATE arrives while CreateWindow is still running; the window itself already knows
           its instance, so no global is needed. */
        hInstance = GetWindowWord(hwnd, GWW_HINSTANCE);
        hwndScroll = CreateWindow("scrollbar", NULL, WS_CHILDWINDOW | WS_VISIBLE | WS_TABSTOP | SBS_HORZ,
                                  10, 10, 260, 16, hwnd, ID_SCROLL, hInstance, NULL);
        SetScrollRange(hwndScroll, SB_CTL, 0, 255, FALSE);
        SetScrollPos(hwndScroll, SB_CTL, nRed, FALSE);
        hwndLabel = CreateWindow("static", "Red", WS_CHILDWINDOW | WS_VISIBLE | SS_CENTER,
                                 10, 40, 260, 20, hwnd, ID_LABEL, hInstance, NULL);
        hwndReset = CreateWindow("button", "", WS_CHILDWINDOW | WS_VISIBLE | BS_OWNERDRAW,
                                 10, 70, 80, 24, hwnd, ID_RESET, hInstance, NULL);
        hBrush = CreateSolidBrush(RGB(nRed, 0, 0));
        return 0;

    case WM_HSCROLL:
        switch (wParam)
        {
        case SB_LINEDOWN: NewRed(nRed + 1); break;
        case SB_LINEUP: NewRed(nRed - 1); break;
        case SB_PAGEDOWN: NewRed(nRed + 16); break;
        case SB_PAGEUP: NewRed(nRed - 16); break;
        /* The low word of lParam holds the thumb's place. SB_THUMBTRACK has no case, so the colour
           changes when the thumb is let go, not during the drag. */
        case SB_THUMBPOSITION: NewRed(LOWORD(lParam)); break;
        case SB_TOP: NewRed(0); break;
        case SB_BOTTOM: NewRed(255); break;
        }
        return 0;

    case WM_SETFOCUS:
        /* Passes the keyboard on to the scroll bar, which turns arrow and page keys into
           WM_HSCROLL. */
        SetFocus(hwndScroll);
        return 0;

    case WM_CTLCOLOR:
        /* The high word tells the kind of control and the low word which one; other controls get
           the default colours. */
        if (HIWORD(lParam) == CTLCOLOR_STATIC && LOWORD(lParam) == (WORD) hwndLabel)
        {
            SetTextColor(wParam, RGB(255, 255, 0));
            /* This colours the cells behind the letters, while the returned brush fills the rest
               of the label. Both need the same red, or the text would stand in a box. */
            SetBkColor(wParam, RGB(nRed, 0, 0));
            return (DWORD) hBrush;
        }
        break;

    case WM_DRAWITEM:
        /* The action asked for is not looked at: the whole button is drawn each time, with the
           text chosen by whether it is pressed. */
        lpdis = (LPDRAWITEMSTRUCT) lParam;
        FillRect(lpdis->hDC, &lpdis->rcItem, GetStockObject(LTGRAY_BRUSH));
        FrameRect(lpdis->hDC, &lpdis->rcItem, GetStockObject(BLACK_BRUSH));
        SetBkMode(lpdis->hDC, TRANSPARENT);
        DrawText(lpdis->hDC, (lpdis->itemState & ODS_SELECTED) ? "Down" : "Reset", -1,
                 &lpdis->rcItem, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return TRUE;

    case WM_COMMAND:
        if (wParam == ID_RESET && HIWORD(lParam) == BN_CLICKED)
            NewRed(0);
        return 0;

    case WM_DESTROY:
        DeleteObject(hBrush);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
