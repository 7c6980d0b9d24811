// Processes, Xvfb and screen pictures for the end-to-end tests (see x_session.h).
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Xlib's macros (None, Status ...) stay below everything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Runs programs as child processes and uses them to drive and inspect an X screen. Child and
// RunTool both fork and end up in Exec; Child keeps a process running, while RunTool collects its
// output and waits for its end. XServer::Start must come first, because it sets DISPLAY in this
// process, and both the tools started later and the direct Xlib connections find the server
// through it. Window state is read by passing xprop's text from Property to Numbers, and slow
// changes are awaited by polling with WaitUntil.
extern char** environ;

namespace e2e {

namespace {

// Called only on the child side of a fork. execv does no PATH search, so argv[0] has to be a path,
// as FindProgram returns; an empty one fails and ends in 127. 126 means the directory could not be
// entered.
[[noreturn]] void Exec(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                       const std::string& workDirectory = "") {
  if (!workDirectory.empty() && chdir(workDirectory.c_str()) != 0) _exit(126);
  // putenv keeps the pointer it is given, so each setting needs a copy that lasts until execv.
  for (const std::string& setting : extraEnv) putenv(strdup(setting.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  // _exit skips the exit handlers and stdio flushing that the child inherited from the test
  // process, which would otherwise run twice.
  _exit(127);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With "/usr/bin:/bin" (13 characters) the second entry starts at 9 and ends at 13; start then
  // becomes 14 and the loop stops.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
             const std::string& workDirectory) {
  pid_ = fork();
  if (pid_ == 0) Exec(argv, extraEnv, workDirectory);
}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // The process held so far must be ended before its pid is overwritten, or nothing could stop
    // or reap it any more.
    Stop();
    pid_ = other.pid_;
    other.pid_ = -1;
  }
  return *this;
}

bool Child::Running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

int Child::Wait(int timeoutMs) {
  if (pid_ <= 0) return -1;
  int status = 0;
  bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeoutMs);
  if (!ended) return -1;
  // The pid has been reaped and the system may reuse it, so it is forgotten; Stop then has nothing
  // to signal.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Child::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Wait also returns -1 for a child that died from the signal, but then it has cleared pid_. A
  // pid_ still set means the three seconds ran out.
  if (Wait(3000) == -1 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  ToolResult result;
  int out[2], err[2];
  if (argv.empty() || pipe(out) != 0) return result;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    Exec(argv, extraEnv);
  }
  // While the parent holds a write end, read never reports the end of the output and the loop
  // below would not finish.
  close(out[1]);
  close(err[1]);
  // Both pipes at once, so that a child filling one is never blocked while the other is read.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // Tests for any event, not just POLLIN: a pipe closed with nothing left in it may report
      // POLLHUP alone. poll ignores entries whose fd is negative, which is how a finished pipe
      // drops out.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, n);
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Waiting comes after both pipes are drained; the other way round, a child blocked on a full
  // pipe would never end.
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool XServer::Start(int width, int height, int dpi) {
  std::string xvfb = FindProgram("Xvfb");
  int fds[2];
  if (xvfb.empty() || pipe(fds) != 0) return false;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -noreset: the server keeps what a client set on it (the X resources of xrdb) after that client ends.
  std::vector<std::string> argv = {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"};
  if (dpi > 0) argv.insert(argv.end(), {"-dpi", std::to_string(dpi)});
  server_ = Child(argv, {});
  // Leaves the server as the only writer, so its early death shows as end of file instead of a
  // ten-second wait. The number is read up to the newline: "99\n" gives the display ":99".
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  return true;
}

bool WindowManager::Start() {
  std::string openbox = FindProgram("openbox");
  if (openbox.empty()) return false;
  wm_ = Child({openbox, "--sm-disable"}, {});
  // Both properties are awaited because Panel::Show relies on the work area being kept up to date.
  return WaitUntil([] { return !Property("root", "_NET_SUPPORTING_WM_CHECK").empty() &&
                               !Property("root", "_NET_WORKAREA").empty(); },
                   10000);
}

Panel::~Panel() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool Panel::Show(int height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  display_ = display;
  height_ = height;
  int screen = DefaultScreen(display);
  int width = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
  Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0, screenHeight - height, width,
                                     height, 0, 0, kPanelColour);
  Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each edge's span.
  long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  // For format 32 Xlib reads an array of long, whatever the size of long, hence the type of strut.
  // On a screen 1280 wide the bottom span runs from 0 to 1279.
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
  // The older property is just the first four values of the same array.
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
  // Placed where it asks, as panels are, not where the window manager would put a new window.
  XSizeHints place{};
  place.flags = USPosition | PPosition | PSize;
  place.x = 0;
  place.y = screenHeight - height;
  place.width = width;
  place.height = height;
  XSetWMNormalHints(display, panel, &place);
  // The window manager has taken the strut once its work area ends above the panel. One that
  // was still starting may miss a window mapped meanwhile: it is mapped again then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    XMapWindow(display, panel);
    XSync(display, False);
    if (WaitUntil([&] {
          // The area is x, y, width, height. With a screen 768 high and a panel of 40, "0, 0,
          // 1280, 728" passes, as 0 + 728 = 768 - 40.
          std::vector<long> area = Numbers(Property("root", "_NET_WORKAREA"));
          return area.size() >= 4 && area[1] + area[3] == screenHeight - height;
        }, 3000))
      return true;
    // Mapping a window that is already mapped does nothing, so it is unmapped before the next
    // attempt.
    XUnmapWindow(display, panel);
    XSync(display, False);
  }
  return false;
}

std::string Property(const std::string& windowId, const std::string& name, const std::string& format) {
  std::vector<std::string> args = {FindProgram("xprop")};
  if (windowId == "root") {
    args.push_back("-root");
  } else {
    args.insert(args.end(), {"-id", windowId});
  }
  // xprop needs the format ahead of the property name it applies to.
  if (!format.empty()) args.insert(args.end(), {"-f", name, format});
  args.push_back(name);
  ToolResult r = RunTool(args);
  // xprop says "NAME:  not found." or "NAME:  no such atom on any window." when there is none.
  if (r.status != 0 || r.output.find(":  not found") != std::string::npos ||
      r.output.find(":  no such atom") != std::string::npos)
    return "";
  while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
  return r.output;
}

std::vector<long> Numbers(const std::string& property) {
  std::vector<long> numbers;
  // Starts behind the "=" or "#" so that digits in the property's name are not taken as values.
  // "_NET_WM_STRUT(CARDINAL) = 0, 0, 0, 40" gives 0, 0, 0, 40; text without either sign gives an
  // empty list.
  size_t at = property.find_first_of("=#");
  if (at == std::string::npos) return numbers;
  const char* p = property.c_str() + at + 1;
  while (*p != 0) {
    char* end = nullptr;
    // Base 0 also accepts the hexadecimal window ids xprop prints. Where no number starts, one
    // character is skipped and parsing is tried again.
    long value = std::strtol(p, &end, 0);
    if (end == p) {
      ++p;
      continue;
    }
    numbers.push_back(value);
    p = end;
  }
  return numbers;
}

bool Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), FindProgram("xdotool"));
  return RunTool(args).status == 0;
}

bool Drag(int x, int y, int dx, int dy) {
  bool ok = Xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
  for (int step = 1; step <= 4; ++step) {
    // The call stands before "&& ok" so that the move is made even after a failure. Multiplying
    // before dividing makes the last step land exactly: dx = 10 gives 2, 5, 7, 10.
    ok = Xdotool({"mousemove", std::to_string(x + dx * step / 4), std::to_string(y + dy * step / 4)}) && ok;
  }
  // The release is sent whatever failed before, so the button does not stay down for later steps.
  return Xdotool({"mouseup", "1"}) && ok;
}

bool RequestClose(const std::string& windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::strtoul(windowId.c_str(), nullptr, 0));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. Success means
  // it was sent, not that the window has closed; callers have to wait for that.
  Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return sent != 0;
}

bool Picture::Read(const std::string& source, const std::string& raw) {
  ToolResult r;
  if (source == "x:root") {
    r = RunTool({FindProgram("import"), "-window", "root", "-depth", "8", "rgb:" + raw});
    if (r.status != 0) return false;
    r = RunTool({FindProgram("xdotool"), "getdisplaygeometry"});
  } else {
    r = RunTool({FindProgram("convert"), source, "-depth", "8", "rgb:" + raw});
    if (r.status != 0) return false;
    r = RunTool({FindProgram("identify"), "-format", "%w %h", source});
  }
  // Raw RGB data has no header, so the dimensions come from a second tool.
  if (r.status != 0 || std::sscanf(r.output.c_str(), "%d %d", &width, &height) != 2) return false;
  FILE* f = std::fopen(raw.c_str(), "rb");
  if (f == nullptr) return false;
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  size_t got = std::fread(rgb.data(), 1, rgb.size(), f);
  std::fclose(f);
  unlink(raw.c_str());
  // A file shorter than width * height * 3 bytes counts as a failure.
  return got == rgb.size();
}

unsigned Picture::Pixel(int x, int y) const {
  // Real pixels have a zero top byte, so this value cannot be mistaken for a colour.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;
  // Rows follow each other without padding: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1)
  // * 3 = 27.
  const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
}

}  // namespace e2e
