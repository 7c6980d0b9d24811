// MessageBox: a dialog built at run time in the Windows 3.1 layout. The text is wrapped and
// the box sized to it, the icon on the left, the buttons centred below; centred on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include <w16/resources.h>

#include "user/dialog/dialog_controls.h"
#include "user/dialog/dialog_state.h"
#include "gdi/surface.h"
#include "user/dialog/static_text.h"

namespace w16::user {
namespace {

struct Button {
  int id;
  const char* text;
};

struct BoxLayout {
  UINT type = 0;
  std::string text;
  std::vector<Button> buttons;
  int defaultIndex = 0;
  HICON icon = nullptr;
  int width = 0, height = 0;  // client area
  RECT iconRect{}, textRect{};
  int buttonWidth = 0, buttonHeight = 0, buttonGap = 0, buttonsY = 0;
};

std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// Sizes in the system font's dialog units: buttons 40 x 14, margins of 2 characters.
void Layout(BoxLayout& b) {
  LONG units = GetDialogBaseUnits();
  int bx = LOWORD(units), by = HIWORD(units);
  int margin = bx * 2;
  b.buttonWidth = 40 * bx / 4;
  b.buttonHeight = 14 * by / 8;
  b.buttonGap = bx * 2;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, w16::gdi::SystemFont());
  for (const Button& button : b.buttons)
    b.buttonWidth = std::max(b.buttonWidth, PrefixTextWidth(dc, button.text) + 2 * bx);
  int iconSize = b.icon ? GetSystemMetrics(SM_CXICON) : 0;
  int maxText = std::max(bx * 20, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - iconSize);
  std::vector<std::string> lines = WrapText(dc, b.text, maxText);
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, TextWidth(dc, line));
  int lineHeight = LineHeight(dc);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int textHeight = static_cast<int>(lines.size()) * lineHeight;
  int n = static_cast<int>(b.buttons.size());
  int buttonsWidth = n * b.buttonWidth + (n - 1) * b.buttonGap;
  int top = std::max(textHeight, iconSize);
  int textLeft = margin + (b.icon ? iconSize + margin : 0);
  b.width = std::max(textLeft + textWidth + margin, buttonsWidth + 2 * margin);
  b.iconRect = RECT{margin, margin + (top - iconSize) / 2, margin + iconSize,
                    margin + (top - iconSize) / 2 + iconSize};
  int textTop = margin + (top - textHeight) / 2;
  // One pixel more than measured, so the static wraps exactly where we did.
  b.textRect = RECT{textLeft, textTop, textLeft + textWidth + 1, textTop + textHeight};
  b.buttonsY = margin + top + margin;
  b.height = b.buttonsY + b.buttonHeight + margin * 3 / 4;
}

bool HasButton(const BoxLayout& b, int id) {
  for (const Button& button : b.buttons)
    if (button.id == id) return true;
  return false;
}

BOOL CALLBACK MsgBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* b = reinterpret_cast<BoxLayout*>(lParam);
      // The client area as laid out, the frame around it, centred on the screen.
      POINT outer = SizeToClient(box, b->width, b->height);
      SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.x) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - outer.y) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      HINSTANCE instance = GetWindowInstance(box);
      // The text is the static with id -1, as programs look it up; the icon has an id of its own
      // (20) so that a lookup of -1 never finds the icon instead.
      CreateWindow("Static", b->text.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX,
                   b->textRect.left, b->textRect.top, b->textRect.right - b->textRect.left,
                   b->textRect.bottom - b->textRect.top, box, reinterpret_cast<HMENU>(0xFFFF),
                   instance, nullptr);
      if (b->icon) {
        HWND icon = CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, b->iconRect.left,
                                 b->iconRect.top, 32, 32, box, reinterpret_cast<HMENU>(20),
                                 instance, nullptr);
        SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(b->icon), 0);
      }
      int n = static_cast<int>(b->buttons.size());
      int x = (b->width - (n * b->buttonWidth + (n - 1) * b->buttonGap)) / 2;
      HWND focus = nullptr;
      for (int i = 0; i < n; ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (i == b->defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = CreateWindow("Button", b->buttons[i].text, style, x, b->buttonsY,
                                   b->buttonWidth, b->buttonHeight, box,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(b->buttons[i].id)),
                                   instance, nullptr);
        if (i == b->defaultIndex) focus = button;
        x += b->buttonWidth + b->buttonGap;
      }
      SendMessage(box, DM_SETDEFID, b->buttons[b->defaultIndex].id, 0);
      // Without Cancel the system menu's Close is grey (an OK box closes with OK).
      bool closes = HasButton(*b, IDCANCEL) || (b->type & MB_TYPEMASK) == MB_OK;
      if (!closes) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      // The type stays with the box: WM_COMMAND reads which answers close it.
      SetWindowLong(box, GWL_USERDATA, static_cast<LONG>(b->type));
      if (focus) SetFocus(focus);
      return FALSE;
    }
    case WM_COMMAND: {
      int id = static_cast<int>(LOWORD(wParam));
      UINT type = static_cast<UINT>(GetWindowLong(box, GWL_USERDATA));
      std::vector<Button> buttons = ButtonsOf(type);
      auto has = [&](int wanted) {
        return std::any_of(buttons.begin(), buttons.end(), [&](const Button& b) { return b.id == wanted; });
      };
      if (id == IDCANCEL && !has(IDCANCEL)) {
        if ((type & MB_TYPEMASK) == MB_OK) EndDialog(box, IDOK);
        return TRUE;  // Esc does nothing in a box without Cancel
      }
      if (has(id)) EndDialog(box, id);
      return TRUE;
    }
  }
  return FALSE;
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd))
    hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace
}  // namespace w16::user

using namespace w16::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxLayout b;
  b.type = type;
  b.text = text ? text : "";
  b.buttons = ButtonsOf(type);
  int def = (type & MB_DEFMASK) >> 8;
  b.defaultIndex = def < static_cast<int>(b.buttons.size()) ? def : 0;
  if (LPCSTR icon = IconOf(type)) b.icon = LoadIcon(nullptr, icon);
  Layout(b);
  owner = owner && IsWindow(owner) ? TopLevelOf(owner) : nullptr;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  if (type & MB_SYSTEMMODAL) style |= DS_SYSMODAL;
  W16DialogTemplate tmpl{0, style, 0, 0, 0, 0, caption ? caption : "Error", nullptr, 0, {}};
  int result = DialogBoxIndirectParam(W16GetInstance(), &tmpl, owner, MsgBoxProc,
                                      reinterpret_cast<LPARAM>(&b));
  return result < 0 ? 0 : result;
}
