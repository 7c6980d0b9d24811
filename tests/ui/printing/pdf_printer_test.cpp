// The PDF printer as a user meets it: a printout becomes a real PDF file in the folder of its
// settings, and Printer Setup opens the driver's dialog, which changes that folder (of any name,
// or a DOS path) and the paper.
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "printing_fixture.h"
#include "stand_in_commands.h"

class PdfPrinterTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    first_ = folder_ + "/pdf one";
    second_ = folder_ + "/pdf two";
    std::filesystem::create_directories(first_);
    std::filesystem::create_directories(second_);
    StartWithPrinter("PDF Printer,PDF,FILE:", "[PDF Printer,FILE:]\r\nFolder=" + first_ + "\r\n");
  }
  // Page objects as cairo writes them.
  static int PdfPages(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
  }
  std::string first_, second_;
};

TEST_F(PdfPrinterTest, APrintoutIsAPdfFileWithItsPages) {
  std::vector<std::pair<int, std::string>> items;
  for (int i = 0; i < 150; ++i) items.push_back({1 + i % 31, "Item " + std::to_string(i)});
  SetItems(items);
  Print(IDM_PRINTITEMS);
  std::string job = Job();
  int pages = 0;
  for (size_t at = job.find("newframe:1"); at != std::string::npos; at = job.find("newframe:1", at + 1)) ++pages;
  ASSERT_GE(pages, 2) << job;
  EXPECT_EQ(job.substr(job.size() - 8), "enddoc:1");
  Print(IDM_PRINTMONTH);
  Print(IDM_PRINTMONTH);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(first_)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files, (std::vector<std::string>{"Print Calendar (2).pdf", "Print Calendar.pdf", "Print Monthly Items.pdf"}));
  std::string list = ReadFile(first_ + "/Print Monthly Items.pdf");
  EXPECT_EQ(list.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(list), pages);
  EXPECT_EQ(PdfPages(ReadFile(first_ + "/Print Calendar.pdf")), 1);
}

TEST_F(PdfPrinterTest, PrinterSetupChangesTheFolderAndThePaper) {
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  HWND setup = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(setup, 101)), first_);
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 110)), 1);  // Letter

  // A folder that does not exist is refused, and the dialog stays.
  auto typeFolder = [&](const std::string& folder) {
    driver.Call([&] { SetDlgItemText(setup, 101, ""); });
    ASSERT_TRUE(driver.ClickControl(setup, 101));
    ASSERT_TRUE(driver.Type(folder));
  };
  typeFolder(folder_ + "/missing");
  int beeps = driver.BeepCount();
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  HWND notice = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice, setup);
  EXPECT_EQ(driver.BeepCount(), beeps + 1);
  ASSERT_TRUE(driver.Keys("ENTER"));
  ASSERT_TRUE(driver.Exists(setup));

  typeFolder(second_);
  ASSERT_TRUE(driver.ClickControl(setup, 111));  // A4
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  EXPECT_FALSE(driver.Exists(setup));
  EXPECT_TRUE(driver.Enabled(main));
  std::string winIni = ReadFile(folder_ + "/c/WINDOWS/WIN.INI");
  EXPECT_NE(winIni.find("Folder=" + second_), std::string::npos) << winIni;
  EXPECT_NE(winIni.find("Paper=A4"), std::string::npos) << winIni;

  // The next printout uses them: an A4 page in the new folder.
  Print(IDM_PRINTMONTH);
  std::string pdf = ReadFile(second_ + "/Print Calendar.pdf");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.2 841.92 ]"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(first_));

  // Cancel keeps everything as it was.
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  setup = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 111)), 1);
  typeFolder(first_);
  ASSERT_TRUE(driver.ClickControl(setup, IDCANCEL));
  EXPECT_EQ(ReadFile(folder_ + "/c/WINDOWS/WIN.INI"), winIni);
}

TEST_F(PrintingTest, PdfSetupTakesAFolderOfAnyNameAndADosPath) {
  // The desktop's documents folder has a name Windows-1252 cannot show, and its paper is A4.
  std::string documents = folder_ + "/home/Документы";
  std::filesystem::create_directories(documents);
  std::filesystem::create_directories(folder_ + "/home/.config");
  WriteFile(folder_ + "/home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
  setenv("PAPERSIZE", "a4", 1);
  StartWithPrinter("PDF Printer,PDF,FILE:");
  std::string winIni = ReadFile(folder_ + "/c/WINDOWS/WIN.INI");

  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  HWND setup = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(setup, 101)),
            "file://" + folder_ + "/home/%D0%94%D0%BE%D0%BA%D1%83%D0%BC%D0%B5%D0%BD%D1%82%D1%8B");
  EXPECT_EQ(driver.CheckState(driver.Control(setup, 111)), 1);  // A4, the system's
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  EXPECT_FALSE(driver.Exists(setup)) << "the folder shown was refused";
  // Defaults taken as they were stay defaults, following the desktop.
  EXPECT_EQ(ReadFile(folder_ + "/c/WINDOWS/WIN.INI"), winIni);
  Print(IDM_PRINTMONTH);
  EXPECT_NE(ReadFile(documents + "/Print Calendar.pdf").find("/MediaBox [ 0 0 595.2 841.92 ]"),
            std::string::npos);

  // A DOS path is a folder too, kept as written.
  ASSERT_TRUE(Command(IDM_PRINTSETUP));
  setup = driver.FindByCaption("PDF Printer on FILE:");
  ASSERT_NE(setup, nullptr);
  driver.Call([&] { SetDlgItemText(setup, 101, ""); });
  ASSERT_TRUE(driver.ClickControl(setup, 101));
  ASSERT_TRUE(driver.Type("C:\\WINDOWS"));
  ASSERT_TRUE(driver.ClickControl(setup, IDOK));
  EXPECT_FALSE(driver.Exists(setup)) << "C:\\WINDOWS was refused";
  EXPECT_NE(ReadFile(folder_ + "/c/WINDOWS/WIN.INI").find("Folder=C:\\WINDOWS\r\n"), std::string::npos);
  Print(IDM_PRINTMONTH);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/c/WINDOWS/Print Calendar.pdf"));
}

// With a session bus and a notification service on it, a finished printout is announced by
// libnotify's notify-send (here a stand-in that records its arguments and answers with the action
// a user clicked), and the chosen action opens the file or its folder; without a bus, or with no
// service on it that runs or can be started, no notification is attempted. A stand-in gdbus
// answers the bus's questions.
class PdfNotificationTest : public PdfPrinterTest {
 protected:
  void SetUp() override {
    PdfPrinterTest::SetUp();
    commands_.emplace(folder_);
    Service("(true,)", "(['org.freedesktop.DBus'],)");
  }
  // What the bus says of the service: whether it has an owner, and the names it can start.
  void Service(const std::string& owner, const std::string& activatable) {
    commands_->Add("gdbus", "case \"$*\" in *NameHasOwner*) echo \"" + owner + "\" ;; *) echo \"" + activatable +
                                "\" ;; esac");
  }
  void Answer(const std::string& action) {
    commands_->Add("notify-send", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + folder_ +
                                      "/notified.tmp'; mv '" + folder_ + "/notified.tmp' '" + folder_ +
                                      "/notified'; echo " + action);
    commands_->Add("xdg-open", "printf '%s' \"$1\" > '" + folder_ + "/opened.tmp'; mv '" + folder_ +
                                   "/opened.tmp' '" + folder_ + "/opened'");
  }
  // What the stand-in wrote, once it has (the notification runs in a process of its own).
  std::string AwaitFile(const std::string& name) {
    std::string path = folder_ + "/" + name;
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) usleep(20000);
    return ReadFile(path);
  }
  std::optional<StandInCommands> commands_;
};

TEST_F(PdfNotificationTest, APrintoutTellsWhereItWentAndOpensTheFileOrItsFolder) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  Answer("open");
  Print(IDM_PRINTMONTH);
  std::string arguments = AwaitFile("notified");
  EXPECT_NE(arguments.find("--action=open=Open\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("--wait\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("\n--\nPrinted to PDF\nPrint Calendar.pdf in pdf one\n"), std::string::npos) << arguments;
  EXPECT_EQ(AwaitFile("opened"), first_ + "/Print Calendar.pdf");

  std::filesystem::remove(folder_ + "/notified");
  std::filesystem::remove(folder_ + "/opened");
  Answer("folder");
  Print(IDM_PRINTMONTH);
  EXPECT_NE(AwaitFile("notified").find("Print Calendar (2).pdf in pdf one\n"), std::string::npos);
  EXPECT_EQ(AwaitFile("opened"), first_);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(PdfNotificationTest, WithoutASessionBusOrAServiceOnItNothingIsNotified) {
  Answer("open");
  Print(IDM_PRINTMONTH);
  EXPECT_TRUE(std::filesystem::exists(first_ + "/Print Calendar.pdf"));
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  Service("(false,)", "(['org.freedesktop.DBus', 'org.example.Other'],)");
  Print(IDM_PRINTMONTH);
  EXPECT_TRUE(std::filesystem::exists(first_ + "/Print Calendar (2).pdf"));
  // A notification would have been started before the job ended; give it time to show up.
  usleep(500000);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/notified"));

  // A service the bus can start is asked, as one that runs.
  Service("(false,)", "(['org.freedesktop.DBus', 'org.freedesktop.Notifications'],)");
  Print(IDM_PRINTMONTH);
  EXPECT_NE(AwaitFile("notified").find("Print Calendar (3).pdf in pdf one\n"), std::string::npos);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
