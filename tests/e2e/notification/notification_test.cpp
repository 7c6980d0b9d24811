// A PDF printout as the desktop announces it: on a session bus of the test's own, with a
// notification service that answers as a user clicking one of the notification's buttons, the
// built calendar prints the month, libnotify's notify-send carries the notification, and the
// chosen action opens the file or its folder (a stand-in xdg-open records what it was given).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. NUL bytes are kept, which the search through
// /proc relies on.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Looks only for existence, every 20 ms, so a file whose content matters must appear complete, by
// a rename.
bool AwaitFile(const std::string& path, int limitMs = 20000) {
  for (int waited = 0; waited < limitMs; waited += 20) {
    if (fs::exists(path)) return true;
    usleep(20000);
  }
  return false;
}

class NotificationTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "notification-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* sub : {"root/drive_c/WINDOWS", "work", "home", "run", "bin", "pdf"})
      fs::create_directories(folder_ + "/" + sub);
    // Must be set before the first Spawn, which exports it to the child.
    bus_ = "unix:path=" + folder_ + "/bus";
    // With --nofork the spawned pid stays the daemon's own, which TearDown signals and the search
    // for leftover processes excludes.
    daemon_ = Spawn({DBUS_DAEMON, "--session", "--nofork", "--nopidfile", "--address=" + bus_});
    ASSERT_TRUE(AwaitFile(folder_ + "/bus")) << "no session bus";
    // printf adds no newline, so the record equals the argument exactly, and mv makes it appear
    // whole.
    std::ofstream(folder_ + "/bin/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\"; mv \"$0.tmp\" '"
                                              << folder_ << "/opened'\n";
    chmod((folder_ + "/bin/xdg-open").c_str(), 0755);
  }
  void TearDown() override {
    for (pid_t pid : {server_, daemon_}) {
      // A pid of -1 means not started. It must be skipped, because kill with -1 would signal every
      // process this user may signal.
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // execv does not search PATH, so argv[0] has to be a path. If it fails, _exit ends the child
  // without running the test program's exit handlers or flushing its copied buffers.
  pid_t Spawn(const std::vector<std::string>& argv) {
    pid_t child = fork();
    if (child == 0) {
      setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    return child;
  }

  // A notification service that answers with the action of that key.
  void StartService(const std::string& answer) {
    // The old service is ended and reaped first, so that its bus name is free for the new one.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    // A ready file left by the previous service would end the wait below at once.
    fs::remove(folder_ + "/ready");
    server_ = Spawn({NOTIFICATION_SERVER, folder_ + "/notified", answer, folder_ + "/ready"});
    ASSERT_TRUE(AwaitFile(folder_ + "/ready")) << "the notification service did not start";
  }

  // The calendar prints the month on the PDF printer and ends.
  void PrintMonth() {
    std::ofstream(folder_ + "/root/drive_c/WINDOWS/WIN.INI")
        << "[windows]\r\nDevice=PDF Printer,PDF,FILE:\r\n[PDF Printer,FILE:]\r\nFolder=" << folder_ << "/pdf\r\n";
    std::string script = folder_ + "/print.txt";
    std::ofstream(script) << "wait Veltamo\nkey ALT+F P M\n";
    // Forked here rather than through Spawn because the calendar also needs its own working
    // directory and environment. Status 126 means chdir failed, 127 that the program could not be
    // run.
    pid_t child = fork();
    if (child == 0) {
      if (chdir((folder_ + "/work").c_str()) != 0) _exit(126);
      setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
      // The test's bin folder comes first, so its xdg-open is found before a system one, while
      // other tools are still found in the inherited path.
      setenv("PATH", (folder_ + "/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
      setenv("W16_ROOT", (folder_ + "/root").c_str(), 1);
      setenv("W16_SESSION", (folder_ + "/session").c_str(), 1);
      setenv("W16_BACKEND", "headless", 1);
      setenv("W16_DATE", "1993-03-15", 1);
      setenv("W16_SCRIPT", script.c_str(), 1);
      setenv("W16_SNAPSHOT", (folder_ + "/screen.png").c_str(), 1);
      setenv("HOME", (folder_ + "/home").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (folder_ + "/run").c_str(), 1);
      setenv("PAPERSIZE", "letter", 1);
      execl(VELTAMO, VELTAMO, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    // Waits for the calendar alone; the notification may be answered after it has ended, so the
    // tests wait for those files themselves.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  std::string folder_, bus_;
  pid_t daemon_ = -1, server_ = -1;
};

TEST_F(NotificationTest, TheNotificationSaysWhereThePrintoutWentAndItsButtonsOpenTheFileOrTheFolder) {
  struct Case {
    const char* answer;
    const char* file;
    const char* opened;
  } cases[] = {
      {"open", "Print Calendar.pdf", "/pdf/Print Calendar.pdf"},
      {"folder", "Print Calendar (2).pdf", "/pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    StartService(c.answer);
    // Both records of the previous round are removed, or the waits below would accept them as this
    // round's.
    fs::remove(folder_ + "/notified");
    fs::remove(folder_ + "/opened");
    PrintMonth();
    ASSERT_TRUE(fs::exists(folder_ + "/pdf/" + c.file));
    ASSERT_TRUE(AwaitFile(folder_ + "/notified")) << "no notification";
    // For the first case the body line reads "Print Calendar.pdf in pdf": the file, then the last
    // part of its folder's path. Each action follows as key and label.
    EXPECT_EQ(ReadFile(folder_ + "/notified"),
              std::string("Printed to PDF\n") + c.file + " in pdf\nopen\nOpen\nfolder\nShow in Folder\n");
    ASSERT_TRUE(AwaitFile(folder_ + "/opened")) << "nothing was opened";
    EXPECT_EQ(ReadFile(folder_ + "/opened"), folder_ + c.opened);
  }
}

// A bus with no notification service on it: the printout is made and nothing waits for an
// answer (no process of this bus is left but the bus itself).
TEST_F(NotificationTest, OnABusWithoutTheServiceNothingIsLeftWaiting) {
  PrintMonth();
  ASSERT_TRUE(fs::exists(folder_ + "/pdf/Print Calendar.pdf"));
  // Finds this bus's processes by the address in their environment, which children inherit. The
  // daemon is left out because Spawn gave it the same variable.
  auto waiting = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos || name == std::to_string(daemon_)) continue;
      std::string environment = ReadFile(entry.path().string() + "/environ");
      // Entries in environ end with a NUL, so including it matches the whole address and not a
      // longer one that starts alike. A process that has gone or cannot be read gives an empty
      // string and does not match.
      if (environment.find("DBUS_SESSION_BUS_ADDRESS=" + bus_ + std::string(1, '\0')) != std::string::npos)
        found.push_back(ReadFile(entry.path().string() + "/cmdline"));
    }
    return found;
  };
  std::vector<std::string> left;
  // Processes still finishing get up to 100 pauses of 50 ms, about five seconds, before they count
  // as left behind.
  for (int i = 0; i < 100; ++i) {
    left = waiting();
    if (left.empty()) break;
    usleep(50000);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_FALSE(fs::exists(folder_ + "/opened"));
}

}  // namespace
