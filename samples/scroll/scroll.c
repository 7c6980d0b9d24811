/* SCROLL: a list of lines that the window's scroll bar, the arrow keys and the page keys move
   with ScrollWindow, in the style of Windows 3.1 programs: HINSTANCE, UINT and LPARAM
   parameters, the class brush kept and read back through the class words. */
#include <windows.h>

/* Scrolls a fixed list by whole lines. Keys are turned into WM_VSCROLL messages, so they and the
   scroll bar share one piece of code that works out a step, limits it and moves the picture.
   WM_PAINT places the lines from nVscrollPos, which is the number of the line at the top. The line
   height from WM_CREATE is needed before any of this. */
#define NUMLINES 40

LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Scroll";
    HWND hwnd;
    MSG msg;
    WNDCLASS wndclass;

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
    if (!hPrevInstance)
        RegisterClass(&wndclass);

    hwnd = CreateWindow(szAppName, "Scrolling Lines", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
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

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    /* Static, because they must last from one message to the next. nVscrollPos stays within 0 and
       NUMLINES - 1. */
    static int cyChar, cyClient, nVscrollPos;
    char szBuffer[40];
    HDC hdc;
    int i, y, nInc;
    PAINTSTRUCT ps;
    TEXTMETRIC tm;

    switch (message)
    {
    case WM_CREATE:
        hdc = GetDC(hwnd);
        GetTextMetrics(hdc, &tm);
        cyChar = tm.tmHeight + tm.tmExternalLeading;
        ReleaseDC(hwnd, hdc);
        /* The end of the range is the last line's number, so that line can be scrolled right up to
           the top. */
        SetScrollRange(hwnd, SB_VERT, 0, NUMLINES - 1, FALSE);
        /* A grey background from now on: the brush travels through a WORD and back. */
        SetClassWord(hwnd, GCW_HBRBACKGROUND, (WORD) GetStockObject(LTGRAY_BRUSH));
        return 0;

    case WM_SIZE:
        cyClient = HIWORD(lParam);
        return 0;

    case WM_VSCROLL:
        switch (wParam)
        {
        case SB_TOP: nInc = -nVscrollPos; break;
        case SB_BOTTOM: nInc = NUMLINES - 1 - nVscrollPos; break;
        case SB_LINEUP: nInc = -1; break;
        case SB_LINEDOWN: nInc = 1; break;
        /* A page is the number of whole lines that fit: 150 pixels at 16 a line make 9. The limit
           of one line keeps the page keys working in a window lower than a line. */
        case SB_PAGEUP: nInc = min(-1, -cyClient / cyChar); break;
        case SB_PAGEDOWN: nInc = max(1, cyClient / cyChar); break;
        /* The list follows the thumb during the drag, so the final SB_THUMBPOSITION can fall to
           the default and move nothing. */
        case SB_THUMBTRACK: nInc = LOWORD(lParam) - nVscrollPos; break;
        default: nInc = 0;
        }
        nInc = max(-nVscrollPos, min(nInc, NUMLINES - 1 - nVscrollPos));
        if (nInc != 0)
        {
            /* Must change before UpdateWindow, whose WM_PAINT computes the lines' places from it. */
            nVscrollPos += nInc;
            /* Moving down the list shifts the picture up, hence the minus. Only the strip this
               uncovers becomes invalid, and UpdateWindow below paints it at once. */
            ScrollWindow(hwnd, 0, -cyChar * nInc, NULL, NULL);
            SetScrollPos(hwnd, SB_VERT, nVscrollPos, TRUE);
            UpdateWindow(hwnd);
        }
        return 0;

    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_HOME: SendMessage(hwnd, WM_VSCROLL, SB_TOP, 0L); break;
        case VK_END: SendMessage(hwnd, WM_VSCROLL, SB_BOTTOM, 0L); break;
        case VK_PRIOR: SendMessage(hwnd, WM_VSCROLL, SB_PAGEUP, 0L); break;
        case VK_NEXT: SendMessage(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0L); break;
        case VK_UP: SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0L); break;
        case VK_DOWN: SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0L); break;
        }
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        /* Otherwise each text would bring its own background colour and stand in a box on the
           grey. */
        SetBkMode(hdc, TRANSPARENT);
        for (i = 0; i < NUMLINES; i++)
        {
            y = cyChar * (i - nVscrollPos);
            /* The inner call fills szBuffer before TextOut runs, and its result is the text's
               length. */
            TextOut(hdc, 0, y, szBuffer, wsprintf(szBuffer, "Line %d", i));
        }
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
