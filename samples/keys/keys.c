/* KEYS: the last key messages as they came, with their virtual key, scan code, extended flag
   and the character TranslateMessage made of them, one line each, newest at the bottom. */
#include <windows.h>
#include <string.h>

/* Logs key messages as text and paints the log. AddLine formats each message into szLines and
   invalidates the window, and WM_PAINT draws the lines from the top. TranslateMessage in the main
   loop is what produces WM_CHAR, so without it the character lines would be missing. */
#define MAXLINES 8

long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);

/* The longest line, with the 13 letters of WM_SYSKEYDOWN and a repeat count of 65535, stays below
   50 characters. */
static char szLines[MAXLINES][64];
static int nLines;

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Keys";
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
        wndclass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
        wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
        wndclass.hbrBackground = GetStockObject(WHITE_BRUSH);
        wndclass.lpszMenuName = NULL;
        wndclass.lpszClassName = szAppName;
        RegisterClass(&wndclass);
    }
    hwnd = CreateWindow(szAppName, "Key Messages", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 400, 220, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

/* Takes lParam apart: the low word is the repeat count, the low byte of the high word the scan
   code, and the bit above it the extended flag. For the grey up arrow, 0x01480001 gives scan 48,
   ext 1, rep 1. */
static void AddLine(HWND hwnd, char *szMsg, UINT wParam, LONG lParam)
{
    if (nLines == MAXLINES)
    {
        /* Drops the oldest line by moving the other seven up one place; source and target overlap,
           so memcpy would not do. */
        memmove(szLines[0], szLines[1], sizeof szLines[0] * (MAXLINES - 1));
        nLines--;
    }
    wsprintf(szLines[nLines++], "%s %02X scan %02X ext %d rep %d", (LPSTR) szMsg, wParam,
             (int) (HIWORD(lParam) & 0xFF), (int) ((HIWORD(lParam) >> 8) & 1), (int) LOWORD(lParam));
    InvalidateRect(hwnd, NULL, TRUE);
}

long FAR PASCAL WndProc(HWND hwnd, UINT message, UINT wParam, LONG lParam)
{
    HDC hdc;
    PAINTSTRUCT ps;
    TEXTMETRIC tm;
    int i;

    switch (message)
    {
    case WM_KEYDOWN: AddLine(hwnd, "WM_KEYDOWN", wParam, lParam); return 0;
    case WM_KEYUP: AddLine(hwnd, "WM_KEYUP", wParam, lParam); return 0;
    case WM_CHAR: AddLine(hwnd, "WM_CHAR", wParam, lParam); return 0;
    /* System keys go on to DefWindowProc after they are logged; returning 0 here would disable
       Alt+F4 and the menu keys. */
    case WM_SYSKEYDOWN: AddLine(hwnd, "WM_SYSKEYDOWN", wParam, lParam); break;
    case WM_SYSKEYUP: AddLine(hwnd, "WM_SYSKEYUP", wParam, lParam); break;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        SelectObject(hdc, GetStockObject(SYSTEM_FIXED_FONT));
        /* Has to follow the selection of the font, since it measures the one selected. */
        GetTextMetrics(hdc, &tm);
        for (i = 0; i < nLines; i++)
            TextOut(hdc, 0, i * tm.tmHeight, szLines[i], lstrlen(szLines[i]));
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
