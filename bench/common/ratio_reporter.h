// The benchmarks' reporter: the console report as usual, and each benchmark's mean time per
// iteration kept by its function name, so that main can print its ratio against the reference
// measured in the same run (the machines are shared, so only ratios mean anything).
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // The time per iteration in the benchmark's own unit; 0 when it did not run or failed.
  double Time(const std::string& name) const {
    auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
  }

  // ours / reference, or 0 when either is missing.
  double Ratio(const std::string& ours, const std::string& reference) const {
    double a = Time(ours), b = Time(reference);
    return a > 0 && b > 0 ? a / b : 0;
  }

 private:
  std::map<std::string, double> times_;
};
