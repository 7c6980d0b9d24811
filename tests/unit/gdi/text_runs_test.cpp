// OPAQUE text is drawn from finished runs: the result must be exactly the text's background box
// with the text drawn over it transparently, on any ground, clipped or not, the first time and
// when the run is copied again, including glyphs whose ink reaches outside the box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"

namespace {

// A ground of many colours, so that anything blended outside the box shows.
void PaintGround(HDC dc, int width, int height) {
  for (int x = 0; x < width; x += 3) {
    HBRUSH b = CreateSolidBrush(RGB((x * 37) & 0xFF, (x * 91) & 0xFF, (x * 53) & 0xFF));
    RECT r{x, 0, x + 3, height};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

struct Case {
  const char* text;
  int height, weight;
  BYTE italic, underline, strikeOut;
  COLORREF fg, bg;
  bool clipped;
};

// Draws the case at (x, y) on a fresh ground, OPAQUE or as box + TRANSPARENT text.
void Draw(const Canvas& c, const Case& k, int x, int y, bool opaque) {
  HDC dc = c.dc();
  HFONT font = CreateFont(k.height, 0, 0, 0, k.weight, k.italic, k.underline, k.strikeOut,
                          ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, k.fg);
  SetBkColor(dc, k.bg);
  int n = static_cast<int>(std::strlen(k.text));
  DWORD extent = GetTextExtent(dc, k.text, n);
  RECT box{x, y, x + LOWORD(extent), y + HIWORD(extent)};
  RECT clip{x + 3, y + 2, x + LOWORD(extent) - 4, y + HIWORD(extent) + 6};
  if (!opaque) {
    HBRUSH b = CreateSolidBrush(k.bg);
    RECT fill = box;
    if (k.clipped) IntersectRect(&fill, &box, &clip);
    FillRect(dc, &fill, b);
    DeleteObject(b);
  }
  SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
  ExtTextOut(dc, x, y, k.clipped ? ETO_CLIPPED : 0, k.clipped ? &clip : nullptr, k.text, n, nullptr);
  SelectObject(dc, old);
  DeleteObject(font);
}

std::string Differences(const Canvas& a, const Canvas& b, int width, int height) {
  std::string out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a.At(x, y) != b.At(x, y) && out.size() < 200)
        out.append("(").append(std::to_string(x)).append(",").append(std::to_string(y)).append(") ");
  return out;
}

}  // namespace

TEST(GdiTextRuns, OpaqueTextIsItsBoxWithTheTextDrawnOverIt) {
  const Case cases[] = {
      {"Dentist at 10", 11, FW_NORMAL, 0, 0, 0, kBlack, kWhite, false},
      {"14", 14, FW_BOLD, 0, 0, 0, RGB(0, 0, 128), kWhite, false},  // '4' inks past its advance
      {"Sat", 14, FW_BOLD, 0, 0, 0, RGB(128, 0, 0), kWhite, false},
      {"fjord jelly", 25, FW_NORMAL, 1, 0, 0, kBlack, RGB(0, 255, 255), false},  // italic overhangs
      {"Wavy J", 18, FW_BOLD, 1, 1, 1, kWhite, kRed, false},
      {"Clipped text", 16, FW_NORMAL, 0, 1, 0, kBlack, RGB(255, 255, 0), true},
      {"f", 30, FW_NORMAL, 1, 0, 0, RGB(0, 128, 0), kWhite, true},
  };
  const int width = 220, height = 60;
  for (const Case& k : cases) {
    Canvas plain(width, height), run(width, height);
    PaintGround(plain.dc(), width, height);
    PaintGround(run.dc(), width, height);
    Draw(plain, k, 20, 10, false);
    Draw(run, k, 20, 10, true);
    EXPECT_EQ(Differences(plain, run, width, height), "") << k.text << " (first drawing)";
    // Again on a fresh ground: now the kept run is copied.
    PaintGround(run.dc(), width, height);
    Draw(run, k, 20, 10, true);
    EXPECT_EQ(Differences(plain, run, width, height), "") << k.text << " (kept run)";
  }
}

TEST(GdiTextRuns, AKeptRunFollowsTheColoursAndTheFont) {
  // The same text in other colours or another font is another run.
  Canvas c(120, 40);
  SetTextColor(c.dc(), kBlack);
  SetBkColor(c.dc(), kWhite);
  TextOut(c.dc(), 0, 0, "Mar", 3);
  SetBkColor(c.dc(), kRed);
  TextOut(c.dc(), 0, 20, "Mar", 3);
  EXPECT_EQ(c.At(0, 0), kWhite);
  EXPECT_EQ(c.At(0, 20), kRed);
  HFONT small = CreateFont(8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(c.dc(), small);
  int narrow = LOWORD(GetTextExtent(c.dc(), "Mar", 3));
  TextOut(c.dc(), 60, 0, "Mar", 3);
  EXPECT_EQ(c.At(60 + narrow - 1, 0), kRed);
  EXPECT_EQ(c.At(60 + narrow, 0), kWhite);
  SelectObject(c.dc(), old);
  DeleteObject(small);
}
