// The check of overlapping controls: see overlapping_controls.h.
#include "common/overlapping_controls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/draw_log.h"
#include "window/png_pixels.h"

namespace {

// The right and bottom edges lie just outside the box, so two boxes that only share an edge do not
// meet. {0,0,10,10} and {10,0,20,10} give false, because 10 < 10 fails.
struct Box {
  int left, top, right, bottom;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The leading "0" leaves a decimal number unchanged and turns an empty field into handle value 0,
// where std::stoull would throw on an empty string.
HWND HwndOf(const DrawOp& op) { return HandleFromValue<HWND>(std::stoull(std::string("0").append(op.Get("hwnd")))); }

// What a control drew, in the coordinates of its dialog's window (those of the window's picture).
struct Drawn {
  Box box{};  // the cell of a text run, or the box of any other call
  bool isText = false;
  bool opaque = false;
};

// Picks one control's records out of the log and keeps their order. The log's coordinates are
// relative to the control, so each box is shifted at the end to make the boxes of two controls
// comparable.
std::vector<Drawn> DrawnBy(w16test::Driver& driver, const std::vector<DrawOp>& ops, HWND control,
                           HWND dialog) {
  std::vector<Drawn> out;
  POINT origin{0, 0};
  RECT window = driver.WindowRect(dialog);
  driver.Call([&] { ClientToScreen(control, &origin); });
  // With the control's client origin at screen 130,90 and the dialog's window at 100,50 the shift
  // is 30,40, so a record at x 5 lands at 35.
  int dx = origin.x - window.left, dy = origin.y - window.top;
  for (const DrawOp& op : ops) {
    if (HwndOf(op) != control) continue;
    std::string kind = op.Get("op");
    int x = op.Int("x"), y = op.Int("y");
    Drawn d;
    if (kind == "text") {
      std::string text = op.Get("text");
      POINT size{0, 0};
      // A text record is used only for its start, so the size of its cell is measured here. The
      // control's own font must be selected first, since the width and height depend on it.
      driver.Call([&] {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
        size = {LOWORD(extent), tm.tmHeight};
        // The former font goes back before the DC is released, so that the control's font does not
        // stay selected in it.
        SelectObject(dc, old);
        ReleaseDC(control, dc);
      });
      d.box = {x, y, x + size.x, y + size.y};
      d.isText = true;
      d.opaque = op.Get("mode") == "opaque";
    } else if (kind == "line") {
      int x2 = op.Int("x2"), y2 = op.Int("y2");
      // A line may run in either direction, and the added 1 takes in its last pixel. From (4,9) to
      // (4,2) the box is {4,2,5,10}; without the 1 it would have no width.
      d.box = {std::min(x, x2), std::min(y, y2), std::max(x, x2) + 1, std::max(y, y2) + 1};
    } else if (op.Has("x2")) {
      // Here x2 and y2 are taken as edges outside the box already, so nothing is added.
      d.box = {x, y, op.Int("x2"), op.Int("y2")};
    } else {
      d.box = {x, y, x + 1, y + 1};
    }
    d.box = {d.box.left + dx, d.box.top + dy, d.box.right + dx, d.box.bottom + dy};
    out.push_back(d);
  }
  return out;
}

// The process id in the name keeps test processes that run side by side from overwriting each
// other's picture. A failed step is reported but does not stop the caller.
PngPixels Picture(w16test::Driver& driver, HWND dialog) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("overlap-" + std::to_string(getpid()) + ".png")).string();
  PngPixels picture;
  EXPECT_TRUE(driver.Screenshot(dialog, path));
  EXPECT_TRUE(ReadPng(path, &picture));
  std::remove(path.c_str());
  return picture;
}

}  // namespace

// The trace stays in force during the call below, so a failure there also names the two control
// ids.
void ExpectBothReadWhole(w16test::Driver& driver, HWND dialog, int earlierId, int laterId) {
  SCOPED_TRACE("controls " + std::to_string(earlierId) + " and " + std::to_string(laterId));
  ExpectBothReadWhole(driver, dialog, driver.Control(dialog, earlierId), driver.Control(dialog, laterId));
}

// A failed ASSERT leaves only this function; the test that called it goes on.
void ExpectBothReadWhole(w16test::Driver& driver, HWND dialog, HWND earlier, HWND later) {
  ASSERT_NE(earlier, nullptr);
  ASSERT_NE(later, nullptr);

  // The drawing log of a whole repaint: the earlier control first, then the later one, whose
  // erasing and drawing keep off the earlier one's text.
  driver.ClearDrawLog();
  // The log was emptied just before, so what is parsed next comes from this repaint. UpdateWindow
  // asks for the painting at once instead of leaving it to the message loop.
  ASSERT_TRUE(driver.Call([&] {
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
  }));
  std::vector<DrawOp> ops = ParseDrawLog(driver.DrawLog());
  // Both start at -1 for "no record found". Comparing the last record of one with the first of the
  // other also rules out interleaving: 3, 4, 7 against 8, 9 passes, while one more earlier record
  // at 10 fails.
  int lastOfEarlier = -1, firstOfLater = -1;
  for (int i = 0; i < static_cast<int>(ops.size()); ++i) {
    if (HwndOf(ops[i]) == earlier) lastOfEarlier = i;
    if (HwndOf(ops[i]) == later && firstOfLater < 0) firstOfLater = i;
  }
  ASSERT_GE(lastOfEarlier, 0) << "the earlier control painted";
  ASSERT_GE(firstOfLater, 0) << "the later control painted";
  EXPECT_LT(lastOfEarlier, firstOfLater) << "the later control paints after the earlier one";
  // Only text cells are kept, so the later control may still overlap the frame or the empty
  // background of the earlier one.
  std::vector<Drawn> texts;
  for (const Drawn& d : DrawnBy(driver, ops, earlier, dialog))
    if (d.isText) texts.push_back(d);
  EXPECT_FALSE(texts.empty()) << "the earlier control drew its text";
  for (const Drawn& d : DrawnBy(driver, ops, later, dialog)) {
    if (d.isText && !d.opaque) continue;  // drawn over what is there, it takes nothing away
    for (const Drawn& t : texts)
      EXPECT_FALSE(d.box.Meets(t.box))
          << "the later control covers the earlier one's text at " << d.box.left << "," << d.box.top
          << "-" << d.box.right << "," << d.box.bottom;
  }

  // The pixels: what each control shows alone, it shows beside the other.
  PngPixels both = Picture(driver, dialog);
  ASSERT_TRUE(driver.Call([&] { ShowWindow(later, SW_HIDE); }));
  PngPixels earlierAlone = Picture(driver, dialog);
  // One call swaps the two, leaving just the later control for the next picture. SW_SHOWNA shows a
  // window without activating it.
  ASSERT_TRUE(driver.Call([&] {
    ShowWindow(later, SW_SHOWNA);
    ShowWindow(earlier, SW_HIDE);
  }));
  PngPixels laterAlone = Picture(driver, dialog);
  ASSERT_TRUE(driver.Call([&] { ShowWindow(earlier, SW_SHOWNA); }));
  // The loop below reads all three pictures at the same coordinates, so their rows must be equally
  // wide.
  ASSERT_EQ(both.width, earlierAlone.width);
  ASSERT_EQ(both.width, laterAlone.width);
  uint32_t background = 0;
  driver.Call([&] {
    COLORREF c = GetSysColor(COLOR_WINDOW);
    // A COLORREF holds red in its lowest byte, while the pixels are compared as red, green, blue
    // from the top. Red 0x12, green 0x34, blue 0x56 become 0x123456.
    background = (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
  });
  // The area compared is the smallest rectangle around both controls, moved into picture
  // coordinates; the loops clip it to the picture.
  RECT window = driver.WindowRect(dialog), a = driver.WindowRect(earlier), b = driver.WindowRect(later);
  int left = std::min(a.left, b.left) - window.left, top = std::min(a.top, b.top) - window.top;
  int right = std::max(a.right, b.right) - window.left, bottom = std::max(a.bottom, b.bottom) - window.top;
  int inkEarlier = 0, inkLater = 0, lostEarlier = 0, lostLater = 0;
  for (int y = std::max(0, top); y < std::min(bottom, both.height); ++y)
    for (int x = std::max(0, left); x < std::min(right, both.width); ++x) {
      // Ink is whatever differs from the window colour. A pixel counts as lost only if the joint
      // picture shows plain background there; a change to another colour is not counted.
      bool shown = both.At(x, y) != background;
      if (earlierAlone.At(x, y) != background) {
        ++inkEarlier;
        lostEarlier += !shown;
      }
      if (laterAlone.At(x, y) != background) {
        ++inkLater;
        lostLater += !shown;
      }
    }
  // Without ink the counts of lost pixels would be zero for a control that drew nothing, and the
  // checks below would prove nothing.
  EXPECT_GT(inkEarlier, 0);
  EXPECT_GT(inkLater, 0);
  EXPECT_EQ(lostEarlier, 0) << "pixels of the earlier control lost beside the later one";
  EXPECT_EQ(lostLater, 0) << "pixels of the later control lost beside the earlier one";
}
