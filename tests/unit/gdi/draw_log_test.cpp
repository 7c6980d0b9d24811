// The drawing log: one JSON object per call, in the DC's own coordinates, with the device's name,
// fonts, colours and modes; in memory and in a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "canvas.h"

namespace {

// Draws through a DC and compares the text the calls leave in the drawing log with exact JSON
// lines. The log is shared by the process rather than owned by a DC, so a recording test starts
// it, clears what is there and only then draws. DrawLogText hands back the whole text, which is
// split at newlines so that a mismatch is reported for the call that caused it. The last test
// needs a process in which the log has not been started before.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log prints the handle as a plain number, so a made-up value will do: 0x1234 appears as
// "hwnd":4660.
HWND FakeWindow() { return HandleFromValue<HWND>(0x1234); }

}  // namespace

TEST(GdiDrawLog, EachCallIsOneJsonLineInDeviceCoordinates) {
  w16::gdi::StartDrawLog(nullptr);
  // The quotes in the name must come out escaped, and a DC that passed on another handle would be
  // logged as "?".
  w16::gdi::SetDeviceNamer([](HWND h) { return h == FakeWindow() ? "Month \"View\"" : "?"; });
  w16::gdi::Surface* s = w16::gdi::CreateSurface(200, 100);
  // A child window's DC: its device (0, 0) is surface (10, 20); the log keeps device coordinates.
  HDC dc = w16::gdi::CreateSurfaceDC(s, POINT{10, 20}, RECT{10, 20, 200, 100}, FakeWindow());
  w16::gdi::ClearDrawLog();

  HFONT font = CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  // A COLORREF holds red in its low byte while the log writes red first, so this must read
  // #000080; swapped channels would give #800000.
  SetTextColor(dc, RGB(0, 0, 128));
  SetBkColor(dc, RGB(255, 0, 0));
  TextOut(dc, 6, 0, "15 \xe9t\xe9", 6);  // Windows-1252 accents become UTF-8
  SetBkMode(dc, TRANSPARENT);
  RECT box{1, 2, 30, 12};
  ExtTextOut(dc, 2, 3, ETO_CLIPPED, &box, "+", 1, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, 4, 5, 40, 30);
  // With no brush to fill with, the next rectangle's line has no "brush" field; the one before
  // shows the DC's default white.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, 2, 2);
  // Moving draws nothing and adds no line; its point returns as x and y of the LineTo entry, which
  // leaves eight lines in all.
  MoveTo(dc, 0, 7);
  LineTo(dc, 50, 7);
  HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
  FillRect(dc, &box, cyan);
  FrameRect(dc, &box, cyan);
  SetPixel(dc, 3, 4, RGB(1, 2, 3));

  std::vector<std::string> lines = Lines(w16::gdi::DrawLogText());
  std::string hwnd = "\"hwnd\":" + std::to_string(0x1234);
  std::string dev = "{\"dev\":\"Month \\\"View\\\"\"," + hwnd;
  std::vector<std::string> expected = {
      dev + ",\"op\":\"text\",\"x\":6,\"y\":0,\"text\":\"15 \xc3\xa9t\xc3\xa9\",\"face\":\"Arial\","
            "\"height\":14,\"weight\":700,\"italic\":false,\"fg\":\"#000080\",\"bg\":\"#ff0000\","
            "\"mode\":\"opaque\"}",
      dev + ",\"op\":\"text\",\"x\":2,\"y\":3,\"text\":\"+\",\"face\":\"Arial\",\"height\":14,"
            "\"weight\":700,\"italic\":false,\"fg\":\"#000080\",\"bg\":\"#ff0000\","
            "\"mode\":\"transparent\",\"clip\":[1,2,30,12]}",
      dev + ",\"op\":\"rect\",\"x\":4,\"y\":5,\"x2\":40,\"y2\":30,\"pen\":\"#000000\","
            "\"pen_width\":1,\"brush\":\"#ffffff\"}",
      dev + ",\"op\":\"rect\",\"x\":0,\"y\":0,\"x2\":2,\"y2\":2,\"pen\":\"#000000\",\"pen_width\":1}",
      dev + ",\"op\":\"line\",\"x\":0,\"y\":7,\"x2\":50,\"y2\":7,\"pen\":\"#000000\",\"pen_width\":1}",
      dev + ",\"op\":\"fill\",\"x\":1,\"y\":2,\"x2\":30,\"y2\":12,\"brush\":\"#00ffff\"}",
      dev + ",\"op\":\"frame\",\"x\":1,\"y\":2,\"x2\":30,\"y2\":12,\"brush\":\"#00ffff\"}",
      dev + ",\"op\":\"pixel\",\"x\":3,\"y\":4,\"fg\":\"#010203\"}",
  };
  // This must stop the test on a mismatch, as the loop below indexes expected by the number of
  // logged lines.
  ASSERT_EQ(lines.size(), expected.size()) << w16::gdi::DrawLogText();
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;

  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(pen);
  DeleteObject(cyan);
  w16::gdi::ReleaseSurfaceDC(dc);
  w16::gdi::DestroySurface(s);
}

TEST(GdiDrawLog, FileGetsTheSameLinesAsMemory) {
  std::string path = testing::TempDir() + "gdi_draw_log.jsonl";
  w16::gdi::StartDrawLog(path.c_str());
  w16::gdi::ClearDrawLog();
  Canvas c(20, 20);
  Rectangle(c.dc(), 1, 1, 5, 5);
  TextOut(c.dc(), 0, 0, "a\"b\\c\x01", 6);
  // The log is still open here, so each line must have reached the file by the time its drawing
  // call returns.
  std::ifstream in(path);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), w16::gdi::DrawLogText());
  EXPECT_NE(file.str().find("\"text\":\"a\\\"b\\\\c\\u0001\""), std::string::npos) << file.str();
  EXPECT_NE(file.str().find("\"face\":\"System\""), std::string::npos);
  std::remove(path.c_str());
}

TEST(GdiDrawLog, NothingIsKeptUntilTheLogIsStarted) {
  Canvas c(20, 20);
  Rectangle(c.dc(), 1, 1, 5, 5);
  EXPECT_EQ(w16::gdi::DrawLogText(), "");
}
