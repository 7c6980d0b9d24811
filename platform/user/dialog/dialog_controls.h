// What the standard controls and the dialog manager share: per-window state kept beside the
// window (pointers do not fit the 16-bit window words), notifications to the parent and the
// control's font.
#pragma once
#include <memory>
#include <unordered_map>

#include <w16/user.h>

namespace w16::user {

// The state of one family of controls, one record per window, dropped at WM_NCDESTROY.
template <class T> class WindowData {
 public:
  T* Find(HWND hwnd) {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T& Attach(HWND hwnd) {
    auto& slot = map_[hwnd];
    slot = std::make_unique<T>();
    return *slot;
  }
  void Detach(HWND hwnd) { map_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::unique_ptr<T>> map_;
};

// WM_COMMAND to the parent: wParam the id, lParam the control (low word) and the code.
void NotifyParent(HWND control, int code);
// The font set by WM_SETFONT, or the system font.
HFONT ControlFont(HFONT set);
// A brush of one colour for one fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A control of a dialog got the focus: the default push button follows it (dialog code).
void TrackDefaultButton(HWND focused);
LRESULT CALLBACK DialogClassProc(HWND, UINT, WPARAM, LPARAM);
extern const char kDialogClass[];

}  // namespace w16::user
