// The window manager's own state, shared by the files of USER: window classes, the window
// records with their tree and z-order, and the helpers that turn a handle into a record.
//
// System classes: the dialog and menu classes, and "Button", "Static", "Edit", "ListBox",
// "ScrollBar" through the registrar the controls' room set (room_hooks.h), are registered once,
// lazily, the first time a class name is looked up (CreateWindow, GetClassInfo), so a program's
// own RegisterClass never collides with them.
//
// Menus: USER keeps each window's HMENU (GetMenu/SetMenu/DrawMenuBar live here); a class menu
// name is loaded with LoadMenu when a top-level window is created. The frame calls menu_bar.h.
//
// Waiting: every modal loop of the layer waits through GetMessage, PeekMessage or WaitMessage;
// they all end in WaitForInput(), the one place that calls the host's wait.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <w16/user.h>

namespace w16::gdi {
struct Surface;
}
namespace w16::host {
struct HostWindow;
struct HostEvent;
struct UserQueries;
}

namespace w16::user {

struct WindowClass {
  WNDCLASS wc{};  // the strings below hold what wc's pointers point to
  std::string name;
  std::string menuName;  // empty with menuNumber 0: no class menu
  UINT menuNumber = 0;
  ATOM atom = 0;
  std::vector<BYTE> extra;  // cbClsExtra bytes
};

struct Window {
  HWND hwnd = nullptr;
  WindowClass* cls = nullptr;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;  // top-level windows only
  HMENU menu = nullptr;  // top-level: the menu bar; child: the control id
  std::vector<HWND> children;  // z-order, topmost first (= tab order of dialogs)
  std::vector<BYTE> extra;  // cbWndExtra bytes
  LONG userData = 0;

  // Geometry: rect in the parent's client coordinates (screen for top-level windows); client
  // relative to rect's top-left.
  RECT rect{};
  RECT client{};
  RECT normalRect{};  // the restored rect while minimized or maximized
  RECT hostMaximized{};  // where the host shows the window maximized; empty: the work area
  bool minimized = false;
  bool maximized = false;
  bool restoreToMaximized = false;  // minimized from the maximized state
  bool hostIconic = false;  // minimized by the host's window manager: keeps its place, no icon
  int iconSlot = -1;

  // Its own scroll bars (WS_HSCROLL, WS_VSCROLL), SB_HORZ and SB_VERT: range and position.
  struct BarNumbers {
    int min = 0, max = 100, pos = 0;
  } bars[2];

  // Painting.
  bool hasUpdate = false;
  RECT update{};  // client coordinates
  bool erasePending = false;
  bool ncDirty = false;
  bool frameActive = false;  // the caption is drawn active (WM_NCACTIVATE)

  // State of the lifecycle.
  bool created = false;  // WM_NCCREATE done
  bool destroying = false;
  bool sentSizeMove = false;  // WM_SIZE/WM_MOVE sent once

  // Top-level windows only: their own pixels and host surface.
  gdi::Surface* surface = nullptr;
  host::HostWindow* host = nullptr;
  bool surfaceDirty = false;
  RECT hostRect{};  // where the host surface is, screen coordinates
};

// ---- Records and the tree ----------------------------------------------------------------
Window* Find(HWND hwnd);  // nullptr for 0, the desktop or a destroyed window
Window* Desktop();
HWND DesktopHandle();
HWND NewHandle();  // unique within the run, 16-bit so it fits a LOWORD
POINT NextDefaultPosition();  // where the next CW_USEDEFAULT window goes: a cascade
Window* AddWindow(std::unique_ptr<Window> w);
void RemoveWindow(HWND hwnd);  // the record is gone after this
std::vector<HWND>& TopLevels();  // z-order, topmost first
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
std::vector<HWND>& SiblingsOf(Window* w);
void EnsureStarted();  // screen caps, device namer, the host's event sink, start hooks; once
void TakeHostEvent(const host::HostEvent& e);  // the host's event sink
const host::UserQueries& HostQueries();  // what the host may ask of USER

// ---- Classes -----------------------------------------------------------------------------
WindowClass* FindClass(LPCSTR name);  // by name or atom; registers the system classes once

// ---- Geometry ----------------------------------------------------------------------------
POINT WindowScreenOrigin(const Window* w);
POINT ClientScreenOrigin(const Window* w);
// Where the window's top-left is in its top-level window's surface.
POINT SurfaceOrigin(const Window* w);
// The part of the window (or of its client area) that is not cut by its ancestors, in the
// coordinates of its top-level window's surface.
RECT VisibleSurfaceRect(const Window* w, bool clientOnly);
bool IsReallyVisible(const Window* w);  // it and all its ancestors are visible
void RecalcClient(Window* w);  // WM_NCCALCSIZE from the window rect
void SetGeometry(Window* w, const RECT& rect);  // moves/sizes the record and the host surface
void FillMinMaxInfo(Window* w, MINMAXINFO* info);  // defaults, then WM_GETMINMAXINFO
// The window rectangle of a maximized window that the host shows at shown: its frame beyond.
RECT MaximizedRect(const Window* w, const RECT& shown);
// The host moved, sized or maximized a top-level window (shown: its host rectangle): the layer
// takes it as it is, with WM_MOVE and WM_SIZE.
void TakeHostGeometry(Window* w, const RECT& shown);
RECT IconSlotRect(int slot);  // the host rectangle of a minimized window's slot
RECT WorkArea();  // the screen less the desktop's panels: what a maximized window fills
// Tells the host's window manager within which sizes it may size the window (its size hints).
void UpdateSizeLimits(Window* w);
RECT IconRectInSlot(const RECT& slot);
int TakeIconSlot();

// ---- Painting ----------------------------------------------------------------------------
void InvalidateWindow(Window* w, const RECT* clientRect, bool erase, bool withFrame);
bool FindWindowToPaint(HWND filter, HWND* found);
void PresentSurfaces();
void PaintIconic(Window* w);  // the icon and its title, for a minimized top-level window
void GiveHostIcon(Window* w);  // the class icon as the host window's icon
void DefaultPaint(HWND hwnd);  // BeginPaint/EndPaint, for DefWindowProc's WM_PAINT
BOOL EraseBackground(Window* w, HDC dc);  // with the class brush; FALSE when it has none
// Gives the DCs handed out for the windows of a top-level window the clip of its new size.
void ReclipDCs(Window* top);

// ---- Messages ----------------------------------------------------------------------------
void PostInput(const MSG& msg, int ch = 0);  // an input message from the host
bool AttachCharToKey(int ch);  // the typed character of the key press still in the queue
int LastKeyChar(const MSG* msg);  // the character of the key press last taken, 0 if none
void RemoveMessagesFor(HWND hwnd);  // the window is gone
void WaitForInput();  // the one wait: presents, then blocks in the host until input or a timer
// The Task List (menu/task_list.cpp), for SC_TASKLIST from the window from.
void RunTaskList(HWND from);
// The wheel (input_wheel.cpp): a host notch posted as WM_MOUSEWHEEL, and DefWindowProc's answer.
void DeliverWheel(const host::HostEvent& e);
LRESULT DefaultWheel(HWND hwnd, WPARAM wParam, LPARAM lParam);

// ---- Activation and focus ----------------------------------------------------------------
void ActivateWindow(HWND hwnd, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
// The active window goes away (or is minimized: keepIfNone): activate another.
void ActivateNext(HWND leaving, bool keepIfNone = false);
HWND LastActivePopup(HWND topLevel);  // an enabled visible window owned by it, else itself
// Another program (of the session or of the host desktop) became active: the active window of
// ours, if it is the one leaving, is painted inactive and loses the keyboard focus.
void DeactivateApp(HWND leaving);
void WindowGone(HWND hwnd);  // drop focus, capture, activation pointing at it

// ---- Frame -------------------------------------------------------------------------------
LRESULT FrameHitTest(Window* w, POINT screen);
void PaintFrame(Window* w);  // the non-client area, through a window DC
void PaintFrameButton(Window* w, int hit, bool pressed);  // HTMINBUTTON or HTMAXBUTTON
void TrackMoveSize(HWND hwnd, UINT command, POINT screen);  // SC_MOVE / SC_SIZE modal loop
void TrackFrameButton(HWND hwnd, int hit);  // minimize/maximize box press
// The window's own scroll bars and the box between them, in its window DC.
void PaintScrollBars(Window* w, HDC dc);
void TrackScrollBar(HWND hwnd, int bar, POINT screen);  // SB_VERT or SB_HORZ pressed at screen

// ---- Keyboard ----------------------------------------------------------------------------
void SetKeyDown(int vk, bool down);
bool MenuKeyAlone();  // Alt or F10 went down and up with no other key or click between

}  // namespace w16::user
