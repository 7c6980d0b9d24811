// The scripted-user driver's looks at the program: finding windows and controls, reading their
// texts, states and rectangles, and what the program put out (screenshots, beeps, drawing log).
// Each look runs on the program thread while it waits, and leaves it waiting.
#include "gdi/surface.h"
#include "host/headless/headless.h"
#include "testing/driver.h"

namespace w16test {

namespace hl = w16::host::headless;

// ---- Finding windows and reading them ------------------------------------------------------

std::string Driver::HostPath(const std::string& dosPath) {
  // Zeroed, so that a query that could not run yields an empty string.
  char path[4096] = {};
  Query([&] { W16HostPath(dosPath.c_str(), path, sizeof path); });
  return path;
}

HWND Driver::FindByCaption(const std::string& caption) {
  // Null therefore means either no such window or a program that was not ready; the second also
  // records a test failure.
  HWND found = nullptr;
  Query([&] { found = hl::FindTopLevelByCaption(caption); });
  return found;
}

HWND Driver::FindByClass(const std::string& className) {
  HWND found = nullptr;
  Query([&] { found = hl::FindTopLevelByClass(className); });
  return found;
}

HWND Driver::Control(HWND dialog, int id) {
  HWND found = nullptr;
  // The dialog may have been closed since the test obtained its handle, so it is checked before
  // its control is looked up.
  Query([&] { found = IsWindow(dialog) ? GetDlgItem(dialog, id) : nullptr; });
  return found;
}

HWND Driver::ActiveWindow() {
  HWND found = nullptr;
  Query([&] { found = GetActiveWindow(); });
  return found;
}

HWND Driver::Focus() {
  HWND found = nullptr;
  Query([&] { found = GetFocus(); });
  return found;
}

std::string Driver::Text(HWND hwnd) {
  std::string text;
  Query([&] {
    // One extra byte holds the terminator that GetWindowText writes; the second resize cuts to the
    // characters copied. For "OK" the buffer is 3 bytes and the result 2.
    text.resize(GetWindowTextLength(hwnd) + 1);
    text.resize(GetWindowText(hwnd, text.data(), static_cast<int>(text.size())));
  });
  return text;
}

int Driver::CheckState(HWND button) {
  // 0 is also the answer of an unchecked button.
  int state = 0;
  Query([&] { state = static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)); });
  return state;
}

bool Driver::Enabled(HWND hwnd) {
  bool enabled = false;
  Query([&] { enabled = IsWindowEnabled(hwnd) != FALSE; });
  return enabled;
}

bool Driver::Visible(HWND hwnd) {
  bool visible = false;
  Query([&] { visible = IsWindowVisible(hwnd) != FALSE; });
  return visible;
}

bool Driver::Exists(HWND hwnd) {
  bool exists = false;
  Query([&] { exists = IsWindow(hwnd) != FALSE; });
  return exists;
}

RECT Driver::WindowRect(HWND hwnd) {
  // An empty rectangle at the origin is returned when the query cannot run.
  RECT rect = {};
  Query([&] { GetWindowRect(hwnd, &rect); });
  return rect;
}

RECT Driver::ClientRect(HWND hwnd) {
  RECT rect = {};
  Query([&] { GetClientRect(hwnd, &rect); });
  return rect;
}

std::vector<std::string> Driver::ListItems(HWND listBox) {
  std::vector<std::string> items;
  Query([&] {
    // A negative count, such as LB_ERR, skips the loop and gives an empty list.
    int count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      int length = static_cast<int>(SendMessage(listBox, LB_GETTEXTLEN, i, 0));
      // A text of 5 characters gets 6 bytes for the terminator and is cut back to 5 below. An item
      // whose length cannot be read stays in the list as an empty string, so positions still match
      // the list box's indexes.
      std::string item(length < 0 ? 0 : length + 1, '\0');
      if (length >= 0) SendMessage(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.resize(length < 0 ? 0 : length);
      items.push_back(item);
    }
  });
  return items;
}

int Driver::ListSelection(HWND listBox) {
  // LB_ERR is also what a list box without a selection answers, so both cases look alike to the
  // caller.
  int selection = LB_ERR;
  Query([&] { selection = static_cast<int>(SendMessage(listBox, LB_GETCURSEL, 0, 0)); });
  return selection;
}

// ---- What came out ---------------------------------------------------------------------------

bool Driver::Screenshot(const std::string& path) {
  // Stays false when the query could not run, just as for a failed write.
  bool written = false;
  Query([&] { written = hl::WriteScreenPng(path.c_str()); });
  return written;
}

bool Driver::Screenshot(HWND hwnd, const std::string& path) {
  bool written = false;
  Query([&] { written = hl::WriteWindowPng(hwnd, path.c_str()); });
  return written;
}

int Driver::BeepCount() {
  int count = 0;
  // The qualification is needed: inside the class, plain BeepCount would name this method and call
  // itself.
  Query([&] { count = w16test::BeepCount(); });
  return count;
}

std::string Driver::DrawLog() {
  std::string log;
  // The text is kept in a local string, so later drawing does not change what the test holds.
  Query([&] { log = w16::gdi::DrawLogText(); });
  return log;
}

void Driver::ClearDrawLog() {
  Query([] { w16::gdi::ClearDrawLog(); });
}

}  // namespace w16test
