// The Program Manager's entry and main window "Program Manager" with its menu bar: placed as
// progman.ini [Settings] Window says ("left top right bottom show", as the installer writes it),
// holding one window per group, and the minimized groups as icons along its bottom edge.
#include <cstdio>

#include "progman.h"

// Runs the main window from start to quit: WinMain registers the classes, reads the saved
// placement, creates the window with its menu, loads and shows the groups, then pumps messages
// until WM_DESTROY posts the quit. The window procedure offers each message to the DDE server
// first, then paints and hit-tests the group icons or hands commands to the menu code. MainWindow
// is null before creation and again after WM_DESTROY, and SaveSettings does nothing in either
// state.
HWND MainWindow = nullptr;
HINSTANCE Instance = nullptr;

namespace {

const char kClass[] = "Progman";
constexpr int kIconCell = 80;

// The minimized groups' icon cells, left to right along the bottom of the client area.
RECT IconCell(HWND hwnd, int n) {
  RECT client;
  GetClientRect(hwnd, &client);
  // For n = 2 the cell runs from 8 + 2 * 80 = 168 to 248. It hangs from the bottom edge, so its
  // place changes with the client height.
  int left = 8 + n * kIconCell;
  return RECT{left, client.bottom - 56, left + kIconCell, client.bottom - 4};
}

// Keeps the order of Groups. PaintIcons and IconAt both turn an index in this list into a cell, so
// they must share it for a click to hit the icon drawn there.
std::vector<ProgramGroup*> MinimizedGroups() {
  std::vector<ProgramGroup*> out;
  for (auto& g : Groups)
    if (g->window && IsIconicGroup(g.get())) out.push_back(g.get());
  return out;
}

void PaintIcons(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  std::vector<ProgramGroup*> icons = MinimizedGroups();
  HFONT font = CreateIconTitleFont(dc);
  HGDIOBJ previous = SelectObject(dc, font);
  for (size_t i = 0; i < icons.size(); ++i) {
    RECT cell = IconCell(hwnd, static_cast<int>(i));
    DrawIcon(dc, cell.left + (kIconCell - 32) / 2, cell.top, LoadIcon(nullptr, IDI_APPLICATION));
    const std::string& name = icons[i]->name;
    // The active group's icon title shows selected, as the group the File menu acts on.
    bool selected = icons[i] == ActiveGroup && GetFocus() == hwnd;
    SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int width = LOWORD(GetTextExtent(dc, name.c_str(), static_cast<int>(name.size())));
    TextOut(dc, cell.left + (kIconCell - width) / 2, cell.top + 34, name.c_str(), static_cast<int>(name.size()));
  }
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, previous);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

ProgramGroup* IconAt(HWND hwnd, POINT pt) {
  std::vector<ProgramGroup*> icons = MinimizedGroups();
  for (size_t i = 0; i < icons.size(); ++i) {
    RECT cell = IconCell(hwnd, static_cast<int>(i));
    if (PtInRect(&cell, pt)) return icons[i];
  }
  return nullptr;
}

// Writes rect and show only on success, so the caller's defaults survive a missing or short entry.
// A rectangle without area fails too: in "10 10 10 300 1" right equals left.
bool ReadPlacement(RECT* rect, int* show) {
  char text[80];
  GetPrivateProfileString("Settings", "Window", "", text, sizeof text, "progman.ini");
  int l, t, r, b, s;
  if (std::sscanf(text, "%d %d %d %d %d", &l, &t, &r, &b, &s) != 5 || r <= l || b <= t) return false;
  *rect = RECT{l, t, r, b};
  *show = s;
  return true;
}

}  // namespace

void SaveSettings() {
  if (MainWindow == nullptr) return;
  RECT r;
  GetWindowRect(MainWindow, &r);
  char text[80];
  // The last number is 3 (SW_SHOWMAXIMIZED) or 1 (SW_SHOWNORMAL); a minimized window is therefore
  // noted as 1.
  wsprintf(text, "%d %d %d %d %d", r.left, r.top, r.right, r.bottom, IsZoomed(MainWindow) ? 3 : 1);
  WritePrivateProfileString("Settings", "Window", text, "progman.ini");
}

LRESULT CALLBACK PROGMANWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (DdeServerMessage(hwnd, msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_PAINT: PaintIcons(hwnd); return 0;
    case WM_COMMAND:
      if (MenuCommand(LOWORD(wParam))) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_INITMENUPOPUP:
      UpdateMenuBar(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_SETFOCUS:
      // The keyboard belongs to the active group's window when it shows.
      if (ActiveGroup && ActiveGroup->window && !IsIconicGroup(ActiveGroup)) SetFocus(ActiveGroup->window);
      // PaintIcons marks the selected title only while this window has the focus, so gaining or
      // losing it needs a repaint.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (ProgramGroup* g = IconAt(hwnd, pt)) {
        // Set before SetFocus: the WM_SETFOCUS case would otherwise pass the focus on to the
        // previously active group's open window. The repaint below is needed when the focus was
        // here already and no WM_SETFOCUS comes.
        ActiveGroup = g;
        SetFocus(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_KEYDOWN:
      // A selected group icon: Enter restores it, Del deletes the group.
      if (wParam == VK_RETURN) MenuCommand(IDM_OPEN);
      if (wParam == VK_DELETE) MenuCommand(IDM_DELETE);
      return 0;
    case WM_CLOSE:
      // Saving has to come before DestroyWindow, whose WM_DESTROY clears MainWindow and turns
      // SaveSettings into a no-op.
      if (SaveSettingsOnExit) SaveSettings();
      DestroyWindow(hwnd);
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (ProgramGroup* g = IconAt(hwnd, pt)) {
        ShowGroup(g, SW_SHOWNORMAL);
        SaveGroupFile(*g);
      }
      return 0;
    }
    case WM_DESTROY:
      MainWindow = nullptr;
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  Instance = instance;
  if (previous) {
    // One Program Manager: the running one comes forward.
    HWND running = FindWindow(kClass, nullptr);
    if (running) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      BringWindowToTop(running);
    }
    return 0;
  }
  WNDCLASS wc{};
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK arrives, and a double click could not restore a group
  // icon.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = PROGMANWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kClass;
  if (!RegisterClass(&wc) || !RegisterGroupClass(instance)) return 1;
  RECT place{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  int placeShow = show;
  bool placed = ReadPlacement(&place, &placeShow);
  ReadOptions();
  MainWindow = CreateWindow(kClass, "Program Manager", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            placed ? place.left : CW_USEDEFAULT, placed ? place.top : CW_USEDEFAULT,
                            placed ? place.right - place.left : CW_USEDEFAULT,
                            placed ? place.bottom - place.top : CW_USEDEFAULT, nullptr, BuildMenuBar(), instance,
                            nullptr);
  if (MainWindow == nullptr) return 1;
  LoadGroupList();
  for (auto& g : Groups) CreateGroupWindow(g.get());
  // A saved maximized state applies only to a normal start; a caller asking for a minimized window
  // still gets one.
  if (placed && show == SW_SHOWNORMAL && placeShow == SW_SHOWMAXIMIZED) show = SW_SHOWMAXIMIZED;
  ShowWindow(MainWindow, show);
  for (auto& g : Groups) ShowGroup(g.get(), g->showCommand);
  UpdateWindow(MainWindow);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return static_cast<int>(m.wParam);
}
