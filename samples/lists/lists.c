/* LISTS: a drop-down list chooses a group, and a list box below shows the group's foods, sorted;
   a click on one names it in the window. A drop-down combo box takes a new food, typed or
   chosen from those already added once, and the Add button puts it into the list. Open...
   adds the foods of a text file, one a line, chosen with the File Open dialog. */
#include <windows.h>
#include <commdlg.h>

/* Fills and reads list controls by messages. WM_CREATE makes the controls and shows the first
   group; after that WM_COMMAND is sorted by control id, and the foods list is refilled from
   szFoods, extended from the combo box's text or extended from a file. The list box itself holds
   the current foods, so whatever was added by hand or from a file is gone once another group is
   chosen. A selected food is copied to szChosen, which WM_PAINT draws. */
#define ID_GROUP 1
#define ID_FOODS 2
#define ID_NEW 3
#define ID_ADD 4
#define ID_OPEN 5

long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);

static char *szGroups[] = { "Fruit", "Nuts", "Vegetables" };
/* Row n belongs to szGroups[n]. The group list is not sorted, so its selection index serves
   directly as the row. */
static char *szFoods[][4] = {
    { "Pear", "Apple", "Plum", "Cherry" },
    { "Hazelnut", "Almond", "Pecan", "Cashew" },
    { "Leek", "Carrot", "Onion", "Bean" }
};
static HWND hwndGroup, hwndFoods, hwndNew;
static char szChosen[40] = "";

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    static char szAppName[] = "Lists";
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
        wndclass.hbrBackground = (HBRUSH) (COLOR_WINDOW + 1);
        wndclass.lpszMenuName = NULL;
        wndclass.lpszClassName = szAppName;
        RegisterClass(&wndclass);
    }
    hwnd = CreateWindow(szAppName, "Lists", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 360, 260, NULL, NULL, hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

/* Lets the user pick a file, reads up to 511 bytes of it and cuts them into lines within the
   buffer. Cancelling, a file that does not open and an empty file all leave the list unchanged. */
static void AddFoodsOfFile(HWND hwnd)
{
    /* Pairs of a shown text and a pattern, each ended by a zero. The last \0 and the literal's own
       terminator together make the double zero that ends the list. */
    static char szFilter[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    OPENFILENAME ofn;
    char szFile[128], szBuffer[512], *p, *pLine;
    HFILE hFile;
    int nRead;

    /* The dialog takes the buffer's content as its first file name, so it must hold a proper
       string before the call. */
    szFile[0] = '\0';
    /* Fields that are not set below must be zero, as the dialog reads them too. */
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = szFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof szFile;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn))
        return;
    hFile = _lopen(szFile, READ);
    if (hFile == HFILE_ERROR)
        return;
    /* One byte is held back for the terminator written below. */
    nRead = _lread(hFile, szBuffer, sizeof szBuffer - 1);
    _lclose(hFile);
    /* Covers both an empty file and a read error, which gives -1 and would otherwise index before
       the buffer. */
    if (nRead <= 0)
        return;
    szBuffer[nRead] = '\0';
    /* Each line end becomes a terminator and the piece before it is added. In "Fig\r\nDate" the \r
       ends Fig, the \n then ends an empty piece, which is skipped, and the final zero ends Date,
       so a last line without a line end counts too. */
    for (p = pLine = szBuffer; ; p++)
    {
        if (*p == '\r' || *p == '\n' || *p == '\0')
        {
            /* Kept because the next statement overwrites it, and the loop must still know whether
               this was the end of the text. */
            char c = *p;
            *p = '\0';
            if (*pLine)
                SendMessage(hwndFoods, LB_ADDSTRING, 0, (LONG) (LPSTR) pLine);
            if (c == '\0')
                break;
            pLine = p + 1;
        }
    }
}

static void FillFoods(int nGroup)
{
    int i;

    /* Drawing is off while the content changes, so the list does not flicker with each string. */
    SendMessage(hwndFoods, WM_SETREDRAW, FALSE, 0L);
    SendMessage(hwndFoods, LB_RESETCONTENT, 0, 0L);
    for (i = 0; i < 4; i++)
        SendMessage(hwndFoods, LB_ADDSTRING, 0, (LONG) (LPSTR) szFoods[nGroup][i]);
    SendMessage(hwndFoods, WM_SETREDRAW, TRUE, 0L);
}

long FAR PASCAL WndProc(HWND hwnd, UINT message, UINT wParam, LONG lParam)
{
    HANDLE hInstance;
    HDC hdc;
    PAINTSTRUCT ps;
    char szText[40];
    int i;

    switch (message)
    {
    case WM_CREATE:
        hInstance = GetWindowWord(hwnd, GWW_HINSTANCE);
        /* The height of a combo box includes its dropped list, hence 100 for a control that looks
           one line high. */
        hwndGroup = CreateWindow("combobox", NULL,
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 10, 10, 150, 100, hwnd, ID_GROUP, hInstance, NULL);
        /* LBS_NOTIFY makes the list box report selections; without it LBN_SELCHANGE would not
           come. */
        hwndFoods = CreateWindow("listbox", NULL,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                                 10, 40, 150, 120, hwnd, ID_FOODS, hInstance, NULL);
        hwndNew = CreateWindow("combobox", NULL,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT,
                               180, 10, 150, 100, hwnd, ID_NEW, hInstance, NULL);
        /* The buttons' handles are not kept, as their clicks are told apart by id alone. */
        CreateWindow("button", "Add", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                     180, 40, 60, 24, hwnd, ID_ADD, hInstance, NULL);
        CreateWindow("button", "Open...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                     250, 40, 80, 24, hwnd, ID_OPEN, hInstance, NULL);
        for (i = 0; i < 3; i++)
            SendMessage(hwndGroup, CB_ADDSTRING, 0, (LONG) (LPSTR) szGroups[i]);
        SendMessage(hwndGroup, CB_SETCURSEL, 0, 0L);
        /* Setting the selection by message sends no CBN_SELCHANGE, so the first group has to be
           filled in directly. */
        FillFoods(0);
        return 0;

    case WM_SETFOCUS:
        SetFocus(hwndGroup);
        return 0;

    case WM_COMMAND:
        switch (wParam)
        {
        case ID_GROUP:
            if (HIWORD(lParam) == CBN_SELCHANGE)
                FillFoods((int) SendMessage(hwndGroup, CB_GETCURSEL, 0, 0L));
            return 0;
        case ID_FOODS:
            if (HIWORD(lParam) == LBN_SELCHANGE)
            {
                /* This index counts in the sorted list, not in szFoods, so the text must be
                   fetched from the list box. */
                i = (int) SendMessage(hwndFoods, LB_GETCURSEL, 0, 0L);
                SendMessage(hwndFoods, LB_GETTEXT, i, (LONG) (LPSTR) szChosen);
                InvalidateRect(hwnd, NULL, TRUE);
            }
            return 0;
        case ID_OPEN:
            AddFoodsOfFile(hwnd);
            return 0;
        case ID_ADD:
            /* Text beyond 39 characters is cut to fit the buffer. */
            GetWindowText(hwndNew, szText, sizeof szText);
            if (szText[0] == '\0')
                return 0;
            /* A start index of -1 searches from the first item. The list and the combo box are
               checked separately, because the list loses its additions on a change of group while
               the combo box keeps them. */
            if (SendMessage(hwndFoods, LB_FINDSTRING, (UINT) -1, (LONG) (LPSTR) szText) == LB_ERR)
                SendMessage(hwndFoods, LB_ADDSTRING, 0, (LONG) (LPSTR) szText);
            if (SendMessage(hwndNew, CB_FINDSTRING, (UINT) -1, (LONG) (LPSTR) szText) == CB_ERR)
                SendMessage(hwndNew, CB_ADDSTRING, 0, (LONG) (LPSTR) szText);
            SetWindowText(hwndNew, "");
            SetFocus(hwndNew);
            return 0;
        }
        break;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        if (szChosen[0])
        {
            wsprintf(szText, "Chosen: %s", (LPSTR) szChosen);
            TextOut(hdc, 180, 80, szText, lstrlen(szText));
        }
        EndPaint(hwnd, &ps);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
