// Programs of the layer in separate processes, talking over the session: finding and looking at
// each other's windows, sent and posted messages, a sent message answered while the sender
// serves one sent back to it, window operations, DDE with a shared block and atoms, records of
// dead programs (also unreaped ones), the calendar's second start, and the folder the programs
// of a user meet in when the usual one belongs to another user.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "session_fixture.h"

namespace {

std::vector<HWND> TopLevelOrder() {
  std::vector<HWND> order;
  EnumWindows([](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&order));
  return order;
}

std::string ClassOf(HWND h) {
  char name[64] = "";
  GetClassName(h, name, sizeof name);
  return name;
}

std::string TextOf(HWND h) {
  char text[128] = "";
  GetWindowText(h, text, sizeof text);
  return text;
}

}  // namespace

TEST_F(SessionTest, AnotherProgramsWindowIsFoundReadAndOperated) {
  Start(SESSION_PEER, {"Alpha"});
  HWND peer = WaitForWindow("PeerClass", "Alpha");
  ASSERT_NE(peer, nullptr);
  EXPECT_NE(peer, window_);
  EXPECT_EQ(FindWindow("peerclass", nullptr), peer);  // no case, and a title left open
  EXPECT_EQ(FindWindow("PeerClass", "Beta"), nullptr);
  EXPECT_TRUE(IsWindow(peer));
  EXPECT_EQ(ClassOf(peer), "PeerClass");
  EXPECT_EQ(TextOf(peer), "Alpha");
  EXPECT_EQ(GetWindowTextLength(peer), 5);
  std::vector<HWND> order = TopLevelOrder();
  EXPECT_EQ(order.front(), window_);  // ours first, then the session's
  EXPECT_NE(std::find(order.begin(), order.end(), peer), order.end());

  ShowWindow(peer, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(peer));
  ShowWindow(peer, SW_RESTORE);
  EXPECT_FALSE(IsIconic(peer));
  EnableWindow(peer, FALSE);
  EXPECT_FALSE(IsWindowEnabled(peer));
  EnableWindow(peer, TRUE);
  EXPECT_TRUE(IsWindowEnabled(peer));

  SendMessage(peer, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(peer); }));  // Alpha ended and left the session
  pid_t pid = Start(SESSION_PEER, {"Gamma"});
  HWND gamma = WaitForWindow("PeerClass", "Gamma");
  EXPECT_NE(gamma, nullptr);
  kill(pid, SIGKILL);
  WaitExit(pid);
  EXPECT_FALSE(IsWindow(gamma));  // a dead program's record is cleaned away
  for (const std::string& name : SessionFiles()) EXPECT_EQ(name.find(std::to_string(pid)), std::string::npos) << name;
}

// Another program's windows are moved and sized through the session, as SetWindowPos does for
// its own, and the Task List's Tile lays out the shown windows of every program.
TEST_F(SessionTest, AnotherProgramsWindowIsMovedAndSizedAndTiledWithTheOthers) {
  constexpr UINT kOrigin = WM_USER + 7, kSize = WM_USER + 8;
  Start(SESSION_PEER, {"Alpha"});
  Start(SESSION_PEER, {"Beta"});
  HWND alpha = WaitForWindow("PeerClass", "Alpha"), beta = WaitForWindow("PeerClass", "Beta");
  ASSERT_TRUE(alpha && beta);
  EXPECT_TRUE(MoveWindow(alpha, 30, 40, 220, 150, TRUE));
  EXPECT_EQ(SendMessage(alpha, kOrigin, 0, 0), MAKELONG(30, 40));
  EXPECT_EQ(SendMessage(alpha, kSize, 0, 0), MAKELONG(220, 150));
  EXPECT_TRUE(SetWindowPos(alpha, nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(SendMessage(alpha, kOrigin, 0, 0), MAKELONG(30, 40)) << "no move asked";
  EXPECT_EQ(SendMessage(alpha, kSize, 0, 0), MAKELONG(300, 120));

  // Our own window is not shown: the two peers share the screen, side by side.
  TileChildWindows(GetDesktopWindow(), 0);
  int half = GetSystemMetrics(SM_CXSCREEN) / 2, height = GetSystemMetrics(SM_CYSCREEN);
  LRESULT left = SendMessage(alpha, kOrigin, 0, 0), right = SendMessage(beta, kOrigin, 0, 0);
  if (LOWORD(left) > LOWORD(right)) std::swap(left, right);
  EXPECT_EQ(left, MAKELONG(0, 0));
  EXPECT_EQ(right, MAKELONG(half, 0));
  for (HWND peer : {alpha, beta}) EXPECT_EQ(SendMessage(peer, kSize, 0, 0), MAKELONG(half, height));
}

TEST_F(SessionTest, SentAndPostedMessagesReachTheOtherProgram) {
  Start(SESSION_PEER, {"Alpha"});
  HWND peer = WaitForWindow("PeerClass", "Alpha");
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(SendMessage(peer, WM_USER + 1, 2, 3), 5);
  // Large values keep their width: lParam is pointer-sized.
  EXPECT_EQ(SendMessage(peer, WM_USER + 1, 1, 0x100000000LL), 0x100000001LL);

  ASSERT_TRUE(PostMessage(peer, WM_USER + 4, reinterpret_cast<WPARAM>(window_), 7));
  ASSERT_TRUE(PumpUntil([] { return !received.empty(); }));
  EXPECT_EQ(received[0].msg, WM_USER + 5u);
  EXPECT_EQ(received[0].lParam, 14);
  EXPECT_EQ(reinterpret_cast<HWND>(received[0].wParam), peer);
  EXPECT_FALSE(received[0].inSend);

  // The peer sends back to us before it answers: we serve that while we wait.
  received.clear();
  answer = 40;
  EXPECT_EQ(SendMessage(peer, WM_USER + 2, reinterpret_cast<WPARAM>(window_), 0), 41);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].msg, WM_USER + 3u);
  EXPECT_TRUE(received[0].inSend);

  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x7F00), WM_USER, 0, 0));  // nobody's window
}

// A message that points into the sender carries what it points to (a text in, a buffer filled
// and brought back) or is refused; the receiver never gets a pointer into another process.
TEST_F(SessionTest, MessagesThatPointIntoTheSenderCarryTheirDataOrAreRefused) {
  pid_t pid = Start(SESSION_PEER, {"Alpha"});
  HWND peer = WaitForWindow("PeerClass", "Alpha");
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(SendMessage(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed by a message")));
  EXPECT_EQ(TextOf(peer), "Renamed by a message");
  char buffer[64] = "";
  EXPECT_EQ(SendMessage(peer, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 20);
  EXPECT_STREQ(buffer, "Renamed by a message");
  char small[8] = "xxxxxxx";
  SendMessage(peer, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small));
  EXPECT_STREQ(small, "Renamed") << "cut to the buffer, as a window of ours cuts it";
  EXPECT_TRUE(SetWindowText(peer, "Set from outside"));
  EXPECT_EQ(TextOf(peer), "Set from outside");

  // A structure to fill, a text posted, a control's pointer message: refused, nothing touched.
  MINMAXINFO info{};
  info.ptMaxSize = {123, 456};
  EXPECT_EQ(SendMessage(peer, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.ptMaxSize.x, 123);
  EXPECT_FALSE(PostMessage(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Posted")));
  HWND list = reinterpret_cast<HWND>(SendMessage(peer, WM_USER + 6, 0, 0));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("an item")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);

  // The peer lives on, and ends normally.
  EXPECT_EQ(TextOf(peer), "Set from outside");
  EXPECT_EQ(SendMessage(peer, WM_USER + 1, 2, 3), 5);
  SendMessage(peer, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(pid), 0);
}

TEST_F(SessionTest, DdeCarriesAtomsAndASharedBlockBothWays) {
  Start(SESSION_PEER, {"Alpha"});
  HWND peer = WaitForWindow("PeerClass", "Alpha");
  ASSERT_NE(peer, nullptr);
  ATOM app = GlobalAddAtom("PEER"), topic = GlobalAddAtom("TOPIC");
  ATOM other = GlobalAddAtom("ELSEWHERE");
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(window_), MAKELONG(app, other));
  EXPECT_TRUE(received.empty());  // a topic it does not serve: no answer
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(window_), MAKELONG(app, topic));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].msg, static_cast<UINT>(WM_DDE_ACK));
  EXPECT_EQ(reinterpret_cast<HWND>(received[0].wParam), peer);
  EXPECT_EQ(received[0].lowAtom, "PEER");
  EXPECT_EQ(received[0].highAtom, "TOPIC");

  const char command[] = "[open(\"a b\", 1)]";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof command);
  std::memcpy(GlobalLock(block), command, sizeof command);
  GlobalUnlock(block);
  received.clear();
  ASSERT_TRUE(PostMessage(peer, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(window_), MAKELONG(0, block)));
  ASSERT_TRUE(PumpUntil([] { return !received.empty(); }));
  EXPECT_EQ(received[0].msg, static_cast<UINT>(WM_DDE_ACK));
  EXPECT_EQ(LOWORD(received[0].lParam) & DDE_FACK, DDE_FACK);
  EXPECT_EQ(HIWORD(received[0].lParam), block);  // our own block comes back
  EXPECT_EQ(TextOf(peer), command);  // its bytes went across
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(SessionTest, AFolderOpenToOthersIsRefusedAndTheProgramRunsAlone) {
  std::string open = temp_ + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  chmod(open.c_str(), 0755);
  setenv("W16_SESSION", open.c_str(), 1);
  // The test's own window joined the private session already; a peer started now refuses.
  pid_t pid = Start(SESSION_PEER, {"Lonely"});
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(FindWindow("PeerClass", "Lonely"), nullptr);
  std::error_code ignored;
  EXPECT_TRUE(std::filesystem::is_empty(open, ignored));
  kill(pid, SIGKILL);
}

TEST_F(SessionTest, ASecondCalendarRestoresAndRaisesTheFirstAndEnds) {
  Start(VELTAMO);
  HWND first = WaitForWindow("veltamoWClass", "Veltamo");
  ASSERT_NE(first, nullptr);
  ShowWindow(first, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(first));
  Start(SESSION_PEER, {"Other"});
  HWND other = WaitForWindow("PeerClass", "Other");
  ASSERT_NE(other, nullptr);
  std::vector<HWND> before = TopLevelOrder();
  ASSERT_GE(before.size(), 3u);
  EXPECT_EQ(before[1], other);  // after our own: the program shown last

  EXPECT_EQ(WaitExit(Start(VELTAMO)), 0);
  EXPECT_FALSE(IsIconic(first));
  std::vector<HWND> after = TopLevelOrder();
  EXPECT_EQ(after[1], first);
  int calendars = 0;
  for (HWND h : after) calendars += ClassOf(h) == "veltamoWClass";
  EXPECT_EQ(calendars, 1);
}

// A previous calendar that has died but was not yet reaped (a zombie, as its parent has not
// collected it) does not serve: a new start is the only calendar, with its own window, instead of
// ending at once with nobody to bring forward.
TEST_F(SessionTest, ACalendarThatDiedUnreapedDoesNotStopTheNextStart) {
  pid_t first = Start(VELTAMO);
  ASSERT_NE(WaitForWindow("veltamoWClass", "Veltamo"), nullptr);
  kill(first, SIGKILL);  // not waited for: it stays a zombie of this test
  ASSERT_TRUE(PumpUntil([&] {
    char state = 0;
    FILE* stat = std::fopen(("/proc/" + std::to_string(first) + "/stat").c_str(), "r");
    if (stat) {
      if (std::fscanf(stat, "%*d %*s %c", &state) != 1) state = 0;
      std::fclose(stat);
    }
    return state == 'Z';
  }));
  pid_t second = Start(VELTAMO);
  EXPECT_EQ(WaitExit(second, 1500), -1) << "the new start ended, taking the dead one for running";
  HWND window = WaitForWindow("veltamoWClass", "Veltamo");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  for (const std::string& name : SessionFiles())
    EXPECT_EQ(name.rfind(std::to_string(first) + ".", 0), std::string::npos) << name << " of the dead one stayed";
}

// Without XDG_RUNTIME_DIR, and with /tmp/w16-UID made by another user or open to others, a user's
// programs still meet, in a private folder of the user's cache, the same for all of them: the
// calendar's second start finds the first. The user is made for the test.
class SessionFallback : public SessionTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "a second user cannot be made here (useradd needs root)";
    user_ = "w16t" + std::to_string(getpid());
    if (std::system(("useradd --system --no-create-home --shell /usr/sbin/nologin " + user_ + " 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "useradd could not make a user";
    made_ = true;
    passwd* p = getpwnam(user_.c_str());
    ASSERT_NE(p, nullptr);
    uid_ = p->pw_uid;
    gid_ = p->pw_gid;
    home_ = temp_ + "/home";
    usual_ = "/tmp/w16-" + std::to_string(uid_);
    std::filesystem::remove_all(usual_);
    // Made by another user (root), or the user's own but open to everyone.
    ASSERT_EQ(mkdir(usual_.c_str(), GetParam() ? 0700 : 0777), 0);
    chmod(usual_.c_str(), GetParam() ? 0700 : 0777);
    if (!GetParam()) {
      ASSERT_EQ(chown(usual_.c_str(), uid_, gid_), 0);
    }
    std::string userRoot = temp_ + "/user-root";
    for (const std::string& d : {home_, userRoot + "/drive_c/WINDOWS"}) std::filesystem::create_directories(d);
    for (const std::string& d : {temp_, home_, userRoot, userRoot + "/drive_c", userRoot + "/drive_c/WINDOWS"})
      ASSERT_EQ(chown(d.c_str(), uid_, gid_), 0) << d;
    setenv("HOME", home_.c_str(), 1);
    setenv("W16_ROOT", userRoot.c_str(), 1);
    unsetenv("W16_SESSION");  // the test process has joined its own session already
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
  }
  void TearDown() override {
    SessionTest::TearDown();
    if (!usual_.empty()) std::filesystem::remove_all(usual_);
    if (made_ && std::system(("userdel " + user_ + " 2>/dev/null").c_str()) != 0)
      ADD_FAILURE() << "the test's user " << user_ << " could not be removed";
  }
  // The calendar as the second user.
  pid_t StartAsUser(const std::string& errors) {
    return Start("/usr/bin/setpriv", {"--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                                      "--clear-groups", VELTAMO}, errors);
  }
  std::string user_, home_, usual_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool made_ = false;
};

TEST_P(SessionFallback, TheUsersProgramsStillMeetInAPrivateFolderOfTheirOwn) {
  pid_t first = StartAsUser(temp_ + "/first.err");
  std::string folder = home_ + "/.cache/w16-session-";
  auto fallback = [&] {
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(home_ + "/.cache", error))
      if (e.path().filename().string().rfind("w16-session-", 0) == 0) return e.path().string();
    return std::string();
  };
  ASSERT_TRUE(PumpUntil([&] {
    std::error_code error;
    std::string f = fallback();
    if (f.empty()) return false;
    for (const auto& e : std::filesystem::directory_iterator(f, error))
      if (e.path().extension() == ".rec") return true;
    return false;
  })) << "the first calendar did not join a session";
  struct stat st {};
  ASSERT_EQ(stat(fallback().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, uid_);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The second start finds the first there, brings it forward and ends.
  EXPECT_EQ(WaitExit(StartAsUser(temp_ + "/second.err")), 0);
  EXPECT_EQ(WaitExit(first, 300), -1) << "the first calendar ended";
  std::ifstream in(temp_ + "/first.err");
  std::stringstream said;
  said << in.rdbuf();
  EXPECT_NE(said.str().find("meet in " + fallback()), std::string::npos) << said.str();
  EXPECT_EQ(said.str().find("running alone"), std::string::npos) << said.str();
}

INSTANTIATE_TEST_SUITE_P(UsualFolder, SessionFallback, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "MadeByAnotherUser" : "OpenToOthers";
                         });
