// The desktop benchmark's eye and hand on the X server: a rectangle of the screen read back
// through shared memory (MIT-SHM, so that a read is a copy inside the server, not a transfer
// over the socket), watched until it shows an expected frame; top-level windows found by name;
// clicks sent through XTest, as from the server's own pointer.
#pragma once
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cstring>
#include <string>
#include <vector>

// Xlib's macros (None, Status, Bool ...) stay below everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

namespace desktop {

inline double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline void Pause(long microseconds) {
  timespec t{0, microseconds * 1000};
  nanosleep(&t, nullptr);
}

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

// The pixels of a box of the screen at one moment.
struct Frame {
  Box box;
  std::vector<char> pixels;
};

class ScreenWatch {
 public:
  ~ScreenWatch() { Close(); }

  // Connects to $DISPLAY; false when it has no shared memory or XTest.
  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    // A read of a box the screen no longer holds fails that read, not the whole run.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    return XShmQueryExtension(display_) && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }

  // The box of the mapped top-level window of this name, or an empty box.
  Box Window(const std::string& name) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    Box found;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && found.width == 0; ++i) {
      XWindowAttributes a;
      char* title = nullptr;
      if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
      if (XFetchName(display_, children[i], &title) && title != nullptr && name == title)
        found = Box{a.x, a.y, a.width, a.height};
      if (title != nullptr) XFree(title);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // The box as the screen shows it now.
  Frame Read(const Box& box) {
    Frame f{box, {}};
    if (Grab(box)) f.pixels.assign(image_->data, image_->data + Size());
    return f;
  }

  // Reads the box until it shows the frame; the time the read that showed it came back, or 0
  // when it did not show within the timeout. A short pause between reads leaves the server free
  // for the program it watches.
  double WaitFor(const Frame& frame, double timeoutSeconds) {
    double deadline = Now() + timeoutSeconds;
    for (;;) {
      bool shown = Grab(frame.box) && std::memcmp(image_->data, frame.pixels.data(), Size()) == 0;
      double now = Now();
      if (shown) return now;
      if (now > deadline) return 0;
      Pause(100);
    }
  }

  // The box once it shows something other than before and then stays the same for a while (a
  // program that has finished drawing); empty pixels when it did not within ten seconds.
  Frame Settled(const Box& box, const Frame& before) {
    Frame last = Read(box);
    for (int same = 0, reads = 0; same < 5; ++reads) {
      if (reads == 100) return Frame{box, {}};
      Pause(100000);
      Frame now = Read(box);
      same = now.pixels == last.pixels && now.pixels != before.pixels ? same + 1 : 0;
      last = std::move(now);
    }
    return last;
  }

  // The part of a frame of the whole screen that a box covers.
  static Frame Part(const Frame& screen, const Box& box) {
    Frame part{box, {}};
    size_t row = size_t(box.width) * 4, screenRow = size_t(screen.box.width) * 4;
    for (int y = box.y; y < box.y + box.height; ++y) {
      const char* from = screen.pixels.data() + size_t(y) * screenRow + size_t(box.x) * 4;
      part.pixels.insert(part.pixels.end(), from, from + row);
    }
    return part;
  }

  Box Screen() {
    int screen = DefaultScreen(display_);
    return Box{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  }

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }
  // Presses and releases the left button where the pointer is, as one quick click.
  void Click() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }

 private:
  size_t Size() const { return size_t(image_->bytes_per_line) * size_t(image_->height); }

  bool Grab(const Box& box) {
    if (image_ == nullptr || box.width != image_->width || box.height != image_->height) {
      Release();
      int screen = DefaultScreen(display_);
      image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                               ZPixmap, nullptr, &shm_, box.width, box.height);
      if (image_ == nullptr) return false;
      shm_.shmid = shmget(IPC_PRIVATE, Size(), IPC_CREAT | 0600);
      shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
      shm_.readOnly = False;
      XShmAttach(display_, &shm_);
      XSync(display_, False);
      shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    }
    return XShmGetImage(display_, DefaultRootWindow(display_), image_, box.x, box.y, AllPlanes);
  }

  void Release() {
    if (image_ == nullptr) return;
    XShmDetach(display_, &shm_);
    image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
    image_ = nullptr;
  }

  void Close() {
    if (display_ == nullptr) return;
    Release();
    XCloseDisplay(display_);
    display_ = nullptr;
  }

  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

}  // namespace desktop
