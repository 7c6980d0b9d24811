// The month window's keyboard: a day of its own that the arrows move, shown as a focus rectangle
// only once a key was pressed (so the month looks as it always did until then), the month keys,
// Enter for the day's Items dialog, the Menu key for its zoom, and Tab among the month and its
// two buttons, which are not in a dialog and so get no Tab of their own.
#include "veltamo.h"

static SHORT focusDay;  // 0 until a key was pressed; may exceed a shorter month (see FocusDay)
static BOOL zoomByKey;  // the zoom window is the keyboard's, closed by the next key

static SHORT LastDayShown() { return MonthLength(shownMonth, shownYear); }

// The focused day within the shown month: a day past its end is its last day.
static SHORT FocusDay() {
  SHORT last = LastDayShown();
  return focusDay > last ? last : focusDay;
}

// The focus rectangle of the focused day: inside its cell, clear of the cell's border.
static BOOL FocusRect(RECT* rect) {
  SHORT day = FocusDay();
  if (day <= 0 || cellWidth <= 4 || cellHeight <= 4) return FALSE;
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      if (MonthGrid[r][c] != day) continue;
      rect->left = 5 + c * cellWidth + 1;
      rect->top = (r + 1) * cellHeight + 1;
      rect->right = 5 + (c + 1) * cellWidth - 1;
      rect->bottom = (r + 2) * cellHeight - 1;
      return TRUE;
    }
  }
  return FALSE;
}

static void InvalidateFocus(HWND window) {
  RECT rect;
  if (FocusRect(&rect)) InvalidateRect(window, &rect, TRUE);
}

void PaintDayFocus(HWND window, HDC dc) {
  RECT rect;
  if (GetFocus() == window && FocusRect(&rect)) DrawFocusRect(dc, &rect);
}

void DayFocusChanged(HWND window) { InvalidateFocus(window); }

static void SetFocusDay(HWND window, SHORT day) {
  InvalidateFocus(window);
  focusDay = day;
  InvalidateFocus(window);
  UpdateWindow(window);
}

// Steps the month as "<" or ">" does, the focused day moved to where it lands first, so that
// the month's one repaint shows it there. FALSE at the limits, where nothing changes.
static BOOL StepMonth(HWND window, WPARAM button, SHORT landing) {
  SHORT month = shownMonth, year = shownYear, before = focusDay;
  focusDay = landing;
  SendMessage(window, WM_COMMAND, button, 0);
  if (shownMonth == month && shownYear == year) {
    focusDay = before;
    return FALSE;
  }
  focusDay = FocusDay();
  return TRUE;
}

static SHORT LengthOfMonthBefore() {
  return shownMonth == 1 ? MonthLength(12, (SHORT)(shownYear - 1)) : MonthLength((SHORT)(shownMonth - 1), shownYear);
}

// The arrows: by days, into the month before or after at the grid's edges.
static void MoveFocus(HWND window, int by) {
  int target = FocusDay() + by;
  if (target < 1) {
    StepMonth(window, IDC_PREVMONTH, (SHORT)(target + LengthOfMonthBefore()));
  } else if (target > LastDayShown()) {
    StepMonth(window, IDC_NEXTMONTH, (SHORT)(target - LastDayShown()));
  } else {
    SetFocusDay(window, (SHORT)target);
  }
}

static void CloseKeyZoom() {
  if (zoomWindow) DestroyWindow(zoomWindow);
  zoomWindow = NULL;
  zoomByKey = FALSE;
}

BOOL MonthKeyDown(HWND window, WPARAM key) {
  BOOL menuKey = key == VK_APPS || (key == VK_F10 && GetKeyState(VK_SHIFT) < 0);
  switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_RETURN:
      break;
    default:
      if (!menuKey) return FALSE;
  }
  if (focusDay == 0) {
    // The first key starts from today in today's month, else from the 1st.
    BOOL todayShown = shownYear == todayYear && shownMonth == todayMonth;
    focusDay = todayShown ? todayDay : 1;
    InvalidateFocus(window);
  }
  switch (key) {
    case VK_LEFT: MoveFocus(window, -1); break;
    case VK_RIGHT: MoveFocus(window, 1); break;
    case VK_UP: MoveFocus(window, -7); break;
    case VK_DOWN: MoveFocus(window, 7); break;
    case VK_PRIOR: StepMonth(window, IDC_PREVMONTH, focusDay); break;
    case VK_NEXT: StepMonth(window, IDC_NEXTMONTH, focusDay); break;
    case VK_HOME:
      focusDay = todayDay;
      shownYear = todayYear;
      shownMonth = todayMonth;
      RefreshMonth(window);
      break;
    case VK_RETURN:
      UpdateWindow(window);
      selectedDay = FocusDay();
      if (OpenItemsOfSelectedDay(window)) RefreshMonth(window);
      break;
    default:  // the Menu key
      UpdateWindow(window);
      selectedDay = FocusDay();
      if (zoomWindow) CloseKeyZoom();
      zoomByKey = OpenZoomOfSelectedDay(window) != 0;
      break;
  }
  return TRUE;
}

// Tab order of the month window: the month, "<", ">".
static HWND NextInTabOrder(HWND window, HWND from, BOOL backwards) {
  HWND order[3] = {window, prevButton, nextButton};
  for (int i = 0; i < 3; i++) {
    if (order[i] == from) return order[(i + (backwards ? 2 : 1)) % 3];
  }
  return NULL;
}

BOOL MonthLoopMessage(MSG* msg) {
  // A press of a mouse button closes the keyboard's zoom too, and then does what it does.
  BOOL press = msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_NCLBUTTONDOWN ||
               msg->message == WM_NCRBUTTONDOWN;
  if (press && zoomByKey && zoomWindow) CloseKeyZoom();
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  if (zoomByKey && zoomWindow) {
    if (msg->wParam == VK_SHIFT || msg->wParam == VK_CONTROL || msg->wParam == VK_MENU) return FALSE;
    CloseKeyZoom();
    return TRUE;
  }
  zoomByKey = FALSE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  HWND window = GetParent(prevButton);
  if (msg->wParam == VK_TAB) {
    HWND next = NextInTabOrder(window, msg->hwnd, GetKeyState(VK_SHIFT) < 0);
    if (next == NULL) return FALSE;
    SetFocus(next);
    return TRUE;
  }
  if ((msg->wParam == VK_RETURN) && (msg->hwnd == prevButton || msg->hwnd == nextButton)) {
    // Enter presses the button with the focus, as Space does.
    SendMessage(window, WM_COMMAND, (WPARAM)GetDlgCtrlID(msg->hwnd), 0);
    return TRUE;
  }
  return FALSE;
}
