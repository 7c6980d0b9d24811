// Printer DCs made through their driver modules: capabilities, the document and page escapes,
// the abort procedure, the drawing log's pages, and the default printer of a new WIN.INI.
#include <vector>

#include "gdi/draw_log.h"
#include "gdi/surface.h"
#include "printer_fixture.h"

namespace {

// Shared with the callback, which has no parameter for them, so a test sets both before each job
// it counts.
int abortCalls = 0;
int abortAfter = 1000;  // the call that answers 0
// The count goes up before the comparison: with abortAfter at 2 the first call answers 1 and the
// second 0.
BOOL CALLBACK CountingAbort(HDC, int) { return ++abortCalls < abortAfter; }

}  // namespace

// An empty Paper setting falls back to the system's paper, which the fixture sets to Letter. At
// 300 dots per inch Letter is 2550 by 3300, so a printable 2400 by 3200 leaves 75 dots at each
// side and 50 at top and bottom.
TEST_F(PrinterTest, ADriverIsFoundByNameAndGivesAPrintersCapabilities) {
  struct Case {
    const char* paper;
    int horz, vert;
  } cases[] = {{"", 2400, 3200}, {"A4", 2330, 3408}};
  for (const Case& c : cases) {
    // Written before CreateDC, so that the new DC takes its paper from this setting.
    WriteProfileString("Test,LPT1:", "Paper", c.paper);
    HDC dc = CreateDC("RECORD", "Test", "LPT1:", nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horz) << c.paper;
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vert) << c.paper;
    POINT size{}, offset{};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
    // The offset is taken off twice because the margins are equal on opposite sides.
    EXPECT_EQ(size.x - 2 * offset.x, c.horz);
    EXPECT_EQ(size.y - 2 * offset.y, c.vert);
    EXPECT_NE(GetModuleHandle("RECORD"), nullptr);  // the DC holds its driver
    DeleteDC(dc);
    // The module goes with the last DC that uses it, so a DC that leaked would show here as a
    // driver still loaded.
    EXPECT_EQ(GetModuleHandle("RECORD"), nullptr);
  }
  EXPECT_EQ(w16test::LiveGdiObjects(), 0);
  HDC byFileName = CreateDC("RECORD.DRV", "Test", "LPT1:", nullptr);
  EXPECT_NE(byFileName, nullptr);
  DeleteDC(byFileName);
  // An unknown driver, a missing driver name and a missing device name each give a null DC.
  EXPECT_EQ(CreateDC("NOSUCH", "Test", "LPT1:", nullptr), nullptr);
  EXPECT_EQ(CreateDC(nullptr, "Printer A", nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDC("RECORD", nullptr, "LPT1:", nullptr), nullptr);
}

TEST_F(PrinterTest, EscapesFollowTheDocumentAndTheLogNamesEachPage) {
  w16::gdi::StartDrawLog("");
  // Empties the log so that the search below sees only this test's entries.
  w16::gdi::ClearDrawLog();
  HDC dc = CreateDC("RECORD", "Test", "LPT1:", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);  // no document yet
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
  int query = STARTDOC;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 0, &query, nullptr), 1);
  query = NEXTBAND;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 0, &query, nullptr), 0);
  // The name is read to its end, whatever the count says.
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Print Calendar", nullptr), 1);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Again", nullptr), SP_ERROR);  // one document at a time
  TextOut(dc, 5, 6, "one", 3);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  Rectangle(dc, 0, 0, 10, 10);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
  DeleteDC(dc);
  std::string log = w16::gdi::DrawLogText();
  // Entries in the order they must appear. The text and rect ones are only beginnings, so their
  // later fields are left open. A NEWFRAME is logged under the page it finishes, which is why
  // ENDDOC after two pages stands on page 3.
  const char* expected[] = {
      "{\"dev\":\"printer\",\"page\":1,\"hwnd\":0,\"op\":\"startdoc\",\"text\":\"Print Calendar\",\"result\":1}",
      "{\"dev\":\"printer\",\"page\":1,\"hwnd\":0,\"op\":\"text\",\"x\":5,\"y\":6,",
      "{\"dev\":\"printer\",\"page\":1,\"hwnd\":0,\"op\":\"newframe\",\"result\":1}",
      "{\"dev\":\"printer\",\"page\":2,\"hwnd\":0,\"op\":\"rect\",\"x\":0,\"y\":0,\"x2\":10,\"y2\":10",
      "{\"dev\":\"printer\",\"page\":2,\"hwnd\":0,\"op\":\"newframe\",\"result\":1}",
      "{\"dev\":\"printer\",\"page\":3,\"hwnd\":0,\"op\":\"enddoc\",\"result\":1}",
  };
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log;
    // Searching on from just past the last match makes the order count: an entry logged too early
    // is not found.
    at = found + 1;
  }
}

// The procedure is set once and stays in force for all three documents on this DC.
TEST_F(PrinterTest, TheAbortProcedureIsAskedAtEveryPageAndAtTheEnd) {
  HDC dc = CreateDC("RECORD", "Test", "LPT1:", nullptr);
  ASSERT_NE(dc, nullptr);
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&CountingAbort), nullptr);
  abortCalls = 0;
  abortAfter = 1000;
  EXPECT_EQ(PrintPages(dc, "Two pages", 2), 1);
  EXPECT_EQ(abortCalls, 3);  // two NEWFRAMEs and the ENDDOC

  // Answering 0 ends the job: SP_APPABORT, and the document is gone.
  abortCalls = 0;
  // The first NEWFRAME makes the count 1 and goes on; the second makes it 2 and cancels. The
  // escapes after that find no document and give SP_ERROR, not a second SP_APPABORT.
  abortAfter = 2;
  ASSERT_EQ(Escape(dc, STARTDOC, 4, "Cancelled", nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
  // A cancel at the end of the document.
  abortCalls = 0;
  // With no page printed, ENDDOC makes the first call, and that one already answers 0.
  abortAfter = 1;
  ASSERT_EQ(Escape(dc, STARTDOC, 4, "At the end", nullptr), 1);
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_APPABORT);
  DeleteDC(dc);
}

TEST_F(PrinterTest, AnInformationContextMeasuresButPrintsNothing) {
  HDC ic = CreateIC("RECORD", "Test", "LPT1:", nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
  // A negative height asks for the character height without internal leading. tmHeight includes
  // the leading, so it comes out above 50.
  HFONT font = CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ previous = SelectObject(ic, font);
  TEXTMETRIC tm{};
  EXPECT_TRUE(GetTextMetrics(ic, &tm));
  EXPECT_GT(tm.tmHeight, 50);
  EXPECT_FALSE(TextOut(ic, 0, 0, "x", 1));
  EXPECT_EQ(Escape(ic, STARTDOC, 4, "Doc", nullptr), SP_ERROR);
  // The font must be out of the context before it is deleted.
  SelectObject(ic, previous);
  DeleteObject(font);
  DeleteDC(ic);
}

TEST_F(PrinterTest, ANewWinIniNamesThePdfPrinterAndAChosenEntryIsKept) {
  char device[80];
  // The fixture's SetUp began with an empty WINDOWS folder and has already run SetUpPrinters, so
  // the entry is there to read.
  GetProfileString("windows", "Device", "", device, sizeof device);
  EXPECT_STREQ(device, "PDF Printer,PDF,FILE:");

  struct Case {
    const char* winIni;
    const char* device;
  } cases[] = {
      {"[windows]\r\nDevice=\r\n", ""},  // no printer, on purpose
      {"[windows]\r\nDevice=Office,CUPS,office\r\n", "Office,CUPS,office"},
  };
  for (const Case& c : cases) {
    // Each case starts the layer again over its own WIN.INI, which has to be in place before
    // SetUpPrinters looks for a Device entry.
    w16test::ResetKernel();
    WriteFile(folder_ + "/c/WINDOWS/WIN.INI", c.winIni);
    w16::drivers::SetUpPrinters();
    // The default "?" tells a missing entry from one that is there but empty, which reads as "".
    GetProfileString("windows", "Device", "?", device, sizeof device);
    EXPECT_STREQ(device, c.device) << c.winIni;
  }
}
