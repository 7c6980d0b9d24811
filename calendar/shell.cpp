// The calendar's entry and main window: the single-instance rule, the window classes, the
// settings in veltamo.ini, the navigation buttons and the main window procedure.
#include "veltamo.h"

#include <cstdlib>

// Reads the window sizes from the settings, opens the window, runs the message loop and turns
// menu, button, mouse and key messages into changes of the shown month. Control passes from
// WinMain through RegisterWindowClasses to StartInstance, which must fill the shared size, date
// and font globals before the window is shown; after that MAINWNDPROC drives everything. Sizes are
// pixels in the globals and 96-dpi units in the settings, converted at each crossing. A month
// change sets shownMonth and shownYear first and then calls RefreshMonth, which reads them.
static const char kIni[] = "veltamo.ini";
static const char kSection[] = "Options";

// The outer size of the main window when it was last neither minimized, maximized nor hidden:
// what a close in those states writes, rather than the icon's or the screen's size.
static int16_t restoredWidth, restoredHeight;

// When the window is iconic or zoomed, or its rectangle can't be read, the pair keeps its last
// values. StartInstance calls this right after creation, so the pair is set even if the window
// first shows minimized.
static void KeepRestoredSize(HWND window) {
  RECT outer;
  if (IsIconic(window) || IsZoomed(window) || !GetWindowRect(window, &outer)) return;
  restoredWidth = (int16_t)(outer.right - outer.left);
  restoredHeight = (int16_t)(outer.bottom - outer.top);
}

// The buffer must hold 80 bytes; a longer value is cut to 79 characters and the terminator.
static int ReadSetting(LPCSTR key, char* buffer) {
  GetPrivateProfileString(kSection, key, "", buffer, 80, kIni);
  return buffer[0] != 0;
}

static void WriteSetting(LPCSTR key, int value) {
  // The longest 32-bit value, -2147483648, takes 12 bytes with its terminator.
  char text[16];
  wsprintf(text, "%d", value);
  WritePrivateProfileString(kSection, key, text, kIni);
}

// The sizes in the settings are in pixels of a 96-dpi screen, so that a window sized at one
// resolution opens the same on another.
static int ScreenDpi() {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  int perInch = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(desktop, dc);
  // The fallback also keeps WriteSizeSetting from dividing by zero.
  return perInch > 0 ? perInch : 96;
}

// Adding 48, half of 96, rounds to the nearest pixel: at 120 dpi a setting of 403 gives (48360 +
// 48) / 96 = 504.
static int16_t SettingToPixels(const char* value) {
  return (int16_t)(((long)atoi(value) * ScreenDpi() + 48) / 96);
}

// The inverse of SettingToPixels, rounded the same way: at 120 dpi 504 pixels give (48384 + 60) /
// 120 = 403, so a size survives being written and read back. Both use the vertical resolution, for
// widths too.
static void WriteSizeSetting(LPCSTR key, int pixels) {
  int perInch = ScreenDpi();
  WriteSetting(key, (int)(((long)pixels * 96 + perInch / 2) / perInch));
}

// The default sizes from the screen's resolution: single-precision counts times double constants.
struct DefaultSizes {
  int16_t width, height, minWidth, minHeight;
};

static DefaultSizes ComputeDefaultSizes() {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  float perInchY = (float)GetDeviceCaps(dc, LOGPIXELSY);
  float perInchX = (float)GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(desktop, dc);
  DefaultSizes sizes;
  // The casts cut the fraction off: at 96 dpi the height is 403 (from 403.2), the width 504 and
  // both minimums 268 (from 268.8).
  sizes.height = (int16_t)((long double)perInchY * 0.6 * 7.0);
  sizes.minHeight = (int16_t)((long double)perInchY * 0.4 * 7.0);
  sizes.width = (int16_t)((long double)perInchX * 0.75 * 7.0);
  sizes.minWidth = (int16_t)((long double)perInchX * 0.4 * 7.0);
  return sizes;
}

// Sets the globals in pixels as well as the settings, so a start without stored sizes can go on
// without reading them back.
static void WriteSizeSettings(const DefaultSizes& sizes) {
  clientWidth = sizes.width;
  clientHeight = sizes.height;
  minWinWidth = sizes.minWidth;
  minWinHeight = sizes.minHeight;
  WriteSizeSetting("WinWidth", sizes.width);
  WriteSizeSetting("WinHeight", sizes.height);
  WriteSizeSetting("MinWinWidth", sizes.minWidth);
  WriteSizeSetting("MinWinHeight", sizes.minHeight);
}

void WriteDefaultSettings() {
  // This entry also marks the settings as present: StartInstance writes the defaults only when it
  // reads as empty.
  WritePrivateProfileString(kSection, "Startup", "0", kIni);
  WriteSizeSettings(ComputeDefaultSizes());
}

BOOL RegisterWindowClasses(HINSTANCE inst) {
  WNDCLASS wc = {};
  // Cells scale with the window, so a resize must redraw all of it. Without CS_DBLCLKS no
  // WM_LBUTTONDBLCLK would arrive and a day could not be opened by double-click.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = inst;
  wc.hIcon = LoadIcon(inst, "VELTAMO");
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszMenuName = "veltamoMenu";
  wc.lpszClassName = "veltamoWClass";
  RegisterClass(&wc);

  WNDCLASS zoom = {};
  zoom.style = CS_VREDRAW | CS_HREDRAW;
  zoom.lpfnWndProc = BLOWUPBOXPROC;
  zoom.hInstance = inst;
  zoom.hCursor = LoadCursor(NULL, IDC_ARROW);
  zoom.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  zoom.lpszClassName = "BBoxWClass";
  return RegisterClass(&zoom) != 0;
}

// The navigation buttons' pixel sizes are a VGA display's; on one of more dots per inch they grow
// with the system font, as the frame around them does.
static int Scaled(int vgaPixels) {
  int perInch = ScreenDpi();
  // At 120 dpi 20 becomes (2400 + 48) / 96 = 25; at 96 dpi or less the size stays as it is.
  return perInch > 96 ? (vgaPixels * perInch + 48) / 96 : vgaPixels;
}

BOOL CreateNavigationButtons(HWND window) {
  // The menu argument of a child window is its id, which comes back in WM_COMMAND. WM_SIZE repeats
  // this horizontal layout, so change both together.
  prevButton = CreateWindow("Button", "<", WS_CHILD | WS_VISIBLE, clientWidth - Scaled(60), Scaled(5), Scaled(20),
                            Scaled(16), window, (HMENU)(uintptr_t)IDC_PREVMONTH, instance, NULL);
  nextButton = CreateWindow("Button", ">", WS_CHILD | WS_VISIBLE, clientWidth - Scaled(40), Scaled(5), Scaled(20),
                            Scaled(16), window, (HMENU)(uintptr_t)IDC_NEXTMONTH, instance, NULL);
  return prevButton != NULL && nextButton != NULL;
}

BOOL StartInstance(HINSTANCE inst, int show) {
  instance = inst;
  char value[80];
  if (!ReadSetting("Startup", value)) {
    WriteDefaultSettings();
  } else {
    if (atoi(value) == 1) startMinimized = 1;
    if (!ReadSetting("WinWidth", value)) {
      WriteSizeSettings(ComputeDefaultSizes());
    } else {
      clientWidth = SettingToPixels(value);
      ReadSetting("WinHeight", value);
      clientHeight = SettingToPixels(value);
      ReadSetting("MinWinHeight", value);
      minWinHeight = SettingToPixels(value);
      ReadSetting("MinWinWidth", value);
      minWinWidth = SettingToPixels(value);
    }
  }

  cellWidth = (int16_t)((clientWidth - 10) / 7);
  cellHeight = (int16_t)(clientHeight / 7);

  // Here clientWidth and clientHeight are the outer size; WM_SIZE later overwrites them with the
  // client area's. The minimum sizes must be set by now, as WM_GETMINMAXINFO can arrive during
  // creation.
  HWND window = CreateWindow("veltamoWClass", "Veltamo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, clientWidth, clientHeight, NULL, NULL, inst, NULL);
  if (!window) return FALSE;
  KeepRestoredSize(window);

  titlePointSize = 12;
  headerPointSize = 8;
  itemPointSize = 6;

  DWORD version = GetVersion();
  // The high byte of the low word is the minor version, so Windows 3.10 gives 10 and gets Arial,
  // while 3.0 gives 0 and gets Helvetica.
  lstrcpy(fontFace, HIBYTE(LOWORD(version)) >= 10 ? "Arial" : "Helvetica");

  W16DATE today;
  W16GetDate(&today);
  shownYear = todayYear = (int16_t)today.year;
  shownMonth = todayMonth = (int16_t)today.month;
  todayDay = (int16_t)today.day;
  lastYear = CalendarLastYear(todayYear);
  // The submenus are found by position, counted from 0, so reordering the menu breaks this.
  // lastYear must be set first.
  AddLaterYears(GetSubMenu(GetSubMenu(GetMenu(window), 2), 1));  // Go To, Year

  LoadMonthItems(window);
  WatchDataFile(window);
  if (!CreateNavigationButtons(window)) return FALSE;

  if (startMinimized == 1) {
    CheckMenuItem(GetMenu(window), IDM_STARTUPMIN, MF_CHECKED);
    ShowWindow(window, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(window, show);
  }
  UpdateWindow(window);
  return TRUE;
}

int PASCAL WinMain(HINSTANCE inst, HINSTANCE previous, LPSTR commandLine, int show) {
  // A non-null previous means another copy is running; this one then ends whether or not its
  // window is found.
  if (previous) {
    HWND running = FindWindow("veltamoWClass", "Veltamo");
    if (running) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      BringWindowToTop(running);
    }
    return 0;
  }
  if (!RegisterWindowClasses(inst)) return 0;
  if (!StartInstance(inst, show)) return 0;

  MSG msg;
  while (GetMessage(&msg, NULL, 0, 0)) {
    if (MonthLoopMessage(&msg)) continue;
    // While a zoom is open its dialog keys are handled here, and a message taken that way must not
    // be dispatched again.
    if (zoomWindow == NULL || !IsDialogMessage(zoomWindow, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return (int)msg.wParam;
}

void RefreshMonth(HWND window) {
  LoadMonthItems(window);
  InvalidateRect(window, NULL, TRUE);
  UpdateWindow(window);
}

static void OnCommand(HWND window, WPARAM id) {
  if (id >= IDM_MONTH_FIRST && id <= IDM_MONTH_FIRST + 11) {
    // Id 302 gives 302 - 299 = 3, March.
    shownMonth = (int16_t)(id - (IDM_MONTH_FIRST - 1));
    RefreshMonth(window);
    return;
  }
  if (id >= IDM_YEAR_FIRST && id <= (WPARAM)lastYear) {
    shownYear = (int16_t)id;
    RefreshMonth(window);
    return;
  }
  switch (id) {
    case IDM_ABOUT: {
      // The dialog is modal, so the procedure instance can be freed as soon as DialogBox returns.
      FARPROC proc = MakeProcInstance((FARPROC)ABOUT, instance);
      DialogBox(instance, "AboutBox", window, (DLGPROC)proc);
      FreeProcInstance(proc);
      break;
    }
    case IDM_HELP:
      WinHelp(window, "VELTAMO.HLP", HELP_INDEX, 0);
      break;
    case IDM_PRINTITEMS:
      PrintMonthlyItems(window);
      break;
    case IDM_PRINTMONTH:
      PrintCalendar(window);
      break;
    case IDM_PRINTSETUP:
      PrinterSetup(window);
      break;
    case IDM_EXIT:
      // Going through WM_CLOSE, rather than destroying the window here, gets the size written and
      // the file watch ended.
      SendMessage(window, WM_CLOSE, 0, 0);
      break;
    case IDM_STARTUPMIN:
      if (startMinimized == 1) {
        CheckMenuItem(GetMenu(window), IDM_STARTUPMIN, MF_UNCHECKED);
        startMinimized = 0;
        WritePrivateProfileString(kSection, "Startup", "0", kIni);
      } else {
        CheckMenuItem(GetMenu(window), IDM_STARTUPMIN, MF_CHECKED);
        startMinimized = 1;
        WritePrivateProfileString(kSection, "Startup", "1", kIni);
      }
      break;
    case IDC_PREVMONTH:
      if (shownMonth == 1) {
        // January of the first year is the lower stop: nothing changes and nothing is reloaded.
        // December of lastYear is the upper one.
        if (shownYear <= FIRST_CALENDAR_YEAR) return;
        shownMonth = 12;
        shownYear--;
      } else {
        shownMonth--;
      }
      RefreshMonth(window);
      break;
    case IDC_NEXTMONTH:
      if (shownMonth == 12) {
        if (shownYear >= lastYear) return;
        shownMonth = 1;
        shownYear++;
      } else {
        shownMonth++;
      }
      RefreshMonth(window);
      break;
  }
}

// Ids refused here go to DefWindowProc, so a new command needs an entry both here and in
// OnCommand.
static bool IsCommand(WPARAM id) {
  switch (id) {
    case IDM_ABOUT: case IDM_HELP: case IDM_PRINTITEMS: case IDM_EXIT: case IDM_STARTUPMIN:
    case IDM_PRINTMONTH: case IDM_PRINTSETUP: case IDC_PREVMONTH: case IDC_NEXTMONTH:
      return true;
  }
  return (id >= IDM_MONTH_FIRST && id <= IDM_MONTH_FIRST + 11) || (id >= IDM_YEAR_FIRST && id <= (WPARAM)lastYear);
}

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      clientWidth = (int16_t)LOWORD(lParam);
      clientHeight = (int16_t)HIWORD(lParam);
      cellWidth = (int16_t)((clientWidth - 10) / 7);
      cellHeight = (int16_t)((clientHeight - 2) / 7);
      MoveWindow(prevButton, clientWidth - Scaled(60), Scaled(2), Scaled(20), Scaled(16), TRUE);
      MoveWindow(nextButton, clientWidth - Scaled(40), Scaled(2), Scaled(20), Scaled(16), TRUE);
      KeepRestoredSize(window);
      return 0;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = (MINMAXINFO*)lParam;
      info->ptMinTrackSize.x = minWinWidth;
      info->ptMinTrackSize.y = minWinHeight;
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the update region; without it WM_PAINT would keep coming.
      BeginPaint(window, &ps);
      PaintMonthView(window, ps.hdc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (!IsCommand(LOWORD(wParam))) break;
      OnCommand(window, LOWORD(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (OpenItemsAtPoint(window, lParam)) {
        LoadMonthItems(window);
        InvalidateRect(window, NULL, TRUE);
        UpdateWindow(window);
      }
      return 0;
    case WM_RBUTTONDOWN:
      OpenDayZoom(window, lParam);
      // With the capture, a button released outside the window still reaches WM_RBUTTONUP, which
      // closes the zoom.
      SetCapture(window);
      return 0;
    case WM_RBUTTONUP:
      ReleaseCapture();
      if (zoomWindow) DestroyWindow(zoomWindow);
      // The message loop tests this handle, so it must not outlive the window.
      zoomWindow = NULL;
      return 0;
    case WM_KEYDOWN:
      if (MonthKeyDown(window, wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // F10 comes as a system key; the others go on to DefWindowProc, which keeps the Alt menu
      // keys working.
      if (wParam == VK_F10 && MonthKeyDown(window, wParam)) return 0;
      break;
    case WM_SYSKEYUP:
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) return 0;  // Shift+F10 was the zoom, not the menu
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DayFocusChanged(window);
      return 0;
    case WM_TIMER:
      if (wParam == WATCH_TIMER) DataFileWatchTick(window);
      return 0;
    case WM_CLOSE: {
      // The watch ends before the day lists are freed, and the size is taken while the window
      // still exists.
      EndDataFileWatch(window);
      KeepRestoredSize(window);
      WriteSizeSetting("WinWidth", restoredWidth);
      WriteSizeSetting("WinHeight", restoredHeight);
      FreeDayItems();
      DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Esc arrives as IDCANCEL, so it closes the box as OK does.
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
