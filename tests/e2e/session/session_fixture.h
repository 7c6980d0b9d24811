// What the session tests share: a fresh session folder and layer root per test, programs
// started as child processes with a time limit, and a window of the test process itself that
// records what other programs send it.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <w16/w16.h>

class SessionTest : public ::testing::Test {
 public:
  struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string lowAtom, highAtom;  // the names, when the words were atoms of ours
    bool inSend;
  };
  static std::vector<Received> received;  // by the test window, in order
  static LRESULT answer;  // what the test window returns for WM_USER + 3

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a program (host path) with arguments; the child inherits the test's environment and,
  // unless errorsTo names a file for it, the test's stderr.
  pid_t Start(const std::string& program, const std::vector<std::string>& args = {},
              const std::string& errorsTo = "");
  // The exit code, or -1 when it did not end within limitMs (it is killed then).
  int WaitExit(pid_t pid, int limitMs = 10000);
  // Handles messages of the test's window until done() holds; false after limitMs.
  bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000);
  HWND WaitForWindow(const char* className, const char* title, int limitMs = 10000);
  std::vector<std::string> SessionFiles();  // names in the session folder

  std::string temp_, session_, root_;
  HWND window_ = nullptr;  // the test process's own top-level window
  std::vector<pid_t> children_;
};
