// The benchmarks' reporter and their figures. The machines are shared, so a figure is a ratio of
// a benchmark's time to a reference measured in the same run, or, where the target is a time, a
// time itself. Each benchmark program declares its figures with their targets and hands them to
// RunBenchmarks in place of the usual main:
//
//   static const BenchFigure kFigures[] = {
//       // name shown,               measured,        reference,       target
//       {"month switch / reading the file", "BM_Load", "BM_ReadFile", 1.3},  // ratio at most 1.3
//       {"load + 10,000 lookups", "LoadAndLookup", nullptr, 3.0},           // at most 3 ms
//       {"export: peak memory", "BM_ExportMemory", nullptr, 64, "MB"},      // counter "MB", at most 64
//   };
//   int main(int argc, char** argv) { return RunBenchmarks(argc, argv, kFigures); }
//
// Benchmarks are named by their function name, followed by "/" and the arguments for one
// registered with arguments ("BM_LoadMonthItems/1000"). Figures use real (wall-clock) time, so every
// benchmark a figure names must be registered with UseRealTime() (or UseManualTime(), timing
// itself); a figure whose benchmark did not, or did not run, is shown as not measured, or by the
// message a benchmark skipped with (SkipWithError("no calcurse")). A figure with a counter is the
// median of that counter of its benchmark, such as a peak memory. With --benchmark_repetitions the median counts
// (scripts/bench runs five, interleaved, so that a change of the machine's load between two
// benchmarks does not become their ratio).
// After the usual report (its flags apply, --benchmark_color=false too) comes one line per figure:
//
//   figure: month switch / reading the file                        0.40x  target <= 1.3x    meets
//
// which scripts/bench gathers at the end of its run.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

struct BenchFigure {
  const char* name;       // as the summary shows it
  const char* measured;   // the benchmark measured
  const char* reference;  // the benchmark it is divided by; nullptr: the time itself, in ms
  double target;          // the largest ratio, or the most milliseconds, that meets it
  const char* counter = nullptr;  // the benchmark's counter of this name, in place of its time
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  // The console options that --benchmark_color and --benchmark_counters_tabular ask for; they
  // must be read before benchmark::Initialize takes the flags out of argv.
  static OutputOptions OptionsFrom(int argc, char** argv) {
    std::string color = "auto";
    bool tabular = false;
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      if (arg.rfind("--benchmark_color", 0) == 0)
        color = arg.size() > 17 && arg[17] == '=' ? arg.substr(18) : "true";
      if (arg.rfind("--benchmark_counters_tabular", 0) == 0)
        tabular = !IsNo(arg.size() > 28 && arg[28] == '=' ? arg.substr(29) : "true");
    }
    bool colored = color == "auto" ? isatty(STDOUT_FILENO) && Term() != "dumb" : !IsNo(color);
    int options = OO_None;
    if (colored) options |= OO_Color;
    if (tabular) options |= OO_Tabular;
    return OutputOptions(options);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.error_occurred) skips_[name] = run.error_message;
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      Timing& t = timings_[name];
      for (const auto& [counter, value] : run.counters) {
        if (median)
          t.counterMedians[counter] = value.value;
        else
          t.counters[counter].push_back(value.value);
      }
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (median)
        t.median = seconds;
      else
        t.seconds.push_back(seconds);
      // A time the benchmark measured itself (UseManualTime) is as deliberate as real time.
      t.realTime = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time";
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median real time of a benchmark in seconds; 0 when it did not run, failed, or was not
  // timed in real time.
  double Seconds(const std::string& name) const {
    auto found = timings_.find(name);
    if (found == timings_.end() || !found->second.realTime) return 0;
    const Timing& t = found->second;
    if (t.median > 0) return t.median;  // the library's own, when repetitions were asked for
    return Median(t.seconds);
  }

  // The median of a counter of a benchmark; 0 when it did not run or has no such counter.
  double Counter(const std::string& name, const std::string& counter) const {
    auto found = timings_.find(name);
    if (found == timings_.end()) return 0;
    const Timing& t = found->second;
    if (auto m = t.counterMedians.find(counter); m != t.counterMedians.end()) return m->second;
    auto values = t.counters.find(counter);
    return values == t.counters.end() ? 0 : Median(values->second);
  }

  // The summary line of a figure.
  std::string FigureLine(const BenchFigure& f) const {
    double measured = f.counter ? Counter(f.measured, f.counter) : Seconds(f.measured);
    double reference = f.reference ? Seconds(f.reference) : f.counter ? 1 : 1e-3;  // a time: in ms
    std::string unit = f.reference ? "x" : f.counter ? std::string(" ") + f.counter : " ms";
    char value[64] = "-", target[32], line[320];
    bool known = measured > 0 && reference > 0;
    if (known) std::snprintf(value, sizeof value, "%.2f%s", measured / reference, unit.c_str());
    // A benchmark that could not run here ("no calcurse") says why in place of the value.
    for (const char* name : {f.measured, f.reference}) {
      auto skipped = name ? skips_.find(name) : skips_.end();
      if (!known && skipped != skips_.end() && !skipped->second.empty())
        std::snprintf(value, sizeof value, "%s", skipped->second.c_str());
    }
    std::snprintf(target, sizeof target, "<= %g%s", f.target, unit.c_str());
    std::snprintf(line, sizeof line, "figure: %-52s %10s  target %-10s %s", f.name, value, target,
                  !known ? "not measured" : measured / reference <= f.target ? "meets" : "misses");
    return line;
  }

 private:
  struct Timing {
    std::vector<double> seconds;  // of each run
    double median = 0;            // of the repetitions, when there were
    bool realTime = false;
    std::map<std::string, std::vector<double>> counters;  // of each run
    std::map<std::string, double> counterMedians;         // of the repetitions
  };

  static double Median(std::vector<double> s) {
    if (s.empty()) return 0;
    std::nth_element(s.begin(), s.begin() + long(s.size() / 2), s.end());
    return s[s.size() / 2];
  }

  static bool IsNo(const std::string& v) {
    return v == "false" || v == "no" || v == "0" || v == "off" || v == "never";
  }
  static std::string Term() {
    const char* term = std::getenv("TERM");
    return term ? term : "dumb";
  }

  std::map<std::string, Timing> timings_;
  std::map<std::string, std::string> skips_;  // the message of each benchmark that skipped
};

// Runs the program's benchmarks with the reporter, then prints a line for each figure.
template <size_t N>
int RunBenchmarks(int argc, char** argv, const BenchFigure (&figures)[N]) {
  RatioReporter reporter(RatioReporter::OptionsFrom(argc, argv));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const BenchFigure& f : figures) std::printf("%s\n", reporter.FigureLine(f).c_str());
  std::fflush(stdout);
  return 0;
}
