// The group windows: children of the main window, one per group, each with its own system menu
// and minimize and maximize boxes, showing its items as icons with their titles in rows, in the
// look of Windows 3.1; a double-click on an item, or Enter on the selected one, starts its
// program. A minimized (or closed) group hides its window and becomes an icon of the main window.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "progman.h"

namespace {

// A group window finds its ProgramGroup through GroupOfWindow on each message and works on that
// record. Painting and hit-testing both take an item's place from ItemCell, so what is drawn and
// what can be clicked agree. Mouse and arrow keys change the selection through Select, while
// Enter, Delete and the function keys are handed to MenuCommand. Minimizing, maximizing and
// restoring go through ShowGroup, which records the state in the group, since a minimized group
// window is merely hidden. StartItem runs a program from the item's directory and then returns to
// the previous one.
const char kGroupClass[] = "PMGroup";
constexpr int kCellWidth = 75;
constexpr int kCellHeight = 72;  // the icon and two lines of its title

// An item with both coordinates set stays there; the others flow in rows by their index. In a
// client area 310 wide there are 310 / 75 = 4 columns, so index 5 falls in column 1 of row 1, at
// left 75 and top 72.
RECT ItemCell(HWND hwnd, const ProgramItem& item, int index) {
  if (item.x >= 0 && item.y >= 0) return RECT{item.x, item.y, item.x + kCellWidth, item.y + kCellHeight};
  RECT client;
  GetClientRect(hwnd, &client);
  // A window narrower than one cell still counts as one column, which also avoids a division by
  // zero below.
  int columns = client.right / kCellWidth > 0 ? client.right / kCellWidth : 1;
  int left = (index % columns) * kCellWidth, top = (index / columns) * kCellHeight;
  return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

// The width is the low word of GetTextExtent's result and depends on the font selected into dc, so
// the title font must be selected first.
int Extent(HDC dc, const std::string& text) {
  return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

// An item's caption wrapped at blanks into at most two lines under its icon, as Program Manager
// shows titles; what still does not fit its cell is cut.
std::vector<std::string> CaptionLines(HDC dc, const std::string& caption) {
  // Leaves a pixel free on either side of the cell.
  const int room = kCellWidth - 2;
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < caption.size()) {
    size_t end = caption.find(' ', start);
    std::string word = caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? caption.size() : end + 1;
    std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
    // A word joins the line if it fits, if the line is still empty, or if this is already the
    // second line. With 73 pixels of room and a blank of 3, words of 40 and 30 fill the first line
    // exactly and a word of 50 starts the second; all later words stay there and are cut below.
    if (Extent(dc, joined) <= room || lines.back().empty() || lines.size() == 2) {
      lines.back() = joined;
    } else {
      lines.push_back(word);
    }
  }
  for (std::string& line : lines) {
    while (line.size() > 1 && Extent(dc, line) > room) line.pop_back();
  }
  return lines;
}

// BeginPaint and EndPaint run even when no group is found, because otherwise the area would stay
// invalid and WM_PAINT would keep coming.
void PaintItems(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (ProgramGroup* g = GroupOfWindow(hwnd)) {
    HFONT font = CreateIconTitleFont(dc);
    HGDIOBJ previous = SelectObject(dc, font);
    bool focused = GetFocus() == hwnd;
    for (size_t i = 0; i < g->items.size(); ++i) {
      const ProgramItem& item = g->items[i];
      RECT cell = ItemCell(hwnd, item, static_cast<int>(i));
      // The 32-pixel icon is centred at (75 - 32) / 2 = 21 and ends 36 below the cell's top, just
      // above the title at 38.
      DrawIcon(dc, cell.left + (kCellWidth - 32) / 2, cell.top + 4, ItemIcon(item));
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      int y = cell.top + 38;
      // The selected item's title shows in the selection colours while its group has the focus.
      bool selected = focused && static_cast<int>(i) == g->selected;
      // OPAQUE fills the background of the selected title with the highlight colour; for the other
      // titles the background colour has no effect.
      SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      for (const std::string& line : CaptionLines(dc, item.caption)) {
        int width = LOWORD(GetTextExtent(dc, line.c_str(), static_cast<int>(line.size())));
        TextOut(dc, cell.left + (kCellWidth - width) / 2, y, line.c_str(), static_cast<int>(line.size()));
        y += tm.tmHeight;
      }
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  EndPaint(hwnd, &ps);
}

// Takes client coordinates and returns the lowest index whose cell holds the point, or -1.
// PtInRect leaves out the right and bottom edges, so adjoining cells do not share a point.
int ItemAt(HWND hwnd, POINT pt) {
  ProgramGroup* g = GroupOfWindow(hwnd);
  if (g == nullptr) return -1;
  for (size_t i = 0; i < g->items.size(); ++i) {
    RECT cell = ItemCell(hwnd, g->items[i], static_cast<int>(i));
    if (PtInRect(&cell, pt)) return static_cast<int>(i);
  }
  return -1;
}

void Select(ProgramGroup* g, int index) {
  // An empty group would give std::clamp an upper bound of -1, below its lower bound, which is
  // undefined.
  if (g->items.empty()) return;
  g->selected = std::clamp(index, 0, static_cast<int>(g->items.size()) - 1);
  InvalidateRect(g->window, nullptr, TRUE);
}

// The arrows move the selection by cells: across a row, or by the row's length.
void MoveSelection(HWND hwnd, ProgramGroup* g, WPARAM key) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Must match the column count in ItemCell, or up and down would not move by one row.
  int columns = client.right / kCellWidth > 0 ? client.right / kCellWidth : 1;
  // With 4 columns, down takes index 5 to 9; if there are only 7 items, Select limits that to 6.
  int by = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -columns : columns;
  Select(g, g->selected + by);
}

// The system commands of a group window, which is no top-level window: a minimized group is an
// icon of the main window, and closing a group minimizes it, as in Windows 3.1.
bool GroupSysCommand(ProgramGroup* g, WPARAM command) {
  // The system uses the low four bits of a system command itself, so they are masked off before
  // comparing.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
    case SC_CLOSE: ShowGroup(g, SW_SHOWMINIMIZED); break;
    case SC_MAXIMIZE: ShowGroup(g, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowGroup(g, SW_SHOWNORMAL); break;
    // Moving, sizing and the rest are left to DefWindowProc.
    default: return false;
  }
  SaveGroupFile(*g);
  return true;
}

}  // namespace

HICON ItemIcon(const ProgramItem& item) {
  const std::string& line = item.commandLine;
  std::string file = item.iconPath.empty() ? CommandProgram(line) : item.iconPath;
  HICON icon = ExtractIcon(Instance, file.c_str(), static_cast<UINT>(item.iconIndex));
  // ExtractIcon returns null for a file without icons and 1 for a file of the wrong kind, so
  // neither is a usable handle.
  return reinterpret_cast<uintptr_t>(icon) > 1 ? icon : LoadIcon(nullptr, IDI_APPLICATION);
}

bool RegisterGroupClass(HINSTANCE instance) {
  WNDCLASS wc{};
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive. The redraw styles repaint the whole
  // window on a size change, as the items then flow into other columns.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = GROUPWNDPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kGroupClass;
  return RegisterClass(&wc) != 0;
}

HWND CreateGroupWindow(ProgramGroup* group) {
  int n = 0;
  for (auto& g : Groups) n += g->window != nullptr;
  // n counts the groups that have a window already: the fourth window gets 8 + 3 * 24 = 80, and
  // the ninth starts again at 8.
  int offset = 8 + (n % 8) * 24;  // cascaded
  // Created hidden, until ShowGroup shows it. WS_CLIPSIBLINGS keeps overlapping group windows from
  // painting over each other.
  group->window = CreateWindow(kGroupClass, group->name.c_str(),
                               WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                   WS_MAXIMIZEBOX | WS_CLIPSIBLINGS,
                               offset, offset, 320, 200, MainWindow, nullptr, Instance, nullptr);
  return group->window;
}

bool IsIconicGroup(const ProgramGroup* group) {
  int c = group->showCommand;
  return c == SW_SHOWMINIMIZED || c == SW_MINIMIZE || c == SW_SHOWMINNOACTIVE;
}

void ShowGroup(ProgramGroup* group, int command) {
  // Must come first, because IsIconicGroup below reads it.
  group->showCommand = command;
  // The other show commands, such as SW_SHOWNA and SW_SHOWMINNOACTIVE, leave the active group and
  // the focus alone.
  bool activate = command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ||
                  command == SW_SHOW;
  if (activate) ActiveGroup = group;
  if (HWND w = group->window) {
    RECT place;
    GetWindowRect(w, &place);
    POINT origin{place.left, place.top};
    ScreenToClient(MainWindow, &origin);
    // Turns the screen rectangle into main window coordinates, as MoveWindow wants for a child.
    // With the client area starting at (100, 50), a window from (110, 90) to (430, 290) becomes
    // (10, 40) to (330, 240).
    place = RECT{origin.x, origin.y, origin.x + place.right - place.left, origin.y + place.bottom - place.top};
    // A non-empty normalRect is the mark of a maximized group and holds the place to restore.
    // Hiding the window leaves it set.
    bool maximized = group->normalRect.right > group->normalRect.left;
    if (IsIconicGroup(group)) {
      ShowWindow(w, SW_HIDE);
    } else {
      if (command == SW_SHOWMAXIMIZED) {
        // Maximizing twice must not overwrite the saved place with the maximized one.
        if (!maximized) group->normalRect = place;
        RECT client;
        GetClientRect(MainWindow, &client);
        MoveWindow(w, 0, 0, client.right, client.bottom, TRUE);
      } else if (maximized && command != SW_SHOWNA && command != SW_SHOW) {
        const RECT& r = group->normalRect;
        MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        // Cleared only after the move, since r refers to this same rectangle.
        group->normalRect = RECT{};
      }
      ShowWindow(w, SW_SHOWNA);
      if (activate) {
        BringWindowToTop(w);
        // Showing a group while another program is active does not take the focus from it.
        if (GetActiveWindow() == MainWindow) SetFocus(w);
      }
    }
  }
  if (MainWindow) InvalidateRect(MainWindow, nullptr, TRUE);
}

std::string ItemDirectory(const ProgramItem& item) {
  if (!item.defaultDir.empty()) return item.defaultDir;
  std::string program = CommandProgram(item.commandLine);
  size_t slash = program.find_last_of('\\');
  if (slash == std::string::npos) return {};
  // The backslash of a root folder is kept: "C:\X.EXE" gives "C:\", as "C:" alone would mean the
  // current folder of that drive, while "C:\WIN\X.EXE" gives "C:\WIN".
  return program.substr(0, slash == 2 && program[1] == ':' ? 3 : slash);
}

void StartItem(const ProgramItem& item) {
  std::string dir = ItemDirectory(item);
  char here[144] = "";
  UINT drive = DosGetDrive();
  DosGetCurrentDir(0, here, sizeof here);
  if (!dir.empty()) {
    // Changing to a directory does not change the drive, so that is done separately. Setting bit
    // 0x20 makes the letter lower case, so 'C' and 'c' both give 3.
    if (dir.size() >= 2 && dir[1] == ':') DosSetDrive(static_cast<UINT>((dir[0] | 0x20) - 'a' + 1));
    DosChangeDir(dir.c_str());
  }
  UINT started = WinExec(item.commandLine.c_str(), item.minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  // Restored whether or not the start succeeded, and before the message box lets other messages
  // run.
  DosSetDrive(drive);
  DosChangeDir(here);
  if (started < 32) {
    char text[300];
    wsprintf(text, "Cannot start %s.", item.commandLine.c_str());
    MessageBox(MainWindow, text, "Program Manager", MB_OK | MB_ICONSTOP);
  } else if (MinimizeOnUse) {
    ShowWindow(MainWindow, SW_MINIMIZE);
  }
}

// Position -1 returns the items to ItemCell's rows. The desktop entries do not contain positions,
// so saving the file is enough and GroupChanged is not needed.
void ArrangeItems(ProgramGroup* group) {
  for (ProgramItem& item : group->items) item.x = item.y = -1;
  if (group->window) InvalidateRect(group->window, nullptr, TRUE);
  SaveGroupFile(*group);
}

// The caller owns the font and must delete it. The added 36 rounds the division: at 96 dots per
// inch (768 + 36) / 72 is 11, and the minus sign asks for character height without the internal
// leading.
HFONT CreateIconTitleFont(HDC dc) {
  // Icon titles in the normal weight of an 8-point sans serif, as Windows 3.1 drew them.
  return CreateFont(-((8 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                    0, 0, "Helv");
}

LRESULT CALLBACK GROUPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ProgramGroup* g = GroupOfWindow(hwnd);
  switch (msg) {
    case WM_PAINT: PaintItems(hwnd); return 0;
    case WM_LBUTTONDBLCLK: {
      // The casts to SHORT keep coordinates left of or above the client area negative.
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      int index = ItemAt(hwnd, pt);
      if (g && index >= 0) {
        Select(g, index);
        StartItem(g->items[index]);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (g) ActiveGroup = g;
      BringWindowToTop(hwnd);
      SetFocus(hwnd);
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      int index = ItemAt(hwnd, pt);
      if (g && index >= 0) Select(g, index);
      return 0;
    }
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
      // A click on the frame makes the group the active one, as on its items.
      if (g) ActiveGroup = g;
      BringWindowToTop(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Still passed on, as the default handling moves and sizes the window and works its boxes.
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selected title is highlighted only with the focus, so gaining or losing it needs a
      // repaint.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      if (g == nullptr) break;
      switch (wParam) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: MoveSelection(hwnd, g, wParam); return 0;
        case VK_HOME: Select(g, 0); return 0;
        // In an empty group this passes -1, which Select ignores.
        case VK_END: Select(g, static_cast<int>(g->items.size()) - 1); return 0;
        case VK_RETURN: MenuCommand(IDM_OPEN); return 0;
        case VK_DELETE: MenuCommand(IDM_DELETE); return 0;
        case VK_F7: MenuCommand(IDM_MOVE); return 0;
        case VK_F8: MenuCommand(IDM_COPY); return 0;
        // F5 and F4 act only with Shift, but are consumed either way.
        case VK_F5: if (GetKeyState(VK_SHIFT) < 0) MenuCommand(IDM_CASCADE); return 0;
        case VK_F4: if (GetKeyState(VK_SHIFT) < 0) MenuCommand(IDM_TILE); return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if (g && GroupSysCommand(g, wParam)) return 0;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
