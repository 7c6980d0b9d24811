// The geometry of a window's frame: where the border, caption, boxes, menu bar and client area
// lie. Painting and hit-testing both read this one layout, so they cannot drift apart.
#pragma once
#include <w16/user.h>

namespace w16::user {

enum class FrameKind { None, Border, Thick, Modal };

struct FrameLayout {
  FrameKind kind = FrameKind::None;
  int edge = 0;  // thickness of the outer frame, black lines included
  RECT window{};  // 0, 0, width, height
  bool hasCaption = false;
  RECT caption{};  // the coloured band between its black lines
  RECT sysBox{}, minBox{}, maxBox{};  // empty when the window has none
  RECT title{};  // where the caption text is centred
  RECT menuBar{};  // empty when there is no menu
  RECT vScroll{}, hScroll{};  // the window's own scroll bars, empty when it has none
  RECT sizeBox{};  // the corner between both bars
  RECT client{};
};

FrameKind FrameKindOf(DWORD style, DWORD exStyle, bool topLevel);
// hwnd is needed only for the menu bar's height; width and height are the window's outer size.
FrameLayout ComputeFrame(HWND hwnd, DWORD style, DWORD exStyle, bool topLevel, bool hasMenu,
                         int width, int height);
struct Window;
FrameLayout WindowFrame(const Window* w);  // the window's layout at its present size and style
// The hit-test code of a point relative to the window's top-left.
int HitTestLayout(const FrameLayout& layout, DWORD style, POINT p);

}  // namespace w16::user
