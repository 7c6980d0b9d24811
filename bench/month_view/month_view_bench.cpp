// How long the calendar's paint of a month takes: PaintMonthView in a 504 x 403 window on the
// headless screen, every day with five items, against filling the same client area with one
// colour in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "host/host.h"
#include "veltamo.h"
#include "march_month.h"
#include "ratio_reporter.h"

namespace {

HWND window = nullptr;

LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void SetUpMonth() {
  if (window) return;
  setenv("W16_BACKEND", "headless", 1);
  w16::host::UseBackend(w16::host::HeadlessBackend());
  WNDCLASS wc = {};
  wc.lpfnWndProc = Plain;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "MonthBench";
  RegisterClass(&wc);
  window = CreateWindow("MonthBench", "Veltamo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 504, 403,
                        NULL, NULL, NULL, NULL);
  SetUpMarchMonth(window);
}

void BM_PaintMonthView(benchmark::State& state) {
  SetUpMonth();
  HDC dc = GetDC(window);
  for (auto _ : state) PaintMonthView(window, dc);
  ReleaseDC(window, dc);
}
BENCHMARK(BM_PaintMonthView)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FillWindow(benchmark::State& state) {
  SetUpMonth();
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  for (auto _ : state) FillRect(dc, &client, brush);
  ReleaseDC(window, dc);
}
BENCHMARK(BM_FillWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

static const BenchFigure kFigures[] = {
    {"month paint / one fill of the window", "BM_PaintMonthView", "BM_FillWindow", 3.0},
};

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, kFigures); }
