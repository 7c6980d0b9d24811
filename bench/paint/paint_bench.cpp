// How long a month view's paint takes in GDI: 42 cells, each with its border, a day number and
// five item lines, in a 504 x 403 window, with the fonts created and deleted in every paint as
// the calendar does. The reference is filling the same surface with one colour in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gdi/surface.h"
#include "ratio_reporter.h"

namespace {

constexpr int kWidth = 504, kHeight = 403;

struct Window {
  w16::gdi::Surface* surface = w16::gdi::CreateSurface(kWidth, kHeight);
  HDC dc = w16::gdi::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, kWidth, kHeight}, nullptr);
  ~Window() {
    w16::gdi::ReleaseSurfaceDC(dc);
    w16::gdi::DestroySurface(surface);
  }
};

HFONT Font(int height, int weight) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

void PaintMonth(HDC dc) {
  const int cw = (kWidth - 10) / 7, ch = (kHeight - 2) / 7;
  static const char* kItems[5] = {"Dentist at 10", "Call the bank about the loan",
                                  "Team meeting", "Birthday: Anna", "Pay rent"};
  HFONT header = Font(14, FW_BOLD), items = Font(11, FW_NORMAL);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldFont = SelectObject(dc, header);
  SetBkMode(dc, OPAQUE);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      int left = 5 + c * cw, top = (r + 1) * ch;
      int day = r * 7 + c + 1;
      // Cells past the month's last day are cyan, as the calendar draws them.
      HGDIOBJ oldBrush = day > 31 ? SelectObject(dc, cyan) : nullptr;
      Rectangle(dc, left - 1, top - 1, left + cw + 1, top + ch + 1);
      if (oldBrush) SelectObject(dc, oldBrush);
      char number[4];
      int n = std::snprintf(number, sizeof number, "%d", day);
      SelectObject(dc, header);
      SetTextColor(dc, RGB(0, 0, 128));
      TextOut(dc, left + 1, top, number, n);
      SelectObject(dc, items);
      SetTextColor(dc, RGB(0, 0, 0));
      for (int i = 0; i < 5; ++i) {
        const char* text = kItems[(day + i) % 5];
        int length = static_cast<int>(std::strlen(text));
        // As the painter does: measure, and cut what is too wide by halving the candidates.
        const int width = cw - 2 * tm.tmAveCharWidth - 2;
        if (LOWORD(GetTextExtent(dc, text, length)) > width) {
          int fits = 0, over = length;
          while (over - fits > 1) {
            int j = fits + (over - fits) / 2;
            (LOWORD(GetTextExtent(dc, text, j)) <= width ? fits : over) = j;
          }
          length = fits;
        }
        TextOut(dc, left + 2 * tm.tmAveCharWidth + 1, top - 1 + ch - (5 - i) * 11, text, length);
      }
    }
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(header);
  DeleteObject(items);
  DeleteObject(pen);
  DeleteObject(cyan);
}

void BM_PaintMonth(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    PaintMonth(w.dc);
    int width, height, stride;
    benchmark::DoNotOptimize(w16::gdi::SurfacePixels(w.surface, &width, &height, &stride));
  }
}
BENCHMARK(BM_PaintMonth)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FillWindow(benchmark::State& state) {
  Window w;
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(w.dc, &all, brush);
    int width, height, stride;
    benchmark::DoNotOptimize(w16::gdi::SurfacePixels(w.surface, &width, &height, &stride));
  }
  DeleteObject(brush);
}
BENCHMARK(BM_FillWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

static const BenchFigure kFigures[] = {
    {"42-cell paint / one fill", "BM_PaintMonth", "BM_FillWindow", 4.0},
};

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, kFigures); }
