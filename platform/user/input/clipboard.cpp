// The clipboard within the program: one handle per format, owned by the clipboard once set,
// freed when emptied. Open by one window at a time, as in Windows.
#include <map>

#include <w16/user.h>

namespace {

struct Clipboard {
  bool open = false;
  HWND opener = nullptr;
  std::map<UINT, HANDLE> data;
};

Clipboard& Board() {
  static Clipboard board;
  return board;
}

}  // namespace

BOOL OpenClipboard(HWND hwnd) {
  Clipboard& c = Board();
  if (c.open) return FALSE;
  c.open = true;
  c.opener = hwnd;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = Board();
  if (!c.open) return FALSE;
  c.open = false;
  c.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = Board();
  if (!c.open) return FALSE;
  for (auto& [format, handle] : c.data) GlobalFree(handle);
  c.data.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = Board();
  if (!c.open || !data) return 0;
  auto it = c.data.find(format);
  if (it != c.data.end() && it->second != data) GlobalFree(it->second);
  c.data[format] = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Board();
  if (!c.open) return 0;
  auto it = c.data.find(format);
  return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Board().data.count(format) != 0; }
