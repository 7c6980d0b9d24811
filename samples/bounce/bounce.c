/* BOUNCE: a ball that moves across the window in a PeekMessage loop, drawn whenever no message
   waits, so the program never waits for input; its place follows the clock, 1 pixel per 10 ms,
   back and forth. */
#include <windows.h>

/* Animates the ball from the idle branch of the message loop. WndProc records the client size on
   WM_SIZE, and DrawBall turns the tick count into a place, wipes the ball at xBall and draws the
   new one. As the place comes from the clock, a busy system makes the ball jump further but not
   run late. */
#define BALL 20

long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);

/* xBall is the left edge of the ball on the screen, or -1 when there is none to wipe. */
static int cxClient, cyClient, xBall = -1;

static void DrawBall(HWND hwnd)
{
    HDC hdc;
    int span, x;
    HBRUSH hBrush;

    span = cxClient - BALL;
    /* Too narrow for any movement; this also keeps the modulo below from dividing by zero. */
    if (span <= 0)
        return;
    /* Counts through a full trip there and back, then folds the second half. With a client width
       of 300, span is 280: a remainder of 300 becomes 560 - 300 = 260, on the way back. */
    x = (int) ((GetTickCount() / 10) % (2 * span));
    if (x > span)
        x = 2 * span - x;
    if (x == xBall)
        return;
    hdc = GetDC(hwnd);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    if (xBall >= 0)
        Rectangle(hdc, xBall, cyClient / 2 - BALL / 2, xBall + BALL + 1, cyClient / 2 + BALL / 2 + 1);
    hBrush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, hBrush);
    Ellipse(hdc, x, cyClient / 2 - BALL / 2, x + BALL, cyClient / 2 + BALL / 2);
    /* A brush must not be deleted while it is selected, so a stock brush takes its place first. */
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hBrush);
    ReleaseDC(hwnd, hdc);
    xBall = x;
}

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Bounce";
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
        wndclass.hbrBackground = GetStockObject(WHITE_BRUSH);
        wndclass.lpszMenuName = NULL;
        wndclass.lpszClassName = szAppName;
        RegisterClass(&wndclass);
    }
    hwnd = CreateWindow(szAppName, "Bouncing Ball", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 300, 120, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    for (;;)
    {
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        {
            /* Unlike GetMessage, PeekMessage does not report WM_QUIT by its result, so the loop
               has to look for it. */
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        else
            DrawBall(hwnd);
    }
    return msg.wParam;
}

long FAR PASCAL WndProc(HWND hwnd, UINT message, UINT wParam, LONG lParam)
{
    switch (message)
    {
    case WM_SIZE:
        cxClient = LOWORD(lParam);
        cyClient = HIWORD(lParam);
        /* The class styles repaint the whole window on a new size, which removes the old ball. */
        xBall = -1;
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
