// The group windows: children of the main window, one per group, each showing its items as
// icons with their captions in rows, in the look of Windows 3.1; a double-click on an item
// starts its program. A minimized group hides its window and becomes an icon of the main window.
#include <cstdint>
#include <string>
#include <vector>

#include "progman.h"

namespace {

const char kGroupClass[] = "PMGroup";
constexpr int kCellWidth = 75;
constexpr int kCellHeight = 72;  // the icon and two lines of its title

RECT ItemCell(HWND hwnd, const ProgramItem& item, int index) {
  if (item.x >= 0 && item.y >= 0) return RECT{item.x, item.y, item.x + kCellWidth, item.y + kCellHeight};
  RECT client;
  GetClientRect(hwnd, &client);
  int columns = client.right / kCellWidth > 0 ? client.right / kCellWidth : 1;
  int left = (index % columns) * kCellWidth, top = (index / columns) * kCellHeight;
  return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

int Extent(HDC dc, const std::string& text) {
  return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

// An item's caption wrapped at blanks into at most two lines under its icon, as Program Manager
// shows titles; what still does not fit its cell is cut.
std::vector<std::string> CaptionLines(HDC dc, const std::string& caption) {
  const int room = kCellWidth - 2;
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < caption.size()) {
    size_t end = caption.find(' ', start);
    std::string word = caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? caption.size() : end + 1;
    std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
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

void PaintItems(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (ProgramGroup* g = GroupOfWindow(hwnd)) {
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < g->items.size(); ++i) {
      const ProgramItem& item = g->items[i];
      RECT cell = ItemCell(hwnd, item, static_cast<int>(i));
      DrawIcon(dc, cell.left + (kCellWidth - 32) / 2, cell.top + 4, ItemIcon(item));
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      int y = cell.top + 38;
      for (const std::string& line : CaptionLines(dc, item.caption)) {
        int width = LOWORD(GetTextExtent(dc, line.c_str(), static_cast<int>(line.size())));
        TextOut(dc, cell.left + (kCellWidth - width) / 2, y, line.c_str(), static_cast<int>(line.size()));
        y += tm.tmHeight;
      }
    }
  }
  EndPaint(hwnd, &ps);
}

const ProgramItem* ItemAt(HWND hwnd, POINT pt) {
  ProgramGroup* g = GroupOfWindow(hwnd);
  if (g == nullptr) return nullptr;
  for (size_t i = 0; i < g->items.size(); ++i) {
    RECT cell = ItemCell(hwnd, g->items[i], static_cast<int>(i));
    if (PtInRect(&cell, pt)) return &g->items[i];
  }
  return nullptr;
}

}  // namespace

HICON ItemIcon(const ProgramItem& item) {
  const std::string& line = item.commandLine;
  std::string file = item.iconPath.empty() ? CommandProgram(line) : item.iconPath;
  HICON icon = ExtractIcon(Instance, file.c_str(), static_cast<UINT>(item.iconIndex));
  return reinterpret_cast<uintptr_t>(icon) > 1 ? icon : LoadIcon(nullptr, IDI_APPLICATION);
}

bool RegisterGroupClass(HINSTANCE instance) {
  WNDCLASS wc{};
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
  int offset = 8 + (n % 8) * 24;  // cascaded
  group->window = CreateWindow(kGroupClass, group->name.c_str(),
                               WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS, offset, offset, 320,
                               200, MainWindow, nullptr, Instance, nullptr);
  return group->window;
}

bool IsIconicGroup(const ProgramGroup* group) {
  int c = group->showCommand;
  return c == SW_SHOWMINIMIZED || c == SW_MINIMIZE || c == SW_SHOWMINNOACTIVE;
}

void ShowGroup(ProgramGroup* group, int command) {
  group->showCommand = command;
  bool activate = command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ||
                  command == SW_SHOW;
  if (activate) ActiveGroup = group;
  if (HWND w = group->window) {
    if (IsIconicGroup(group)) {
      ShowWindow(w, SW_HIDE);
    } else {
      if (command == SW_SHOWMAXIMIZED) {
        RECT client;
        GetClientRect(MainWindow, &client);
        MoveWindow(w, 0, 0, client.right, client.bottom, TRUE);
      }
      ShowWindow(w, SW_SHOWNA);
      if (activate) BringWindowToTop(w);
    }
  }
  if (MainWindow) InvalidateRect(MainWindow, nullptr, TRUE);
}

std::string ItemDirectory(const ProgramItem& item) {
  if (!item.defaultDir.empty()) return item.defaultDir;
  std::string program = CommandProgram(item.commandLine);
  size_t slash = program.find_last_of('\\');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash == 2 && program[1] == ':' ? 3 : slash);
}

void StartItem(const ProgramItem& item) {
  std::string dir = ItemDirectory(item);
  char here[144] = "";
  UINT drive = DosGetDrive();
  DosGetCurrentDir(0, here, sizeof here);
  if (!dir.empty()) {
    if (dir.size() >= 2 && dir[1] == ':') DosSetDrive(static_cast<UINT>((dir[0] | 0x20) - 'a' + 1));
    DosChangeDir(dir.c_str());
  }
  UINT started = WinExec(item.commandLine.c_str(), item.minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  DosSetDrive(drive);
  DosChangeDir(here);
  if (started < 32) {
    char text[300];
    wsprintf(text, "Cannot start %s.", item.commandLine.c_str());
    MessageBox(MainWindow, text, "Program Manager", MB_OK | MB_ICONSTOP);
  }
}

LRESULT CALLBACK GROUPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: PaintItems(hwnd); return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (const ProgramItem* item = ItemAt(hwnd, pt)) StartItem(*item);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (ProgramGroup* g = GroupOfWindow(hwnd)) ActiveGroup = g;
      BringWindowToTop(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
