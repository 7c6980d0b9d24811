// The calendar on a desktop as a user's eye sees it, against the floor of an SDL2 program
// (minimal_window, a window of the same size and place that fills and presents), both measured
// from outside on an X server of the benchmark's own (Xvfb): the screen is read back until the
// frame is there. Two figures, each at 96 and 192 dpi: from the process's start to its first
// whole frame (March 1993 with five items a day), and from a click on ">" to the next month
// presented (the minimal program presents its other colour at each click). Both programs are started
// directly (posix_spawn), without a shell.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "veltamo.h"
#include "x_session.h"
#include "screen_watch.h"

extern char** environ;

namespace {

using desktop::Box;
using desktop::Frame;

constexpr double kTimeout = 10;  // seconds for a frame to show; a program that takes longer is broken

std::string top;  // this run's folder
std::unique_ptr<e2e::XServer> server;
desktop::ScreenWatch screen;
std::string unusable;  // why the desktop cannot be had, once it was tried

bool Desktop() {
  static bool tried = false;
  if (!tried) {
    tried = true;
    server = std::make_unique<e2e::XServer>();
    if (e2e::FindProgram("Xvfb").empty())
      unusable = "no Xvfb";
    else if (!server->Start(1600, 1200) || !screen.Open())
      unusable = "no X server with MIT-SHM and XTest";
    if (!unusable.empty()) std::fprintf(stderr, "desktop_bench: %s, skipped\n", unusable.c_str());
  }
  return unusable.empty();
}

// A program started on the X server, ended (SIGTERM) when the object goes.
class Started {
 public:
  Started(const std::vector<std::string>& argv, const std::vector<std::string>& settings, const std::string& dir) {
    std::vector<std::string> env = settings;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Started() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// A program as the benchmark starts it, and what it shows.
struct Program {
  std::vector<std::string> argv, settings;
  std::string dir;
  const char* title;  // its window's name
  Frame first;        // its first whole frame
  Frame shown[2];     // its two frames after clicks: the next month (or colour), then back
  int clickX[2] = {}, clickY[2] = {};  // where the two clicks go on the screen
};

// Each start of the calendar has a session of its own: one that was ended leaves its record.
std::vector<std::string> CalendarSettings(const std::string& folder, int dpi) {
  static int starts = 0;
  return {"W16_BACKEND=sdl", "W16_DATE=1993-03-15", "W16_DPI=" + std::to_string(dpi),
          "W16_ROOT=" + folder + "/root", "W16_SESSION=" + folder + "/session" + std::to_string(++starts)};
}

// March 1993 with five items on every day, in the calendar's file in folder/work.
bool WriteMarch(const std::string& folder) {
  std::filesystem::create_directories(folder + "/work");
  std::FILE* out = std::fopen((folder + "/work/veltamo.cal").c_str(), "wb");
  if (out == nullptr) return false;
  DataFileHeader header;
  NewDataFileHeader(&header);
  std::fwrite(&header, sizeof header, 1, out);
  static const char* kItems[5] = {"Dentist at 10", "Call the bank about the loan", "Team meeting",
                                  "Birthday: Anna", "Pay rent"};
  for (SHORT day = 1; day <= 31; day++) {
    for (int i = 0; i < 5; i++) {
      ItemRecord record;
      MakeSingleRecord(&record, day, 3, 1993, kItems[(day + i) % 5], 0);
      BYTE bytes[ITEM_RECORD_SIZE];
      EncodeItemRecord(&record, bytes);
      std::fwrite(bytes, sizeof bytes, 1, out);
    }
  }
  return std::fclose(out) == 0;
}

// The device position of a one-character text run in the drawing log of the calendar's window.
bool FindText(const std::string& log, const std::string& text, int* x, int* y) {
  std::ifstream in(log);
  std::string want = "\"text\":\"" + text + "\"";
  for (std::string line; std::getline(in, line);) {
    if (line.find(want) == std::string::npos || line.find("\"dev\":\"Veltamo\"") == std::string::npos) continue;
    size_t at = line.find("\"x\":"), down = line.find("\"y\":");
    if (at == std::string::npos || down == std::string::npos) return false;
    *x = std::atoi(line.c_str() + at + 4);
    *y = std::atoi(line.c_str() + down + 4);
    return true;
  }
  return false;
}

// Waits for a started program's window; its box, empty when it did not show.
Box WindowOf(const char* title) {
  double deadline = desktop::Now() + kTimeout;
  Box box;
  while ((box = screen.Window(title)).width == 0 && desktop::Now() < deadline) desktop::Pause(1000);
  return box;
}

// Waits until no window of the title is mapped: an ended program's window leaves the screen
// when the server has seen it go, which may come after its exit.
bool Gone(const char* title) {
  double deadline = desktop::Now() + kTimeout;
  while (screen.Window(title).width != 0)
    if (desktop::Now() > deadline) return false;
    else desktop::Pause(1000);
  return true;
}

// Shows a started program's two frames after clicks at its two points and keeps them; the
// second click brings back the first picture's month or colour.
bool LearnClicks(Program* p) {
  for (int i = 0; i < 2; ++i) {
    screen.MoveTo(p->clickX[i], p->clickY[i]);
    screen.Click();
    p->shown[i] = screen.Settled(p->first.box, i == 0 ? p->first : p->shown[0]);
    if (p->shown[i].pixels.empty()) return false;
  }
  return true;
}

// The program's first frame in its box, once it differs from what the screen showed before.
bool LearnFirst(Program* p, const Frame& before, const Box& box) {
  p->first = screen.Settled(box, desktop::ScreenWatch::Part(before, box));
  return !p->first.pixels.empty();
}

// The calendar at a resolution, learnt once: where its window is, its first frame and the frames
// after the clicks on ">" and "<" (found in its drawing log). Null when it does not show.
Program* Calendar(int dpi) {
  static std::map<int, std::unique_ptr<Program>> known;
  auto& p = known[dpi];
  if (p) return p->first.pixels.empty() ? nullptr : p.get();
  p = std::make_unique<Program>();
  std::string folder = top + "/calendar" + std::to_string(dpi);
  if (!WriteMarch(folder)) return nullptr;
  p->argv = {VELTAMO};
  p->dir = folder + "/work";
  p->title = "Veltamo";
  // Once with a drawing log, which tells where the buttons are; the settings it writes on its
  // first start are there for the others.
  std::vector<std::string> settings = CalendarSettings(folder, dpi);
  std::string log = folder + "/draw.log";
  settings.push_back("W16_DRAWLOG=" + log);
  if (!Gone(p->title)) return nullptr;
  Frame before = screen.Read(screen.Screen());
  Started learning(p->argv, settings, p->dir);
  Box box = WindowOf(p->title);
  if (box.width == 0 || !LearnFirst(p.get(), before, box)) return nullptr;
  int x[2], y[2];
  if (!FindText(log, ">", &x[0], &y[0]) || !FindText(log, "<", &x[1], &y[1])) return nullptr;
  int inGlyph = dpi / 32;  // a few pixels into the button's text
  for (int i = 0; i < 2; ++i) {
    p->clickX[i] = box.x + x[i] + inGlyph;
    p->clickY[i] = box.y + y[i] + 2 * inGlyph;
  }
  if (!LearnClicks(p.get())) {
    p->first.pixels.clear();
    return nullptr;
  }
  return p.get();
}

// The minimal program in the calendar's window box at a resolution.
Program* Minimal(int dpi) {
  static std::map<int, std::unique_ptr<Program>> known;
  auto& p = known[dpi];
  if (p) return p->first.pixels.empty() ? nullptr : p.get();
  p = std::make_unique<Program>();
  Program* calendar = Calendar(dpi);
  if (calendar == nullptr) return nullptr;
  const Box& box = calendar->first.box;
  p->argv = {MINIMAL_WINDOW, std::to_string(box.x), std::to_string(box.y), std::to_string(box.width),
             std::to_string(box.height)};
  p->title = "Minimal";
  if (!Gone(calendar->title)) return nullptr;
  Frame before = screen.Read(screen.Screen());
  Started learning(p->argv, {}, "");
  if (WindowOf(p->title) != box || !LearnFirst(p.get(), before, box)) return nullptr;
  for (int i = 0; i < 2; ++i) {  // two points, so that the pointer moves before each click as for the calendar
    p->clickX[i] = box.x + box.width * (i + 1) / 3;
    p->clickY[i] = box.y + box.height / 2;
  }
  if (!LearnClicks(p.get())) {
    p->first.pixels.clear();
    return nullptr;
  }
  return p.get();
}

std::vector<std::string> SettingsOf(const Program& p, int dpi) {
  if (p.argv[0] != VELTAMO) return {};
  return CalendarSettings(top + "/calendar" + std::to_string(dpi), dpi);
}

void TimeStart(benchmark::State& state, Program* (*program)(int)) {
  int dpi = int(state.range(0));
  if (!Desktop()) return state.SkipWithError(unusable.c_str());
  Program* p = program(dpi);
  if (p == nullptr) return state.SkipWithError("the program did not show its window");
  for (auto _ : state) {
    std::vector<std::string> settings = SettingsOf(*p, dpi);
    if (!Gone(p->title)) return state.SkipWithError("an ended program's window stayed");
    double start = desktop::Now();
    Started running(p->argv, settings, p->dir);
    double shown = screen.WaitFor(p->first, kTimeout);
    if (shown == 0) return state.SkipWithError("the first frame did not show");
    state.SetIterationTime(shown - start);
  }
}

// Each iteration times the click to the next month (or colour) and brings the first back
// outside the clock, so that every timed click shows the same new frame.
void TimeClick(benchmark::State& state, Program* (*program)(int)) {
  int dpi = int(state.range(0));
  if (!Desktop()) return state.SkipWithError(unusable.c_str());
  Program* p = program(dpi);
  if (p == nullptr) return state.SkipWithError("the program did not show its window");
  if (!Gone(p->title)) return state.SkipWithError("an ended program's window stayed");
  Started running(p->argv, SettingsOf(*p, dpi), p->dir);
  if (screen.WaitFor(p->first, kTimeout) == 0) return state.SkipWithError("the first frame did not show");
  // A program just shown may still be setting up its input (SDL took no click then): the
  // clicks begin when it has been idle a while, as when its frames were learnt.
  desktop::Pause(300000);
  for (int i = 0; i < 2; ++i) {
    screen.MoveTo(p->clickX[i], p->clickY[i]);
    screen.Click();
    if (screen.WaitFor(p->shown[i], kTimeout) == 0) return state.SkipWithError("a click did not show its frame");
  }
  for (auto _ : state) {
    screen.MoveTo(p->clickX[0], p->clickY[0]);
    double start = desktop::Now();
    screen.Click();
    double shown = screen.WaitFor(p->shown[0], kTimeout);
    if (shown == 0) return state.SkipWithError("the click did not show its frame");
    state.SetIterationTime(shown - start);
    screen.MoveTo(p->clickX[1], p->clickY[1]);
    screen.Click();
    if (screen.WaitFor(p->shown[1], kTimeout) == 0) return state.SkipWithError("a click did not show its frame");
  }
}

void BM_StartCalendar(benchmark::State& state) { TimeStart(state, Calendar); }
void BM_StartMinimal(benchmark::State& state) { TimeStart(state, Minimal); }
void BM_ClickCalendar(benchmark::State& state) { TimeClick(state, Calendar); }
void BM_ClickMinimal(benchmark::State& state) { TimeClick(state, Minimal); }

BENCHMARK(BM_StartCalendar)->Arg(96)->Arg(192)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartMinimal)->Arg(96)->Arg(192)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickCalendar)->Arg(96)->Arg(192)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickMinimal)->Arg(96)->Arg(192)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

static const BenchFigure kFigures[] = {
    {"start to the first whole frame, 96 dpi / minimal SDL2", "BM_StartCalendar/96", "BM_StartMinimal/96", 1.5},
    {"start to the first whole frame, 192 dpi / minimal SDL2", "BM_StartCalendar/192", "BM_StartMinimal/192", 1.5},
    {"click on > to the month presented, 96 dpi / minimal", "BM_ClickCalendar/96", "BM_ClickMinimal/96", 1.3},
    {"click on > to the month presented, 192 dpi / minimal", "BM_ClickCalendar/192", "BM_ClickMinimal/192", 1.3},
};

int main(int argc, char** argv) {
  char pattern[] = "/tmp/veltamo-desktop-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  top = pattern;
  int code = RunBenchmarks(argc, argv, kFigures);
  std::filesystem::remove_all(top);
  return code;
}
