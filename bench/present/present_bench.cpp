// What presenting costs the calendar on a desktop: its month view repainted and presented in an
// SDL window on an X server, against the same repaint on the headless screen, as CPU time of the
// calendar's process (the X server's own work is not the calendar's): the whole month repainted
// as a month switch does, each time showing the other month.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/host.h"
#include "march_month.h"
#include "ratio_reporter.h"
#include "veltamo.h"
#include "x_session.h"

namespace {

HWND window = nullptr;
std::unique_ptr<e2e::XServer> server;  // when no display is set

LRESULT CALLBACK MonthProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    PaintMonthView(hwnd, ps.hdc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

double ProcessSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The month of March 1993 with five items a day, in a window of the calendar's first size, on
// the backend asked for; false when it cannot run here.
bool OpenMonth(w16::host::HostBackend* backend) {
  if (window) DestroyWindow(window);
  window = nullptr;
  if (backend == nullptr) return false;
  w16::host::UseBackend(backend);
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = MonthProc;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "PresentBench";
    RegisterClass(&wc);
    registered = true;
  }
  window = CreateWindow("PresentBench", "Veltamo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 24, 24, 504, 403, NULL,
                        NULL, NULL, NULL);
  SetUpMarchMonth(window);
  UpdateWindow(window);
  MSG m;
  while (PeekMessage(&m, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&m);  // shown and presented once
  return true;
}

w16::host::HostBackend* Sdl() {
  if (std::getenv("DISPLAY") == nullptr) {
    server = std::make_unique<e2e::XServer>();
    if (!server->Start(1024, 768)) return nullptr;
  }
  return w16::host::SdlBackend();
}

// Shows the other month (March and April 1993 in turn), so that each repaint has new pixels.
void NextMonth() {
  shownMonth = shownMonth == 3 ? 4 : 3;
  BuildMonthGrid();
}

// Repaints the client area after the change, and lets the layer present it, as the calendar's
// message loop does when it next looks for input.
void Repaint(benchmark::State& state, w16::host::HostBackend* backend) {
  if (!OpenMonth(backend)) {
    state.SkipWithError("no X server for the SDL backend");
    return;
  }
  MSG m;
  for (auto _ : state) {
    NextMonth();
    double start = ProcessSeconds();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    PeekMessage(&m, NULL, 0, 0, PM_NOREMOVE);  // presents, and takes what the host has
    state.SetIterationTime(ProcessSeconds() - start);
  }
}

void BM_MonthHeadless(benchmark::State& state) { Repaint(state, w16::host::HeadlessBackend()); }
void BM_MonthSdl(benchmark::State& state) { Repaint(state, Sdl()); }
BENCHMARK(BM_MonthHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthSdl)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

static const BenchFigure kFigures[] = {
    {"month repaint presented, SDL / headless (process CPU)", "BM_MonthSdl", "BM_MonthHeadless", 1.3},
};

int main(int argc, char** argv) {
  int code = RunBenchmarks(argc, argv, kFigures);
  if (window) DestroyWindow(window);
  w16::host::UseBackend(nullptr);
  return code;
}
