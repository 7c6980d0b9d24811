// The scripted-user driver for UI tests: runs a program's WinMain on its own thread in a fresh
// environment on the headless screen, and drives it as a person would, through the host's real
// input path. The program runs until it waits for input; then the test acts, and each action
// returns when the program waits again (or has ended). Only one of the two runs at a time.
//
// A program that does not wait again within the time limit fails the test (a gtest failure) and
// the action returns false instead of hanging. At the end, a program still running is stopped: its
// wait throws w16test::W16Stopped, which unwinds it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <w16/w16.h>

#include "host/host.h"

namespace w16test {

using WinMainFunction = int(PASCAL*)(HINSTANCE, HINSTANCE, LPSTR, int);

struct DriverOptions {
  std::string date = "1993-03-15";  // W16_DATE, YYYY-MM-DD
  std::string commandLine;
  int show = SW_SHOWNORMAL;
  std::string screen;  // W16_SCREEN, like "640x480"; empty: the default 1024x768
  int dpi = 0;  // W16_DPI; 0: the default 96
  bool monochrome = false;  // W16_MONO
  int timeLimitMs = 10000;  // for the program to wait again after each action
  // The current directory of the program (a host folder); empty: a fresh empty folder.
  std::string workDirectory;
  // More environment variables (W16_DRIVE_A, ...), set after the driver's own.
  std::vector<std::pair<std::string, std::string>> environment;
};

enum class Mouse { Left = 1, Right = 2, Middle = 3 };

class Driver {
 public:
  Driver();
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Sets up the environment (W16_ROOT and W16_SESSION in a new temporary folder, W16_DATE, the
  // headless backend, the drawing log in memory) and runs the program until it first waits for
  // input or ends. One program per process.
  bool Start(WinMainFunction winMain, const W16Program* program, const DriverOptions& options = {});

  const std::string& Root() const { return root_; }  // W16_ROOT: drives and the Windows folder
  const std::string& WorkDirectory() const { return work_; }
  // The host path of a DOS path as the program sees it ("C:\\WINDOWS\\VELTAMO.INI").
  std::string HostPath(const std::string& dosPath);

  // ---- Finding windows and reading them ----------------------------------------------------
  HWND FindByCaption(const std::string& caption);  // top-level, exact text; 0 when none
  HWND FindByClass(const std::string& className);  // top-level
  HWND Control(HWND dialog, int id);  // 0 when none
  HWND ActiveWindow();
  HWND Focus();
  std::string Text(HWND hwnd);
  int CheckState(HWND button);  // BM_GETCHECK
  bool Enabled(HWND hwnd);
  bool Visible(HWND hwnd);
  bool Exists(HWND hwnd);
  RECT WindowRect(HWND hwnd);  // screen coordinates
  RECT ClientRect(HWND hwnd);
  std::vector<std::string> ListItems(HWND listBox);
  int ListSelection(HWND listBox);  // LB_GETCURSEL

  // ---- Acting as the user (points are client coordinates of hwnd, and may lie outside it) -----
  bool Click(HWND hwnd, int x, int y, Mouse button = Mouse::Left);
  bool DoubleClick(HWND hwnd, int x, int y, Mouse button = Mouse::Left);
  bool Press(HWND hwnd, int x, int y, Mouse button = Mouse::Left);
  bool Release(HWND hwnd, int x, int y, Mouse button = Mouse::Left);
  bool Move(HWND hwnd, int x, int y);
  bool Wheel(HWND hwnd, int x, int y, int notches);  // positive: up, away from the user
  bool ClickControl(HWND dialog, int id);  // the centre of the control
  // Key chords separated by blanks, as scripts write them: "ALT+F P M", "SHIFT+TAB", "F3".
  bool Keys(const std::string& keys);
  bool Type(const std::string& text);  // Windows-1252; '\n' is Enter, '\t' Tab
  bool Close(HWND hwnd);  // the system menu's Close (the host's close request)
  // Lets time pass for the program (its timers come due) without input.
  bool Idle(int ms);
  // Lets the program run without input until done() holds (asked on the program thread), as
  // the answer of another program or a timer may take a while; a test failure after limitMs of
  // real time (0: the time limit).
  bool IdleUntil(std::function<bool()> done, int limitMs = 0);
  // The top-level window with this caption once it exists (the script's "wait"), or 0.
  HWND WaitForWindow(const std::string& caption, int limitMs = 0);
  // Runs fn on the program thread, as if the program did it at its wait; the program then handles
  // what fn left it (posted messages, paints). Returns when the program waits again: after that,
  // or inside fn when it opens something modal (a dialog box).
  bool Call(std::function<void()> fn);

  // ---- What came out -----------------------------------------------------------------------
  bool Screenshot(const std::string& path);  // the whole screen as a PNG
  bool Screenshot(HWND hwnd, const std::string& path);  // one top-level window
  int BeepCount();
  bool Ended();  // WinMain returned, or the program was stopped
  bool Stopped();  // ended by w16test::W16Stopped (a test hook or the driver)
  int ExitCode();  // WinMain's result once ended
  std::string DrawLog();  // JSON Lines since the start or the last ClearDrawLog
  void ClearDrawLog();

 private:
  using Events = std::vector<w16::host::HostEvent>;
  // Whether the program is ready for an action; a gtest failure naming it when not.
  bool Ready(const char* what);
  // Makes the events of one action on the program thread (where windows are looked up), then
  // delivers them one per wait. A build that returns false found nothing to act on.
  bool Act(const char* what, std::function<bool(Events*)> build);
  bool Pointer(const char* what, HWND hwnd, int x, int y, std::function<Events(POINT)> build);
  // False, with a gtest failure naming the action, when the program missed the time limit.
  bool Settled(bool timedOut, const char* what);
  // Runs a query on the program thread while it waits (directly once it has ended).
  void Query(std::function<void()> fn);

  DriverOptions options_;
  std::string temp_, root_, work_;
  std::unique_ptr<std::thread> thread_;
  bool started_ = false;
  bool stuck_ = false;  // the program missed the time limit and has not waited since
};

}  // namespace w16test
