// The Task List that "Switch To..." of every system menu and Ctrl+Esc open: the session's
// top-level windows, every program's, with Switch To, End Task, Cancel, Cascade, Tile and
// Arrange Icons. It closes when it loses the activation, as the one of Windows 3.1 did.
#include <string>
#include <vector>

#include <w16/resources.h>

#include "user/user_internal.h"

namespace w16::user {
namespace {

enum { kList = 100, kEndTask = 101, kCascade = 102, kTile = 103, kArrange = 104 };

const W16DialogTemplate kTaskList = {
    "TASKLIST",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0, 0, 180, 102,
    "Task List",
    "Helv",
    8,
    {
        w16rc::ListBox(kList, 6, 6, 168, 52, WS_VSCROLL | LBS_NOTIFY),
        w16rc::DefPushButton("&Switch To", IDOK, 6, 64, 52, 14, w16rc::kGroup),
        w16rc::PushButton("&End Task", kEndTask, 64, 64, 52, 14),
        w16rc::PushButton("Cancel", IDCANCEL, 122, 64, 52, 14),
        w16rc::PushButton("&Cascade", kCascade, 6, 82, 52, 14),
        w16rc::PushButton("&Tile", kTile, 64, 82, 52, 14),
        w16rc::PushButton("&Arrange Icons", kArrange, 122, 82, 52, 14),
    }};

struct TaskListRun {
  HWND dialog = nullptr;
  HWND from = nullptr;  // the window whose menu or key opened it: selected first
  std::vector<HWND> windows;  // line i of the list
  HWND chosen = nullptr;
  bool ready = false;  // past WM_INITDIALOG: a deactivation now closes it
};
TaskListRun* running = nullptr;

// What the list shows: every shown top-level window with a title that no other window owns.
std::vector<HWND> Tasks(HWND self) {
  std::vector<HWND> all, out;
  EnumWindows([](HWND h, LPARAM list) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  for (HWND h : all) {
    if (h == self || !IsWindowVisible(h) || GetWindowTextLength(h) == 0) continue;
    if (Find(h) && GetWindow(h, GW_OWNER) != nullptr) continue;
    out.push_back(h);
  }
  return out;
}

void Fill(HWND dialog, TaskListRun& run) {
  run.windows = Tasks(dialog);
  HWND list = GetDlgItem(dialog, kList);
  Window* fromTop = TopLevelOf(Find(run.from));
  int select = 0;
  for (size_t i = 0; i < run.windows.size(); ++i) {
    char title[256] = "";
    GetWindowText(run.windows[i], title, sizeof title);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    if (fromTop && fromTop->hwnd == run.windows[i]) select = static_cast<int>(i);
  }
  SendMessage(list, LB_SETCURSEL, run.windows.empty() ? -1 : select, 0);
  // Switch To and End Task need a window to act on.
  EnableWindow(GetDlgItem(dialog, IDOK), !run.windows.empty());
  EnableWindow(GetDlgItem(dialog, kEndTask), !run.windows.empty());
}

void CentreOnScreen(HWND dialog) {
  RECT r, area = WorkArea();
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - w) / 2,
               area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void End(HWND dialog, int result) {
  TaskListRun& run = *running;
  if (result == IDOK || result == kEndTask) {
    LRESULT line = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    if (line < 0 || line >= static_cast<LRESULT>(run.windows.size())) return;
    run.chosen = run.windows[line];
  }
  run.ready = false;
  EndDialog(dialog, result);
}

BOOL CALLBACK TaskListProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      running->dialog = dialog;
      CentreOnScreen(dialog);
      Fill(dialog, *running);
      running->ready = true;
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && running->ready) End(dialog, IDCANCEL);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kList:
          if (HIWORD(lParam) == LBN_DBLCLK) End(dialog, IDOK);
          return TRUE;
        case IDOK: case kEndTask: case IDCANCEL: case kCascade: case kTile: case kArrange:
          End(dialog, static_cast<int>(LOWORD(wParam)));
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void SwitchTo(HWND target) {
  if (IsIconic(target)) ShowWindow(target, SW_RESTORE);
  BringWindowToTop(target);
  if (Find(target)) SetActiveWindow(target);
}

}  // namespace

void RunTaskList(HWND from) {
  if (running != nullptr) {
    // Open already: Ctrl+Esc again brings it forward.
    if (running->dialog) SetActiveWindow(running->dialog);
    return;
  }
  TaskListRun run;
  run.from = from;
  running = &run;
  int result = DialogBoxIndirectParam(W16GetInstance(), &kTaskList, nullptr, TaskListProc, 0);
  running = nullptr;
  switch (result) {
    case IDOK:
      if (IsWindow(run.chosen)) SwitchTo(run.chosen);
      break;
    case kEndTask:
      // As Windows 3.1 ended a task: the window is asked to close, and may ask its user first.
      if (IsWindow(run.chosen)) PostMessage(run.chosen, WM_CLOSE, 0, 0);
      break;
    case kCascade: CascadeChildWindows(GetDesktopWindow(), 0); break;
    case kTile: TileChildWindows(GetDesktopWindow(), 0); break;
    case kArrange: ArrangeIconicWindows(GetDesktopWindow()); break;
  }
}

}  // namespace w16::user
