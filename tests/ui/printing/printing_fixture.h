// The calendar with a printer named in its WIN.INI (the recording one unless a test says
// otherwise), on a desktop of the test's own (home, runtime folder, Letter paper), and readers of
// the printer's pages, print jobs and stop messages.
#pragma once
#include <stdlib.h>

#include "calendar_fixture.h"

class PrintingTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    std::filesystem::create_directories(folder_ + "/home");
    std::filesystem::create_directories(folder_ + "/run");
    setenv("HOME", (folder_ + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/run").c_str(), 1);
    setenv("PAPERSIZE", "letter", 1);
    // No session bus: a printout tells no notification service of itself.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "PAPERCONF", "DBUS_SESSION_BUS_ADDRESS"})
      unsetenv(name);
  }

  void StartWithPrinter(const std::string& device = "Test Printer,RECORD,LPT1:",
                        const std::string& more = "") {
    WriteFile(folder_ + "/c/WINDOWS/WIN.INI", "[windows]\r\nDevice=" + device + "\r\n" + more);
    Start();
  }

  // Writes veltamo.cal with these single items of March 1993 and shows the month again.
  void SetItems(const std::vector<std::pair<int, std::string>>& items) {
    WriteFile(DataPath(), MarchItems(items));
    ASSERT_TRUE(Command(IDM_MONTH_FIRST + 2));
  }

  // Starts a printout by its menu command and, unless told not to, lets the job run to its end.
  // The program hands over at the first moment its abort procedure looks for messages.
  void Print(int command, bool toTheEnd = true) {
    driver.ClearDrawLog();
    ASSERT_TRUE(Command(command));
    if (toTheEnd) {
      ASSERT_TRUE(driver.IdleUntil([] { return AbortDialogWindow == NULL; }));
    }
  }

  std::vector<DrawOp> Printed() { return OpsOf(ParseDrawLog(driver.DrawLog()), "printer", ""); }
  // The drawing of one page (text, rect, ...), in order.
  std::vector<DrawOp> Page(int page, const std::string& kind = "") {
    std::vector<DrawOp> out;
    for (const DrawOp& op : Printed()) {
      bool drawing = op.Get("op") != "startdoc" && op.Get("op") != "newframe" && op.Get("op") != "enddoc";
      if (drawing && op.Int("page") == page && (kind.empty() || op.Get("op") == kind)) out.push_back(op);
    }
    return out;
  }
  // The job's escapes as "startdoc:1 newframe:1 enddoc:1".
  std::string Job() {
    std::string job;
    for (const DrawOp& op : Printed()) {
      std::string name = op.Get("op");
      if (name == "startdoc" || name == "newframe" || name == "enddoc") {
        if (!job.empty()) job += ' ';
        job += name + ":" + op.Get("result");
      }
    }
    return job;
  }

  // The text of the message box the program shows now, "" when there is none; it must show
  // the stop icon.
  std::string StopMessage() {
    HWND box = driver.FindByCaption("Error");
    if (!box) return "";
    HICON shown = nullptr, stop = nullptr;
    driver.Call([&] {
      shown = reinterpret_cast<HICON>(SendMessage(GetDlgItem(box, 20), STM_GETICON, 0, 0));
      stop = LoadIcon(NULL, IDI_HAND);
    });
    EXPECT_EQ(shown, stop) << "not the stop icon";
    return driver.Text(driver.Control(box, 0xFFFF));
  }

  // Font measures on a printer DC like the job's, taken on the program's thread.
  struct Measures {
    int horz = 0, vert = 0;
    int aveChar = 0, height = 0, leading = 0;
  };
  Measures Measure(SHORT points, SHORT style, const char* text = nullptr, int* width = nullptr) {
    Measures m;
    driver.Call([&] {
      HDC dc = CreatePrinterContext();
      if (!dc) return;
      m.horz = GetDeviceCaps(dc, HORZRES);
      m.vert = GetDeviceCaps(dc, VERTRES);
      HFONT font = CreateScaledFont(dc, fontFace, points, style);
      HGDIOBJ previous = SelectObject(dc, font);
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      m.aveChar = tm.tmAveCharWidth;
      m.height = tm.tmHeight;
      m.leading = tm.tmExternalLeading;
      if (text && width) *width = LOWORD(GetTextExtent(dc, text, lstrlen(text)));
      SelectObject(dc, previous);
      DeleteObject(font);
      DeleteDC(dc);
    });
    return m;
  }
  int Width(SHORT points, SHORT style, const std::string& text) {
    int width = 0;
    Measure(points, style, text.c_str(), &width);
    return width;
  }
};

inline const DrawOp* FindText(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : ops)
    if (op.Get("op") == "text" && op.Get("text") == text) return &op;
  return nullptr;
}
