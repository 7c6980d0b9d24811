// The PDF driver: one file per document, named after it and numbered beside an existing one,
// in the folder of its settings or the documents folder; nothing left of a cancelled job.
#include "printer_fixture.h"

namespace {

BOOL CALLBACK Cancel(HDC, int) { return FALSE; }

}  // namespace

class PdfDriverTest : public PrinterTest {
 protected:
  HDC Printer() {
    WriteProfileString("PDF Printer,FILE:", "Folder", Out().c_str());
    return CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  }
};

TEST_F(PdfDriverTest, EachDocumentIsAPdfFileNamedAfterIt) {
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintPages(dc, "Print Calendar", 1), 1);
  EXPECT_EQ(PrintPages(dc, "Print Calendar", 3), 1);
  EXPECT_EQ(PrintPages(dc, "Month/Year: report", 2), 1);
  DeleteDC(dc);
  ASSERT_EQ(FilesIn(Out()), (std::vector<std::string>{"Month_Year: report.pdf", "Print Calendar (2).pdf",
                                                      "Print Calendar.pdf"}));
  struct Case {
    const char* file;
    int pages;
  } cases[] = {{"Print Calendar.pdf", 1}, {"Print Calendar (2).pdf", 3}, {"Month_Year: report.pdf", 2}};
  for (const Case& c : cases) {
    std::string pdf = ReadFile(Out() + "/" + c.file);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << c.file;
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos) << c.file;
    EXPECT_EQ(PdfPages(pdf), c.pages) << c.file;
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << c.file;  // Letter
  }
}

TEST_F(PdfDriverTest, ACancelledOrAbandonedJobLeavesNoFile) {
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&Cancel), nullptr);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Cancelled", nullptr), 1);
  TextOut(dc, 0, 0, "x", 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  Escape(dc, SETABORTPROC, 0, nullptr, nullptr);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Aborted", nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Deleted", nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  DeleteDC(dc);  // in the middle of the document
  EXPECT_TRUE(FilesIn(Out()).empty());
}

TEST_F(PdfDriverTest, PaperAndFolderComeFromTheSettings) {
  WriteProfileString("PDF Printer,FILE:", "Paper", "A4");
  HDC dc = Printer();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintPages(dc, "A4", 1), 1);
  DeleteDC(dc);
  EXPECT_NE(ReadFile(Out() + "/A4.pdf").find("/MediaBox [ 0 0 595.2 841.92 ]"), std::string::npos);

  // A folder that is not there: the document cannot start, and nothing is made.
  WriteProfileString("PDF Printer,FILE:", "Folder", (folder_ + "/gone").c_str());
  dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Nowhere", nullptr), SP_ERROR);
  DeleteDC(dc);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/gone"));

  // Without a folder setting the documents folder takes the file.
  WriteProfileString("PDF Printer,FILE:", "Folder", nullptr);
  setenv("XDG_DOCUMENTS_DIR", Out().c_str(), 1);
  dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  EXPECT_EQ(PrintPages(dc, "Documents", 1), 1);
  DeleteDC(dc);
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_TRUE(std::filesystem::exists(Out() + "/Documents.pdf"));
}
