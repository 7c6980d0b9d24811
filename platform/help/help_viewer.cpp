// The help viewer: a top-level window with a button bar (Contents, Back), the topic's title in
// bold, its paragraphs wrapped, the index's links in green and underlined, and a scroll bar.
// From the keyboard, as the Windows help: Tab and Shift+Tab select the links in turn, Enter
// follows the selected one, the arrows, Page Up, Page Down, Home and End scroll; C and B (with
// Alt or without) are the buttons. Its sizes are a VGA screen's, scaled to the screen's.
#include "help/help_viewer.h"

#include <algorithm>
#include <vector>

#include "user/dialog/dialog_controls.h"
#include "user/dialog/static_text.h"

namespace w16::help {
using namespace w16::user;
namespace {

constexpr int kContents = 1, kBack = 2;
const char kClass[] = "W16HelpViewer";

// A length of a 96-dpi screen on this one.
int Scaled(int vgaPixels) {
  HDC screen = GetDC(nullptr);
  int perInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return perInch > 0 ? (vgaPixels * perInch + 48) / 96 : vgaPixels;
}

int BarHeight() { return Scaled(32); }

// State of the single viewer, shared by the window procedure and the functions below. It outlives
// the window: WM_DESTROY resets the handles, name and history, while the file stays until
// ShowHelpTopic replaces it.
struct Viewer {
  HWND hwnd = nullptr;
  HWND scroll = nullptr;
  std::string name;
  HelpFile file;
  size_t topic = 0;
  // Topic numbers to go back to, newest last. They index the current file's topics, so they mean
  // nothing once another file is loaded.
  std::vector<size_t> history;
  int offset = 0;  // pixels scrolled
  // Rebuilt by each Render, with the scroll offset already applied, so a click can be tested
  // against them directly.
  std::vector<std::pair<RECT, size_t>> links;  // client rectangles of the index's links
  int selected = -1;  // the link chosen with Tab, -1 for none
  // The shown topic's lines as last laid out, for that topic at that width: painting and
  // scrolling a long topic do not lay it out again.
  struct Laid {
    // Matches no topic, so the next Render has to lay out.
    size_t topic = static_cast<size_t>(-1);
    int width = 0;
    std::vector<std::string> title;
    std::vector<std::vector<std::string>> paragraphs;
  } laid;
};

Viewer& V() {
  static Viewer viewer;
  return viewer;
}

HFONT MakeFont(int height, int weight, bool underline) {
  // A negative height asks for the height of the characters rather than of the line cell. The
  // caller owns the font and deletes it.
  return CreateFont(-height, 0, 0, 0, weight, 0, underline, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

RECT TextArea(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  r.top = BarHeight();
  r.right -= GetSystemMetrics(SM_CXVSCROLL);
  return r;
}

// Lays out (and when dc draws) the topic; returns the height of its contents.
int Render(HWND hwnd, HDC dc, bool draw) {
  Viewer& v = V();
  RECT area = TextArea(hwnd);
  int margin = Scaled(8);
  int width = std::max(20, static_cast<int>(area.right - area.left) - 2 * margin);
  HFONT title = MakeFont(Scaled(16), FW_BOLD, false), body = MakeFont(Scaled(13), FW_NORMAL, false),
        link = MakeFont(Scaled(13), FW_NORMAL, true);
  HGDIOBJ old = SelectObject(dc, title);
  SetBkMode(dc, TRANSPARENT);
  int y = area.top + margin - v.offset;
  // Only the lines in sight are drawn: a long topic costs its layout, not a draw of every line.
  auto line = [&](const std::string& text, COLORREF colour) {
    int height = LineHeight(dc);
    if (draw && !text.empty() && y + height > area.top && y < area.bottom) {
      SetTextColor(dc, colour);
      TextOut(dc, area.left + margin, y, text.data(), static_cast<int>(text.size()));
    }
    y += height;
  };
  size_t shown = std::min(v.topic, v.file.topics.size() - 1);
  const HelpTopic& t = v.file.topics[shown];
  if (v.laid.topic != shown || v.laid.width != width) {
    v.laid.topic = shown;
    v.laid.width = width;
    v.laid.title = WrapText(dc, t.title, width);
    SelectObject(dc, body);
    v.laid.paragraphs.clear();
    for (const std::string& p : t.paragraphs) v.laid.paragraphs.push_back(WrapText(dc, p, width));
    SelectObject(dc, title);
  }
  for (const std::string& l : v.laid.title) line(l, RGB(0, 0, 0));
  y += Scaled(6);
  SelectObject(dc, body);
  for (const auto& p : v.laid.paragraphs) {
    for (const std::string& l : p) line(l, RGB(0, 0, 0));
    y += LineHeight(dc) / 2;
  }
  v.links.clear();
  if (v.topic == 0) {
    SelectObject(dc, link);
    for (size_t i = 1; i < v.file.topics.size(); ++i) {
      const std::string& name = v.file.topics[i].title;
      RECT r{area.left + margin, y, area.left + margin + TextWidth(dc, name), y + LineHeight(dc)};
      bool chosen = static_cast<int>(v.links.size()) == v.selected;
      v.links.push_back({r, i});
      if (chosen && draw) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      line(name, chosen ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 128, 0));
    }
  }
  SelectObject(dc, old);
  DeleteObject(title);
  DeleteObject(body);
  DeleteObject(link);
  return y + v.offset + margin - area.top;
}

// Measures the topic without drawing, then brings the offset into range and sets the scroll bar to
// match. Content of 500 pixels in an area of 300 allows offsets 0 to 200; content that fits
// disables the bar.
void UpdateScroll(HWND hwnd) {
  Viewer& v = V();
  HDC dc = GetDC(hwnd);
  int content = Render(hwnd, dc, false);
  ReleaseDC(hwnd, dc);
  RECT area = TextArea(hwnd);
  int maxOffset = std::max(0, content - static_cast<int>(area.bottom - area.top));
  v.offset = std::clamp(v.offset, 0, maxOffset);
  SetScrollRange(v.scroll, SB_CTL, 0, maxOffset, TRUE);
  SetScrollPos(v.scroll, SB_CTL, v.offset, TRUE);
  EnableWindow(v.scroll, maxOffset > 0);
}

void Layout(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  int cx = GetSystemMetrics(SM_CXVSCROLL);
  MoveWindow(V().scroll, c.right - cx, BarHeight(), cx, std::max(0, static_cast<int>(c.bottom) - BarHeight()), TRUE);
  UpdateScroll(hwnd);
}

// Switches topic and starts at its top with no link selected. With remember set, the topic being
// left goes onto the history, unless it is the one asked for.
void Show(size_t topic, bool remember) {
  Viewer& v = V();
  if (remember && topic != v.topic) v.history.push_back(v.topic);
  v.topic = std::min(topic, v.file.topics.size() - 1);
  v.offset = 0;
  v.selected = -1;
  // Comes after the history has changed, here or in the Back handler, so the button reflects what
  // is left.
  EnableWindow(GetDlgItem(v.hwnd, kBack), !v.history.empty());
  UpdateScroll(v.hwnd);
  InvalidateRect(v.hwnd, nullptr, TRUE);
}

// The offset may overshoot here, because UpdateScroll clamps it.
void ScrollBy(HWND hwnd, int delta) {
  V().offset += delta;
  UpdateScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Tab and Shift+Tab: the next or the previous link, scrolled into view.
void SelectNextLink(HWND hwnd, bool previous) {
  Viewer& v = V();
  int n = static_cast<int>(v.links.size());
  if (n == 0) return;
  if (v.selected < 0) v.selected = previous ? n - 1 : 0;
  else v.selected = (v.selected + (previous ? n - 1 : 1)) % n;
  // Copies the rectangle, since UpdateScroll rebuilds the list.
  RECT link = v.links[v.selected].first, area = TextArea(hwnd);
  if (link.top < area.top) v.offset -= area.top - link.top;
  if (link.bottom > area.bottom) v.offset += link.bottom - area.bottom;
  UpdateScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The buttons' underlined letters, from the viewer or from a button that has the focus.
bool PressButtonOfLetter(HWND viewer, WPARAM ch) {
  int id = ch == 'c' || ch == 'C' ? kContents : ch == 'b' || ch == 'B' ? kBack : 0;
  HWND button = id ? GetDlgItem(viewer, id) : nullptr;
  if (button == nullptr) return false;
  if (IsWindowEnabled(button)) SendMessage(viewer, WM_COMMAND, id, 0);
  return true;
}

WNDPROC buttonProc = nullptr;

LRESULT CALLBACK ViewerButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((msg == WM_CHAR || msg == WM_SYSCHAR) && PressButtonOfLetter(GetParent(hwnd), wParam)) return 0;
  return CallWindowProc(buttonProc, hwnd, msg, wParam, lParam);
}

WPARAM ScrollCodeOfKey(WPARAM vk) {
  switch (vk) {
    case VK_UP: return SB_LINEUP;
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
  }
  // Stands for a key that does not scroll; WM_KEYDOWN tests for it.
  return SB_ENDSCROLL;
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Viewer& v = V();
  switch (msg) {
    case WM_CREATE: {
      HINSTANCE instance = reinterpret_cast<CREATESTRUCT*>(lParam)->hInstance;
      for (int id : {kContents, kBack}) {
        HWND button = CreateWindow("Button", id == kContents ? "&Contents" : "&Back",
                                   WS_CHILD | WS_VISIBLE | (id == kBack ? WS_DISABLED : 0),
                                   Scaled(id == kContents ? 4 : 88), Scaled(4), Scaled(80), Scaled(24), hwnd,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
        WNDPROC old = SetWindowProc(button, ViewerButtonProc);
        if (old != ViewerButtonProc) buttonProc = old;
      }
      v.scroll = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd,
                              nullptr, instance, nullptr);
      return 0;
    }
    case WM_SIZE:
      Layout(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT c;
      GetClientRect(hwnd, &c);
      FillSolid(dc, RECT{0, 0, c.right, BarHeight() - 1}, GetSysColor(COLOR_BTNFACE));
      FillSolid(dc, RECT{0, BarHeight() - 1, c.right, BarHeight()}, GetSysColor(COLOR_WINDOWFRAME));
      RECT area = TextArea(hwnd);
      IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
      Render(hwnd, dc, true);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (wParam == kContents) Show(0, true);
      if (wParam == kBack && !v.history.empty()) {
        size_t back = v.history.back();
        v.history.pop_back();
        Show(back, false);
      }
      SetFocus(hwnd);  // the buttons do not keep the keyboard from the topic
      return 0;
    case WM_LBUTTONDOWN: {
      POINT p = MAKEPOINT(lParam);
      for (const auto& [rect, topic] : v.links)
        if (PtInRect(&rect, p)) {
          Show(topic, true);
          break;
        }
      return 0;
    }
    case WM_VSCROLL: {
      RECT area = TextArea(hwnd);
      int page = std::max(Scaled(16), static_cast<int>(area.bottom - area.top) - Scaled(16));
      switch (wParam) {
        case SB_LINEUP: ScrollBy(hwnd, -Scaled(16)); break;
        case SB_LINEDOWN: ScrollBy(hwnd, Scaled(16)); break;
        case SB_PAGEUP: ScrollBy(hwnd, -page); break;
        case SB_PAGEDOWN: ScrollBy(hwnd, page); break;
        case SB_TOP: ScrollBy(hwnd, -v.offset); break;
        case SB_BOTTOM: ScrollBy(hwnd, 1 << 20); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollBy(hwnd, static_cast<SHORT>(LOWORD(lParam)) - v.offset); break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The text's scroll bar is a control of ours, so the wheel is turned into its lines here.
      int lines = W16WheelLines(wParam);
      for (int i = lines < 0 ? -lines : lines; i > 0; --i) SendMessage(hwnd, WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      if (PressButtonOfLetter(hwnd, wParam)) return 0;
      break;
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        SelectNextLink(hwnd, GetKeyState(VK_SHIFT) < 0);
      } else if (wParam == VK_RETURN) {
        if (v.selected >= 0 && v.selected < static_cast<int>(v.links.size()))
          Show(v.links[v.selected].second, true);
      } else if (ScrollCodeOfKey(wParam) != SB_ENDSCROLL) {
        SendMessage(hwnd, WM_VSCROLL, ScrollCodeOfKey(wParam), 0);
      }
      return 0;
    case WM_DESTROY:
      v.hwnd = nullptr;
      v.scroll = nullptr;
      v.name.clear();
      v.history.clear();
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

const std::string& HelpViewerFile() { return V().name; }
HWND HelpViewerWindow() { return V().hwnd; }

// WM_DESTROY then clears the viewer's handles, name and history.
void CloseHelpViewer() {
  if (V().hwnd) DestroyWindow(V().hwnd);
}

void ShowHelpTopic(const std::string& name, HelpFile file, size_t topic) {
  Viewer& v = V();
  std::string caption = file.title.empty() ? "Help - " + name : file.title;
  if (v.hwnd && v.name != name) v.history.clear();
  v.file = std::move(file);
  v.name = name;
  v.laid = Viewer::Laid{};  // another file: its topics are laid out anew
  if (!v.hwnd) {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.style = CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = ViewerProc;
      wc.hInstance = W16GetInstance();
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
      wc.lpszClassName = kClass;
      registered = RegisterClass(&wc) != 0;
    }
    v.topic = 0;
    v.hwnd = CreateWindow(kClass, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, Scaled(480), Scaled(400), nullptr, nullptr, W16GetInstance(), nullptr);
    if (!v.hwnd) return;
  } else {
    SetWindowText(v.hwnd, caption.c_str());
  }
  Show(topic, false);
  ShowWindow(v.hwnd, IsIconic(v.hwnd) ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(v.hwnd);
  UpdateWindow(v.hwnd);
}

}  // namespace w16::help
