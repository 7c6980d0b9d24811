// W16_SCRIPT, W16_SNAPSHOT, W16_DRAWLOG and the backend choice, seen from outside: the small demo
// program runs as a child process, as a user or a bug report would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The exit code stays -1, and both texts stay empty, when the child could not be started or had to
// be killed for running too long.
struct ChildRun {
  int exitCode = -1;
  std::string stderrText, stdoutText;
};

// Gives each test a fresh folder that holds its scripts, the child's output and the layer's root
// and session, and removes it afterwards. A test writes its input with Write, runs a child with
// RunDemo or Run, and then looks at the returned ChildRun and the files left in the folder.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-script-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a string it can write to; dir is set only
    // once the folder exists.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string PathOf(const std::string& name) const { return (fs::path(dir) / name).string(); }

  void Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps \r\n as written. The temporary stream closes at the end of the statement,
    // so the file is complete before a child starts. A folder in the name must exist already.
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }

  // A file that cannot be opened reads as an empty string, so a test that needs the file itself
  // should ask fs::exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the demo in the test's folder with the layer's settings given (and no others) and the
  // arguments, its output kept; one that does not end within a minute is killed and fails the
  // test.
  ChildRun RunDemo(const std::vector<std::pair<std::string, std::string>>& settings,
                   const std::vector<std::string>& args = {}) {
    // The child starts in the test's folder, which is why a setting such as W16_SNAPSHOT=end.png
    // can be read back with PathOf("end.png").
    return Run(SCRIPT_DEMO, settings, dir, args);
  }
  // Builds the child's environment, sends its two output streams to files, starts it and polls
  // until it ends or a minute has passed. A failed start or a timeout is recorded with
  // ADD_FAILURE, and the caller still gets a ChildRun back.
  ChildRun Run(const std::string& program, const std::vector<std::pair<std::string, std::string>>& settings,
               const std::string& workDirectory, const std::vector<std::string>& args = {}) {
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
      // Settings and displays of whoever runs the tests must not reach the child. A match at
      // position 0 means "starts with", so WAYLAND_DISPLAY needs a check of its own beside
      // DISPLAY.
      if (std::string(*e).rfind("W16_", 0) != 0 && std::string(*e).rfind("DISPLAY=", 0) != 0 &&
          std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0) {
        variables.push_back(*e);
      }
    }
    variables.push_back("W16_ROOT=" + PathOf("root"));
    variables.push_back("W16_SESSION=" + PathOf("session"));
    variables.push_back("W16_DATE=1993-03-15");
    bool backendGiven = false;
    for (const auto& [name, value] : settings) {
      variables.push_back(name + "=" + value);
      // An empty value also counts as given. A test passes W16_BACKEND="" to keep headless from
      // being filled in below and so leave the choice to the layer.
      backendGiven = backendGiven || name == "W16_BACKEND";
    }
    if (!backendGiven) variables.push_back("W16_BACKEND=headless");
    std::vector<char*> envp;
    // These pointers lead into the strings of variables, so nothing may be added to that vector
    // from here until the child is started. The null pointer that follows ends the list, as
    // posix_spawn expects.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string errPath = PathOf("stderr.txt");
    // O_TRUNC empties the file on each run: several tests start the demo repeatedly in one folder
    // and must see the last run's output only.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string outPath = PathOf("stdout.txt");
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child changes its folder before the program is started, so a relative program path would
    // be looked up from workDirectory.
    posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());
    std::string path = program;
    std::vector<char*> argv{path.data()};
    // argv takes pointers to writable characters, so the constant arguments are copied; the copies
    // have to live until posix_spawn returns.
    std::vector<std::string> words = args;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ChildRun run;
    // posix_spawn returns the error number itself, not -1, so any value but 0 is a failure.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 as long as the child runs, which leaves room to check the
    // deadline between sleeps of 20 ms. The steady clock keeps a change of the system time from
    // shortening or stretching the minute.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // Waits without WNOHANG this time, so that the killed child is collected and does not stay
        // behind as a zombie.
        waitpid(pid, &status, 0);
        ADD_FAILURE() << program << " did not end within a minute";
        return run;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal is reported the way a shell does it, as 128 plus the signal: an
    // abort, signal 6, gives 134. No exit code a test expects is that high, so a crash cannot pass
    // for a normal end.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.stderrText = Read("stderr.txt");
    run.stdoutText = Read("stdout.txt");
    return run;
  }

  // The PNG header's width and height, or (0, 0) when the file is not a PNG.
  std::pair<int, int> PngSize(const std::string& name) const {
    // A PNG starts with 8 signature bytes, then the length and name of the IHDR chunk, 4 bytes
    // each. Width and height follow at 16 and 20, so 24 bytes are enough. A shorter or absent file
    // gives a shorter string, caught on the next line.
    std::string head = Read(name).substr(0, 24);
    if (head.size() < 24 || head.substr(1, 3) != "PNG") return {0, 0};
    auto be32 = [&](int at) {
      // Without the cast a byte from 80 hex up could turn negative and spoil the sum. The bytes 00
      // 00 03 20 give 3 * 256 + 32 = 800.
      auto b = [&](int i) { return static_cast<unsigned char>(head[at + i]); };
      return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    };
    return {be32(16), be32(20)};
  }

  std::string dir;
};

TEST_F(ScriptTest, AScriptClicksTypesAndTakesSnapshots) {
  // The button goes up at -10,300, outside the client area; the demo still gets it because it
  // captures the mouse when the right button goes down. The key after the snapshot changes the
  // typed text once more before the end picture.
  Write("demo.w16",
        "# what a bug report would carry\n"
        "wait Script Demo\n"
        "click Script Demo 30 40\n"
        "dblclick Script Demo 60 70\n"
        "down Script Demo 80 90 right\n"
        "up Script Demo -10 300 right\n"
        "wheel Script Demo 50 60 -2\n"
        "wheel Script Demo 5 6 1\n"
        "type Hello\n"
        "snapshot middle.png\n"
        "key SHIFT+X\n");
  // The two pictures have relative names and land in the child's folder. The screen is set to a
  // size other than the default 1024x768, so PngSize also shows that the setting was obeyed.
  ChildRun run = RunDemo({{"W16_SCRIPT", PathOf("demo.w16")}, {"W16_SNAPSHOT", "end.png"},
                     {"W16_DRAWLOG", PathOf("draw.jsonl")}, {"W16_SCREEN", "800x600"}});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(PngSize("middle.png"), std::make_pair(800, 600));
  EXPECT_EQ(PngSize("end.png"), std::make_pair(800, 600));
  std::string log = Read("draw.jsonl");
  // The closing quote is part of each pattern, so "typed: Hello" cannot be found inside "typed:
  // HelloX": both states must have been painted. Two notches down arrive as two events of -120,
  // which is why the demo's line says -120 and not -240.
  for (const char* text : {"\"text\":\"click 30,40\"", "\"text\":\"dblclick 60,70\"",
                           "\"text\":\"rup -10,300\"", "\"text\":\"wheel -120 50,60\"",
                           "\"text\":\"wheel 120 5,6\"", "\"text\":\"typed: Hello\"",
                           "\"text\":\"typed: HelloX\""}) {
    EXPECT_NE(log.find(text), std::string::npos) << text;
  }
  // Each line is one JSON object naming the device by its window's caption.
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
  }
  EXPECT_NE(log.find("\"dev\":\"Script Demo\""), std::string::npos);
}

// The installer's insert-disk dialog and its progress dialog have the same caption: a wait that
// names the directory field finds the first, and what follows reaches it.
TEST_F(ScriptTest, AWaitForACaptionAndAControlFindsTheDialogThatHoldsIt) {
  fs::create_directories(PathOf("work/ELSEWHERE"));
  fs::create_directories(PathOf("c/WINDOWS/SYSTEM"));
  Write("work/APPSETUP.INF",
        "[data]\r\ndefdir=C:\\VELTAMO\r\n[dialog]\r\ncaption=\"Veltamo Setup\"\r\n"
        "[disks]\r\n1=.,\"Veltamo Disk 1\"\r\n2=.\\DISK2,\"Veltamo Disk 2\"\r\n"
        "[app.copy.appstuff]\r\n#files,0:\r\n[files]\r\n1:CAL.EXE,calendar\r\n2:NOTES.TXT,notes\r\n");
  Write("work/CAL.EXE", "calendar");
  Write("work/ELSEWHERE/NOTES.TXT", "notes");
  std::string elsewhere = "Z:" + PathOf("work/ELSEWHERE");
  // The host's absolute path is written as a path on drive Z:, so /tmp/x becomes Z:\tmp\x.
  std::replace(elsewhere.begin(), elsewhere.end(), '/', '\\');
  Write("install.w16",
        "wait Installation\n"
        "control Installation 1\n"
        "wait Veltamo Setup 11\n"
        "type " + elsewhere + "\n"
        "control Veltamo Setup 1\n"
        "wait Setup Application\n"
        "key ENTER\n");
  // W16_DRIVE_C makes the folder c the program's drive C:, so what is installed to C:\VELTAMO is
  // found under c/VELTAMO. The working folder holds the setup file and the first disk's file.
  ChildRun run = Run(INSTALL_PROGRAM, {{"W16_SCRIPT", PathOf("install.w16")}, {"W16_DRIVE_C", PathOf("c")}},
                     PathOf("work"));
  EXPECT_EQ(run.exitCode, 1) << run.stderrText;  // the installer's end after a complete copy
  EXPECT_EQ(Read("c/VELTAMO/NOTES.TXT"), "notes");
  EXPECT_EQ(Read("c/VELTAMO/CAL.EXE"), "calendar");
}

TEST_F(ScriptTest, ClosingTheWindowEndsTheProgramNormally) {
  Write("close.w16", "close Script Demo\n");
  ChildRun run = RunDemo({{"W16_SCRIPT", PathOf("close.w16")}, {"W16_SNAPSHOT", "never.png"}});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // W16_SNAPSHOT is set, yet a program that ends because its window was closed leaves no picture.
  EXPECT_FALSE(fs::exists(PathOf("never.png")));
}

TEST_F(ScriptTest, ASnapshotAloneShowsTheFirstScreenAtItsSize) {
  struct Case {
    const char* screen;  // nullptr: not set
    std::pair<int, int> size;
    const char* message;
  } cases[] = {
      {nullptr, {1024, 768}, ""},
      {"640x480", {640, 480}, ""},
      {"huge", {1024, 768}, "w16: W16_SCREEN must be WIDTHxHEIGHT (64 to 16384), like 1024x768; using 1024x768\n"},
      {"10x10", {1024, 768}, "w16: W16_SCREEN must be WIDTHxHEIGHT (64 to 16384), like 1024x768; using 1024x768\n"},
  };
  // A size that cannot be read and one below the minimum are treated alike: one line on standard
  // error, the default size, and a normal end with code 0. For good sizes standard error must be
  // empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen != nullptr ? c.screen : "(default)");
    std::vector<std::pair<std::string, std::string>> settings = {{"W16_SNAPSHOT", "first.png"}};
    // The variable is left out altogether for nullptr, which could not be made into a std::string
    // anyway.
    if (c.screen != nullptr) settings.emplace_back("W16_SCREEN", c.screen);
    ChildRun run = RunDemo(settings);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText, c.message);
    EXPECT_EQ(PngSize("first.png"), c.size);
  }
}

TEST_F(ScriptTest, AFailingScriptEndsWithCode3AndOneLine) {
  struct Case {
    const char* script;  // nullptr: a script file that does not exist
    const char* message;
  } cases[] = {
      {"wait Script Demo\nclick Nowhere 1 2\n", "w16: script line 2: no window \"Nowhere\"\n"},
      {"control Script Demo 5\n", "w16: script line 1: no control 5 in \"Script Demo\"\n"},
      {"click Script Demo 1\n", "line 1: expected CAPTION X Y\n"},
      {"snapshot no/such/folder/x.png\n", "w16: script line 1: cannot write no/such/folder/x.png\n"},
      {nullptr, "w16: cannot read the script "},
  };
  // The cases fail at different points: at a window or control that is not there, in parsing, in
  // writing a file, and in reading the script. All of them must end with code 3, exactly one line,
  // and no end snapshot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script != nullptr ? c.script : "(missing)");
    if (c.script != nullptr) Write("bad.w16", c.script);
    std::string path = c.script != nullptr ? PathOf("bad.w16") : PathOf("missing.w16");
    ChildRun run = RunDemo({{"W16_SCRIPT", path}, {"W16_SNAPSHOT", "no.png"}});
    EXPECT_EQ(run.exitCode, 3);
    // Looks for the message anywhere in the line, since the table leaves out the varying parts,
    // such as the path of the missing script.
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_FALSE(fs::exists(PathOf("no.png")));
  }
}

TEST_F(ScriptTest, AProgramThatStopsWaitingEndsTheScriptRun) {
  Write("busy.w16", "key F5\nclick Script Demo 1 1\n");
  ChildRun run = RunDemo({{"W16_SCRIPT", PathOf("busy.w16")}});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.stderrText, "w16: script line 1: the program did not wait for input again within 10 s\n");
}

TEST_F(ScriptTest, ABackendThatCannotRunIsRefusedWithOneLine) {
  struct Case {
    const char* backend;  // nullptr: the layer chooses
    const char* display;  // nullptr: no display
    int exitCode;
    const char* message;
  } cases[] = {
      {"sdl", nullptr, 1, "w16: W16_BACKEND=sdl, but "},
      {"vga", nullptr, 1, "w16: W16_BACKEND must be \"sdl\" or \"headless\"\n"},
      // A display that does not answer leaves the choice to the headless screen, said once.
      {nullptr, ":9999", 0, "; running without windows (headless)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backend != nullptr ? c.backend : c.display);
    // The snapshot matters for the last case: with a picture to take, a display that does not
    // answer leads to the headless screen and code 0. The next test gives the same display without
    // a snapshot and expects code 1.
    std::vector<std::pair<std::string, std::string>> settings = {{"W16_SNAPSHOT", "shot.png"}};
    // Always set, even if empty, because Run would otherwise fill in headless and the layer would
    // have nothing to choose.
    settings.emplace_back("W16_BACKEND", c.backend != nullptr ? c.backend : "");
    if (c.display != nullptr) settings.emplace_back("DISPLAY", c.display);
    ChildRun run = RunDemo(settings);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.stderrText.rfind("w16: ", 0), 0u) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
  }
}

// A program with nothing to show on or with ends at once, saying why in one line, instead of
// waiting on a screen nobody sees or drawing windows without a word in them.
TEST_F(ScriptTest, NothingToShowOnOrWithIsSaidInOneLine) {
  // A configuration that names no font folders, so fontconfig finds no face at all, whatever is
  // installed on the machine.
  Write("no-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> settings;
    const char* message;
  } cases[] = {
      {"no display", {{"W16_BACKEND", ""}}, "w16: no display to show the windows on (DISPLAY is not set)"},
      {"a display that does not open", {{"W16_BACKEND", ""}, {"DISPLAY", ":9999"}},
       "w16: the display could not be opened (DISPLAY=:9999)\n"},
      {"no fonts", {{"W16_SNAPSHOT", "shot.png"}, {"FONTCONFIG_FILE", PathOf("no-fonts.conf")}},
       "w16: no fonts found: fontconfig has no face for the system font (Liberation Sans)\n"},
  };
  // Only the last case asks for a snapshot; it gets past the choice of a screen, as Run fills in
  // headless, and fails at the fonts. The message is compared with the start of standard error, so
  // an entry without a line end may be followed by more text on the same line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildRun run = RunDemo(c.settings);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.stderrText.rfind(c.message, 0), 0u) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_FALSE(fs::exists(PathOf("shot.png")));
  }
}

// --help and --version are answered; another option is refused; an argument that is no option
// stays the program's command line, which it reads (or ignores) as before.
TEST_F(ScriptTest, OptionsAreAnsweredAndOtherArgumentsLeftToTheProgram) {
  // An unknown option is refused even after an ordinary argument, as the --frobnicate case shows.
  // A lone "-" and "/s" do not count as options and go to the program.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* output;  // how standard output starts
    const char* errors;
  } cases[] = {
      {{"--help"}, 0, "Usage: script_demo [--help | --version]", ""},
      {{"-h"}, 0, "Usage: script_demo [--help | --version]", ""},
      {{"--version"}, 0, "script_demo (Veltamo) ", ""},
      {{"-V"}, 0, "script_demo (Veltamo) ", ""},
      {{"C:\\GROUP.GRP", "--frobnicate"}, 2, "", "script_demo: unknown option --frobnicate (try script_demo --help)\n"},
      {{"-x"}, 2, "", "script_demo: unknown option -x (try script_demo --help)\n"},
      {{"C:\\GROUP.GRP", "-", "/s"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Removes the picture of the case before, which would otherwise pass for this one's. A picture
    // is expected only for code 0 with an empty output entry: --help and --version also end with
    // 0, but without starting the program.
    fs::remove(PathOf("shot.png"));
    ChildRun run = RunDemo({{"W16_SNAPSHOT", "shot.png"}}, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.stdoutText.rfind(c.output, 0), 0u) << run.stdoutText;
    EXPECT_EQ(run.stderrText, c.errors);
    // Only a program that started took its picture.
    EXPECT_EQ(fs::exists(PathOf("shot.png")), c.exitCode == 0 && *c.output == 0);
  }
}

}  // namespace
