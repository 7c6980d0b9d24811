// The PDF driver: one file per document, named after it and numbered beside an existing one,
// in the folder of its settings (in any of its forms) or the documents folder; nothing left of
// a cancelled job, and the reason kept when a job fails.
#include "drivers/pdf_folder.h"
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

  // Without a paper setting the system's paper; without a folder setting the documents folder.
  WriteProfileString("PDF Printer,FILE:", "Paper", nullptr);
  WriteProfileString("PDF Printer,FILE:", "Folder", nullptr);
  setenv("PAPERSIZE", "a4", 1);
  std::filesystem::create_directories(folder_ + "/home/Documents");
  dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  EXPECT_EQ(PrintPages(dc, "Documents", 1), 1);
  DeleteDC(dc);
  EXPECT_NE(ReadFile(folder_ + "/home/Documents/Documents.pdf").find("/MediaBox [ 0 0 595.2 841.92 ]"),
            std::string::npos);
}

TEST_F(PdfDriverTest, AJobThatCannotStartOrEndSaysWhyAndLeavesNothing) {
  // A folder that is not there: the document cannot start.
  WriteProfileString("PDF Printer,FILE:", "Folder", (folder_ + "/gone").c_str());
  HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(Escape(dc, STARTDOC, 4, "Nowhere", nullptr), SP_ERROR);
  EXPECT_EQ(Failure(dc), "The folder " + folder_ + "/gone does not exist.");
  DeleteDC(dc);

  // The folder goes while the job runs: the end fails, naming the folder and the reason.
  std::string doomed = folder_ + "/doomed";
  std::filesystem::create_directories(doomed);
  WriteProfileString("PDF Printer,FILE:", "Folder", doomed.c_str());
  dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  ASSERT_EQ(Escape(dc, STARTDOC, 4, "Doomed", nullptr), 1);
  TextOut(dc, 0, 0, "x", 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
  ASSERT_TRUE(std::filesystem::remove(doomed));  // empty: the job's file has no name yet
  EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
  EXPECT_EQ(Failure(dc), "The printout cannot be written in " + doomed + ": No such file or directory.");
  // The next document starts afresh, without the old reason.
  WriteProfileString("PDF Printer,FILE:", "Folder", Out().c_str());
  DeleteDC(dc);
  dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  EXPECT_EQ(PrintPages(dc, "Fine", 1), 1);
  EXPECT_EQ(Failure(dc), "");
  DeleteDC(dc);
  EXPECT_EQ(FilesIn(Out()), (std::vector<std::string>{"Fine.pdf"}));
}

TEST_F(PdfDriverTest, TheFolderSettingTakesHostAndDosPathsAndAnyName) {
  std::string home = folder_ + "/home";
  std::string cyrillic = folder_ + "/Документы";  // no Windows-1252 form
  std::string deep = folder_;  // a setting longer than 260 bytes, read whole
  for (int i = 0; i < 12; ++i) deep += "/" + std::string(30, 'a' + i);
  for (const std::string& f : {home + "/pdf", cyrillic, folder_ + "/with space", deep})
    std::filesystem::create_directories(f);
  std::string uri = w16::drivers::FolderText(cyrillic);
  EXPECT_EQ(uri, "file://" + folder_ + "/%D0%94%D0%BE%D0%BA%D1%83%D0%BC%D0%B5%D0%BD%D1%82%D1%8B");
  EXPECT_EQ(w16::drivers::FolderText(folder_ + "/with space"), folder_ + "/with space");
  struct Case {
    std::string setting;
    std::string folder;
  } cases[] = {
      {"C:\\WINDOWS", folder_ + "/c/WINDOWS"},
      {"c:\\windows\\", folder_ + "/c/WINDOWS"},
      {"~/pdf", home + "/pdf"},
      {uri, cyrillic},
      {"file://localhost" + uri.substr(7), cyrillic},
      {"  " + folder_ + "/with space ", folder_ + "/with space"},
      {deep, deep},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w16::drivers::HostFolder(c.setting), c.folder) << c.setting;
    WriteProfileString("PDF Printer,FILE:", "Folder", c.setting.c_str());
    HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(PrintPages(dc, "Here", 1), 1) << c.setting << ": " << Failure(dc);
    DeleteDC(dc);
    EXPECT_TRUE(std::filesystem::exists(c.folder + "/Here.pdf")) << c.setting;
    std::filesystem::remove(c.folder + "/Here.pdf");
  }
}
