// What the veltamo-ical benchmarks share: a folder of their own, calendars of date-sorted events
// and items made before the clock runs, and a command started directly (posix_spawn, no shell)
// and waited for, with its time and its peak memory as the kernel kept it (wait4).
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "veltamo.h"

extern char** environ;

namespace ical_bench {

// The run's folder, on the disk (a sync must reach one); removed by the program at its end.
inline std::string& Top() {
  static std::string top;
  return top;
}

struct Ran {
  bool ok = false;   // started, and exited with 0
  double seconds = 0;
  double peakMb = 0;  // the child's largest resident set
};

// Runs argv with these settings added to the environment, its standard output into output and its
// standard error discarded.
inline Ran Run(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
               const char* output = "/dev/null") {
  std::vector<std::string> env = settings;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Ran ran;
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid;
  int status = 0;
  rusage usage{};
  bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
  if (started && wait4(pid, &status, 0, &usage) == pid) {
    clock_gettime(CLOCK_MONOTONIC, &end);
    ran.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ran.seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
    ran.peakMb = double(usage.ru_maxrss) / 1024;  // kilobytes
  }
  posix_spawn_file_actions_destroy(&actions);
  return ran;
}

// veltamo-ical with a layer folder and a session of the run's own.
inline Ran RunVeltamoIcal(std::vector<std::string> args, const char* output = "/dev/null") {
  args.insert(args.begin(), VELTAMO_ICAL);
  return Run(args, {"W16_ROOT=" + Top() + "/w16", "W16_SESSION=" + Top() + "/session"}, output);
}

// The date of the i-th of n events spread in order over the calendar's years, 1990 to 2009.
inline std::chrono::year_month_day DateOf(long i, long n) {
  using namespace std::chrono;
  return year_month_day{sys_days{year{1990} / January / 1} + days{i * 7305 / n}};
}

// An iCalendar file of n all-day events in date order, with texts of their own.
inline bool WriteEvents(const std::string& path, long n) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  std::fputs("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Veltamo//Benchmark//EN\r\n", out);
  for (long i = 0; i < n; ++i) {
    auto date = DateOf(i, n);
    std::fprintf(out,
                 "BEGIN:VEVENT\r\nUID:event-%ld@bench\r\nDTSTAMP:20270104T000000Z\r\n"
                 "DTSTART;VALUE=DATE:%04d%02u%02u\r\nSUMMARY:Item number %ld of the calendar\r\nEND:VEVENT\r\n",
                 i, int(date.year()), unsigned(date.month()), unsigned(date.day()), i);
  }
  std::fputs("END:VCALENDAR\r\n", out);
  return std::fclose(out) == 0;
}

// A calendar file of n single items on the same dates and texts as WriteEvents' events.
inline bool WriteItems(const std::string& path, long n) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  DataFileHeader header;
  NewDataFileHeader(&header);
  std::fwrite(&header, sizeof header, 1, out);
  for (long i = 0; i < n; ++i) {
    auto date = DateOf(i, n);
    char text[48];
    std::snprintf(text, sizeof text, "Item number %ld of the calendar", i);
    ItemRecord record;
    MakeSingleRecord(&record, SHORT(unsigned(date.day())), SHORT(unsigned(date.month())), SHORT(int(date.year())),
                     text, 0);
    BYTE bytes[ITEM_RECORD_SIZE];
    EncodeItemRecord(&record, bytes);
    std::fwrite(bytes, sizeof bytes, 1, out);
  }
  return std::fclose(out) == 0;
}

}  // namespace ical_bench
