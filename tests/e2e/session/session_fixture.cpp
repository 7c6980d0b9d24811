// The session tests' fixture: see session_fixture.h.
#include "session_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Gives every test its own temporary folder holding a session folder and a layer root, and points
// the layer at both through environment variables. A window in the test process logs what other
// programs send it. Start lists each child in children_ until WaitExit reaps it, and TearDown
// kills the rest. The waiting loops poll and dispatch messages meanwhile, so a child that talks to
// the window is served.
extern char** environ;

std::vector<SessionTest::Received> SessionTest::received;
LRESULT SessionTest::answer = 40;

namespace {

std::string AtomName(WORD atom) {
  char text[256] = "";
  // Global string atoms begin at 0xC000; a smaller word, such as the 0 in MAKELONG(0, block),
  // gives an empty name.
  if (atom >= 0xC000) GlobalGetAtomName(atom, text, sizeof text);
  return text;
}

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A client does not answer initiates, not even its own broadcast's.
  if (msg >= WM_USER || (msg > WM_DDE_INITIATE && msg <= WM_DDE_LAST)) {
    // InSendMessage holds only while the message is being handled, so it is recorded here and not
    // asked later by the test.
    SessionTest::received.push_back({msg, wParam, lParam, AtomName(LOWORD(lParam)), AtomName(HIWORD(lParam)),
                                     InSendMessage() != FALSE});
    if (msg == WM_USER + 3) return SessionTest::answer;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void SessionTest::SetUp() {
  char pattern[] = "/tmp/w16-session-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  session_ = temp_ + "/session";
  root_ = temp_ + "/root";
  ASSERT_EQ(mkdir(session_.c_str(), 0700), 0);
  std::filesystem::create_directories(root_ + "/drive_c/WINDOWS");
  // Set before the window is created, because this process joins the session too; children get the
  // same values when spawned.
  setenv("W16_SESSION", session_.c_str(), 1);
  setenv("W16_ROOT", root_.c_str(), 1);
  setenv("W16_BACKEND", "headless", 1);
  setenv("W16_DATE", "1993-03-15", 1);
  // What the programs give the host desktop (Program Manager's menu entries) stays in the test.
  setenv("XDG_DATA_HOME", (temp_ + "/data").c_str(), 1);
  // The programs started are judged by what they do here; their leaks are other tests' business.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // Static, so it would otherwise still hold an earlier test's messages.
  received.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = "SessionTestClient";
  RegisterClass(&wc);
  window_ = CreateWindow("SessionTestClient", "Session test", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                         nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
}

void SessionTest::TearDown() {
  if (window_) DestroyWindow(window_);
  for (pid_t pid : children_) {
    // Killed and reaped before the folder goes, so no child still writes into it.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(temp_, ignored);
}

pid_t SessionTest::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& errorsTo) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes folder before the program is executed, so a relative program path would be
  // looked up from temp_.
  posix_spawn_file_actions_addchdir_np(&actions, temp_.c_str());
  if (!errorsTo.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0) << program;
  if (rc == 0) children_.push_back(pid);
  return rc == 0 ? pid : -1;
}

int SessionTest::WaitExit(pid_t pid, int limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // Once reaped, the pid may be given to another process, which TearDown must not kill.
      std::erase(children_, pid);
      // A death by signal is told apart from an exit code: SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;  // TearDown kills it
    MSG m;  // it may be talking to us before it ends
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool SessionTest::PumpUntil(const std::function<bool()>& done, int limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // Tested before the deadline, so a condition met during the last sleep still counts. One that
  // never holds makes this a timed pump.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

HWND SessionTest::WaitForWindow(const char* className, const char* title, int limitMs) {
  HWND found = nullptr;
  // The condition stores each lookup in found, so a timeout leaves it null.
  PumpUntil([&] { return (found = FindWindow(className, title)) != nullptr; }, limitMs);
  return found;
}

std::vector<std::string> SessionTest::SessionFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(session_)) names.push_back(e.path().filename());
  return names;
}
