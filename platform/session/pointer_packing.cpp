// Messages whose lParam points into the sender's memory, on their way to another process, where
// that pointer means nothing: a text travels as its bytes and a buffer to fill as its size, the
// filled bytes coming back with the answer; a structure the receiver would write into or read
// (WM_GETMINMAXINFO, WM_NCCALCSIZE, ...) is refused, and so is a standard control's message that
// points into the sender. Messages a program defines for itself (WM_USER and above, to its own
// classes) are carried as they are: only the program knows what their words mean.
#include <algorithm>

#include <w16/controls.h>

#include "session_internal.h"

namespace w16::session {
namespace {

// The largest buffer a WM_GETTEXT may ask the receiver to fill: the answer must fit one frame.
constexpr uint32_t kMaxBuffer = 1u << 20;

}  // namespace

PointerShape PointerShapeOf(UINT msg) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_WININICHANGE: return PointerShape::TextIn;
    case WM_GETTEXT: return PointerShape::TextOut;
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_GETMINMAXINFO:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE: return PointerShape::Refused;
  }
  return PointerShape::None;
}

void PackPointer(PointerShape shape, WPARAM wParam, LPARAM lParam, Writer& out) {
  if (shape == PointerShape::TextIn) {
    const char* text = reinterpret_cast<const char*>(lParam);
    out.U8(static_cast<uint8_t>(Form::Text));
    out.U8(text != nullptr);
    out.Bytes(text ? text : "");
  } else {
    out.U8(static_cast<uint8_t>(Form::Buffer));
    out.U32(static_cast<uint32_t>(lParam ? std::min<WPARAM>(wParam, kMaxBuffer) : 0));
  }
}

bool UnpackPointer(Form form, Reader& in, Unpacked* out) {
  if (form == Form::Text) {
    uint8_t present = 0;
    if (!in.U8(&present) || present > 1 || !in.Bytes(&out->text)) return false;
    out->lParam = present ? reinterpret_cast<LPARAM>(out->text.c_str()) : 0;
    out->pointsIntoText = present != 0;
    return true;
  }
  uint32_t size = 0;
  if (!in.U32(&size) || size > kMaxBuffer) return false;
  out->text.assign(size, '\0');
  out->lParam = size ? reinterpret_cast<LPARAM>(out->text.data()) : 0;
  out->pointsIntoText = size != 0;
  out->answerWithBuffer = true;
  return true;
}

bool RefusedForControl(HWND hwnd, UINT msg, LRESULT* result) {
  char name[32] = "";
  if (hwnd == HWND_BROADCAST || GetClassName(hwnd, name, sizeof name) == 0) return false;
  if (lstrcmpi(name, "ListBox") == 0) {
    switch (msg) {
      case LB_ADDSTRING:
      case LB_INSERTSTRING:
      case LB_GETTEXT:
      case LB_SELECTSTRING:
      case LB_FINDSTRING:
      case LB_GETITEMRECT: *result = LB_ERR; return true;
    }
  } else if (lstrcmpi(name, "Edit") == 0) {
    switch (msg) {
      case EM_GETRECT:
      case EM_REPLACESEL:
      case EM_GETLINE: *result = 0; return true;
    }
  }
  return false;
}

}  // namespace w16::session
