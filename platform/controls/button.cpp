// The "Button" class: push buttons (the default one with its thick frame), check boxes, radio
// buttons and group boxes, with the mouse, the space bar and BM_ messages as in Windows 3.1.
#include <algorithm>

#include <w16/control_kit.h>

#include "controls/control_colors.h"
#include "controls/standard_classes.h"

namespace w16::controls {

namespace {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed (mouse held inside, or space held)
  bool focus = false;
  bool tracking = false;  // the mouse went down on it and it has the capture
  bool spaceDown = false;
  bool labelChanged = false;  // a group box's old label is still on the screen
  HFONT font = nullptr;
};

W16WindowData<ButtonState> buttons;

int Kind(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & 0x0F; }

bool IsPushKind(int kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsRadioKind(int kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

std::string Text(HWND hwnd) {
  char buffer[256];
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

void DrawFocusAround(HDC dc, int x, int y, int width, int height, const RECT& bounds) {
  RECT focus{x - 1, y, x + width + 1, y + height};
  IntersectRect(&focus, &focus, &bounds);
  DrawFocusRect(dc, &focus);
}

void PaintPush(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s) {
  bool enabled = IsWindowEnabled(hwnd);
  RECT face = W16DrawPushButtonFrame(dc, client, s.pushed, Kind(hwnd) == BS_DEFPUSHBUTTON);
  std::string text = Text(hwnd);
  int width = W16PrefixTextWidth(dc, text.c_str());
  int height = W16LineHeight(dc);
  int x = face.left + (face.right - face.left - width) / 2;
  int y = face.top + (face.bottom - face.top - height) / 2;
  W16DrawEnabledOrGray(dc, enabled, GetSysColor(COLOR_BTNTEXT), [&](COLORREF colour) {
    SetTextColor(dc, colour);
    W16DrawPrefixText(dc, x, y, text.c_str());
  });
  if (s.focus) DrawFocusAround(dc, x, y, width, height, face);
}

// Check boxes are a white square with a black frame and an X; radio buttons a round one.
void PaintCheck(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s, int kind) {
  bool enabled = IsWindowEnabled(hwnd);
  int height = W16LineHeight(dc);
  // The check box of a VGA display, grown with the resolution as Windows' check bitmaps were.
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  int box = dpi > 96 ? (12 * dpi + 48) / 96 : 12;
  int line = dpi > 96 ? (dpi + 48) / 96 : 1;  // the width of its frame and marks
  bool leftText = GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT;
  int boxX = leftText ? client.right - box : client.left;
  int boxY = client.top + (client.bottom - client.top - box) / 2;
  int y = client.top + (client.bottom - client.top - height) / 2;
  std::string text = Text(hwnd);
  int width = W16PrefixTextWidth(dc, text.c_str());
  int x = leftText ? client.left : client.left + box + box / 3;
  // The focus goes one pixel around the text's cell and whatever its descenders draw below it.
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int below = W16InkBelowCell(dc, W16StripPrefix(text.c_str()));
  RECT focus{x - 1, y - 1, x + width + 1, y + tm.tmHeight + below + 1};
  IntersectRect(&focus, &focus, &client);
  // Only the band of the box, the text line and its focus is erased, as in Windows: a check box
  // placed a few units into the one above it leaves that one whole.
  RECT band{client.left, std::max(client.top, std::min({boxY, y, focus.top})), client.right,
            std::min(client.bottom, std::max({boxY + box, y + height, focus.bottom}))};
  FillRect(dc, &band, ControlColors(hwnd, dc, CTLCOLOR_BTN));  // and the text's colour
  COLORREF textColour = GetTextColor(dc);
  RECT boxRect{boxX, boxY, boxX + box, boxY + box};
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  if (IsRadioKind(kind)) {
    HPEN pen = CreatePen(PS_SOLID, 1, frame);
    HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW)), black = CreateSolidBrush(frame);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, white);
    auto disc = [&](int inset, HBRUSH brush) {
      SelectObject(dc, brush);
      Ellipse(dc, boxRect.left + inset, boxRect.top + inset, boxRect.right - inset, boxRect.bottom - inset);
    };
    // The ring is as wide as the line: a black disc under a white one that much smaller.
    if (line > 1) disc(0, black);
    disc(line - 1, white);
    if (s.check == BST_CHECKED) disc(3 * line, black);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(white);
    DeleteObject(black);
  } else {
    W16FillSolid(dc, boxRect, s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    HBRUSH brush = CreateSolidBrush(frame);
    for (int t = 0; t < line; ++t) {
      RECT ring = boxRect;
      InflateRect(&ring, -t, -t);
      FrameRect(dc, &ring, brush);
    }
    DeleteObject(brush);
    if (s.check == BST_CHECKED) {
      // Each stroke of the X is as many lines side by side as the line is wide, shortened so
      // that they stay inside the frame, the second the first's mirror image.
      int in = line;  // inside the frame
      for (int t = 0; t < line; ++t) {
        W16DrawLine(dc, boxX + in + t, boxY + in, boxX + box - in, boxY + box - in - t, frame);
        W16DrawLine(dc, boxX + box - 1 - in - t, boxY + in, boxX + in - 1, boxY + box - in - t, frame);
      }
    } else if (s.check == 2) {
      RECT grey = boxRect;
      InflateRect(&grey, -2 * line, -2 * line);
      W16FillSolid(dc, grey, GetSysColor(COLOR_BTNSHADOW));
    }
  }
  W16DrawEnabledOrGray(dc, enabled, textColour, [&](COLORREF colour) {
    SetTextColor(dc, colour);
    W16DrawPrefixText(dc, x, y, text.c_str());
  });
  if (s.focus && !text.empty()) DrawFocusRect(dc, &focus);
}

// The frame, broken where the label stands; the label is drawn over what is there, so a control
// reaching into the label's line keeps its text. Only a changed label erases the old one.
void PaintGroup(HWND hwnd, HDC dc, const RECT& client, bool eraseLabel) {
  int height = W16LineHeight(dc);
  if (eraseLabel) W16FillSolid(dc, RECT{client.left, client.top, client.right, client.top + height},
                            GetSysColor(COLOR_WINDOW));
  RECT frame{client.left, client.top + height / 2, client.right, client.bottom};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &frame, brush);
  DeleteObject(brush);
  std::string text = Text(hwnd);
  if (text.empty()) return;
  int width = W16PrefixTextWidth(dc, text.c_str());
  RECT gap{client.left + 7, frame.top, client.left + 9 + width + 2, frame.top + 1};
  W16FillSolid(dc, gap, GetSysColor(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  W16DrawEnabledOrGray(dc, IsWindowEnabled(hwnd), GetSysColor(COLOR_WINDOWTEXT), [&](COLORREF colour) {
    SetTextColor(dc, colour);
    W16DrawPrefixText(dc, client.left + 9, client.top, text.c_str());
  });
}

// An owner-drawn button is drawn whole by its parent, told its state.
void PaintOwnerDrawn(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  item.hwndItem = hwnd;
  item.hDC = dc;
  item.rcItem = client;
  SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND hwnd, ButtonState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HGDIOBJ oldFont = SelectObject(dc, W16ControlFont(s.font));
  int kind = Kind(hwnd);
  if (IsPushKind(kind) || kind == BS_USERBUTTON)
    PaintPush(hwnd, dc, client, s);
  else if (kind == BS_GROUPBOX)
    PaintGroup(hwnd, dc, client, s.labelChanged);
  else if (kind == BS_OWNERDRAW)
    PaintOwnerDrawn(hwnd, dc, client, s);
  else
    PaintCheck(hwnd, dc, client, s, kind);
  s.labelChanged = false;
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// A click: automatic kinds change their own state, then the parent hears BN_CLICKED.
void Click(HWND hwnd, ButtonState& s) {
  int kind = Kind(hwnd);
  if (kind == BS_AUTOCHECKBOX) {
    s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (kind == BS_AUTO3STATE) {
    s.check = (s.check + 1) % 3;
  } else if (kind == BS_AUTORADIOBUTTON) {
    // The other auto radio buttons of the group go out.
    HWND parent = GetParent(hwnd);
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE))
      if ((GetWindowLong(other, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON)
        SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    s.check = BST_CHECKED;
  }
  Redraw(hwnd);
  W16NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(hwnd);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = buttons.Find(hwnd);
  if (!s) {
    if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    s = &buttons.Attach(hwnd);
  }
  switch (msg) {
    case WM_NCDESTROY:
      buttons.Detach(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole button
    case WM_GETDLGCODE: {
      int kind = Kind(hwnd);
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
      if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      s->spaceDown = false;
      if (s->tracking) ReleaseCapture();
      s->tracking = false;
      s->pushed = false;
      Redraw(hwnd);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      s->labelChanged = Kind(hwnd) == BS_GROUPBOX;
      Redraw(hwnd);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsWindowEnabled(hwnd) || Kind(hwnd) == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      s->tracking = true;
      SetPushed(hwnd, *s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT client;
        GetClientRect(hwnd, &client);
        SetPushed(hwnd, *s, PtInRect(&client, MAKEPOINT(lParam)));
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(hwnd, &client);
        bool inside = PtInRect(&client, MAKEPOINT(lParam));
        SetPushed(hwnd, *s, false);
        if (inside) Click(hwnd, *s);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && IsWindowEnabled(hwnd) && Kind(hwnd) != BS_GROUPBOX) {
        s->spaceDown = true;
        SetPushed(hwnd, *s, true);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(hwnd, *s, false);
        Click(hwnd, *s);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      if (s->check != static_cast<UINT>(wParam)) {
        s->check = static_cast<UINT>(wParam) > 2 ? BST_CHECKED : static_cast<UINT>(wParam);
        Redraw(hwnd);
      }
      return 0;
    case BM_GETSTATE:
      return s->check | (s->pushed ? 0x04 : 0) | (s->focus ? 0x08 : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, *s, wParam != 0);
      return 0;
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      // Drawn pressed for a moment, as a click by the keyboard shows.
      SetPushed(hwnd, *s, true);
      SetPushed(hwnd, *s, false);
      Click(hwnd, *s);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, (style & ~0x0FL) | (static_cast<LONG>(wParam) & 0x0F));
      if (lParam) Redraw(hwnd);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace w16::controls
