// A real X server for end-to-end tests: Xvfb started on a free display, programs started on it
// and the X tools (xdotool, ImageMagick's import and convert) run against it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// The full path of a program on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name);

// A child process; ended (SIGTERM, then SIGKILL) when the object goes.
class Child {
 public:
  Child() = default;
  // workDirectory "" keeps ours.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
        const std::string& workDirectory = "");
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Child& operator=(Child&& other) noexcept;
  ~Child() { Stop(); }
  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for the end, at most timeoutMs; the exit code, or -1 when it did not end or was killed.
  int Wait(int timeoutMs);
  void Stop();

 private:
  pid_t pid_ = -1;
};

struct ToolResult {
  int status = -1;  // exit code, -1 when it could not run
  std::string output;  // its standard output
  std::string errors;  // its standard error
};
ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

// Xvfb on a display number it picks itself (-displayfd); DISPLAY is set for this process and
// every child started after it.
class XServer {
 public:
  // dpi: the resolution the server reports by the screen's size in millimetres; 0 its default.
  bool Start(int width, int height, int dpi = 0);
  const std::string& display() const { return display_; }

 private:
  Child server_;
  std::string display_;
};

// A window manager on the X server (openbox with its default settings), for the tests of a
// program as a desktop user meets it; ended with the object.
class WindowManager {
 public:
  // Starts it and waits until it announces itself on the root window; false when it is not
  // installed or did not come up.
  bool Start();

 private:
  Child wm_;
};

// A panel at the bottom of the screen as a desktop's taskbar is: a dock window that reserves its
// height (_NET_WM_STRUT_PARTIAL), so the window manager's work area ends above it. Filled with
// kPanelColour, so a picture tells whether a window covers it.
class Panel {
 public:
  static constexpr unsigned kPanelColour = 0x3060A0;
  ~Panel();
  bool Show(int height);
  int height() const { return height_; }

 private:
  void* display_ = nullptr;  // Xlib's Display, kept open: the window lives as long as it
  int height_ = 0;
};

// One property of a window as xprop prints it ("_NET_WM_STATE(ATOM) = ..."), "" when it has
// none; "root" reads the root window's. A format ("32c") makes xprop print it as that, as plain
// numbers where it would draw an icon.
std::string Property(const std::string& windowId, const std::string& name, const std::string& format = "");
// The numbers of a CARDINAL, WINDOW or ATOM-list property (atoms by name as text in words).
std::vector<long> Numbers(const std::string& property);

// Runs xdotool with these arguments; true when it succeeded.
bool Xdotool(std::vector<std::string> args);
// Presses the left button at a screen point, drags in a few steps by (dx, dy), releases: a
// window's frame sees the moves in between, as from a hand on the mouse.
bool Drag(int x, int y, int dx, int dy);

// Asks a window to close as a window manager does (WM_DELETE_WINDOW); false when it could not.
bool RequestClose(const std::string& windowId);

// The screen as rows of RGB bytes, from a PNG or from the X server itself.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // An image file, or "x:root" for the X screen; scratch is a file it may use on the way.
  bool Read(const std::string& source, const std::string& scratch);
  unsigned Pixel(int x, int y) const;  // 0xRRGGBB; 0xFF000000 outside the picture
};

// Polls until done() is true, at most timeoutMs: the X server and the program run on their own,
// so tests wait for a state to show, never for a fixed time.
template <class F> bool WaitUntil(F done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace e2e
