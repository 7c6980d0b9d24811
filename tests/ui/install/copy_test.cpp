// Copying from two disks: the progress dialog, the insert-disk dialog, the File Copy Error
// dialog and leaving with F3.
#include "common/overlapping_controls.h"
#include "install_fixture.h"

// The top-level window that is active: the dialog that a copy question just opened.
static HWND AskingDialog(w16test::Driver& driver, int controlId) {
  HWND active = driver.ActiveWindow();
  EXPECT_NE(driver.Control(active, controlId), nullptr) << "no control " << controlId;
  return active;
}

TEST_F(InstallTest, CopiesBothDisksWithProgressKeepingTheDates) {
  Start();
  driver.ClearDrawLog();
  Continue();
  HWND progress = driver.FindByCaption("Veltamo Setup");  // the description's caption
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(progress, IDC_PROLINE1)), "Install is copying files...");
  EXPECT_EQ(driver.Text(driver.Control(progress, IDC_PROLINE2)), "Copying calendar program");
  Finish(1);
  EXPECT_EQ(ReadFile(Installed("CAL.EXE")), "calendar program bytes");
  EXPECT_EQ(ReadFile(Installed("NOTES.TXT")), "notes of disk two");
  // DOS dates have two-second steps.
  EXPECT_LE(std::abs(ModifiedAt(Installed("NOTES.TXT")) - ModifiedAt(Work("DISK2/NOTES.TXT"))), 2);
  std::string log = driver.DrawLog();
  for (const char* shown : {"  0%", " 50%", "100%", "Copying notes"})
    EXPECT_NE(log.find(shown), std::string::npos) << shown;
}

// The drawing of the bar at 50%: its frame, the filled part up to the split and the empty part
// after it, the percentage centred over both in the inverse colours of each part.
TEST_F(InstallTest, OnATwoColourScreenTheBarIsBlackAndWhite) {
  Start(kTwoDisks, true);
  driver.ClearDrawLog();
  Continue();
  HWND progress = driver.FindByCaption("Veltamo Setup");
  ASSERT_NE(progress, nullptr);
  RECT bar = driver.ClientRect(driver.Control(progress, IDC_PROBAR));
  Finish(1);
  int w = bar.right, h = bar.bottom, split = (w - 1) / 2 + 1;
  auto rect = [](int l, int t, int r, int b) {
    std::string text = "[";
    for (int v : {l, t, r, b}) text.append(std::to_string(v)).append(",");
    text.back() = ']';
    return text;
  };
  std::string filled, empty, frame;
  std::istringstream log(driver.DrawLog());
  for (std::string line; std::getline(log, line);) {
    if (line.find("\"text\":\" 50%\"") != std::string::npos) {
      if (line.find("\"clip\":" + rect(1, 1, split, h - 1)) != std::string::npos) filled = line;
      if (line.find("\"clip\":" + rect(split, 1, w - 1, h - 1)) != std::string::npos) empty = line;
    }
    if (line.find("\"op\":\"frame\",\"x\":0,\"y\":0,\"x2\":" + std::to_string(w) +
                  ",\"y2\":" + std::to_string(h)) != std::string::npos)
      frame = line;
  }
  EXPECT_NE(frame.find("\"brush\":\"#000000\""), std::string::npos) << frame;
  EXPECT_NE(filled.find("\"fg\":\"#ffffff\",\"bg\":\"#000000\""), std::string::npos) << filled;
  EXPECT_NE(empty.find("\"fg\":\"#000000\",\"bg\":\"#ffffff\""), std::string::npos) << empty;
  EXPECT_NE(filled.find("\"opaque\":" + rect(1, 1, split, h - 1)), std::string::npos) << filled;
  // Both halves of the text stand at the same point, centred over the whole bar.
  auto at = [](const std::string& l) {
    size_t x = l.find("\"x\":");
    return l.substr(x, l.find(",\"text\"") - x);
  };
  ASSERT_FALSE(filled.empty());
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(at(filled), at(empty));
}

TEST_F(InstallTest, AMissingFileAsksForItsDiskAndTheNewDirectoryIsUsed) {
  std::filesystem::create_directories(Work("ELSEWHERE"));
  std::filesystem::rename(Work("DISK2/NOTES.TXT"), Work("ELSEWHERE/NOTES.TXT"));
  Start();
  Continue();
  HWND prompt = Await("Veltamo Setup");
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  prompt = AskingDialog(driver, IDC_DISKDIR);
  EXPECT_EQ(driver.Text(driver.Control(prompt, IDC_DISKLABEL)), "Veltamo Disk 2");
  std::string disk2 = driver.Text(driver.Control(prompt, IDC_DISKDIR));
  EXPECT_EQ(disk2, DosPath(Work("DISK2")));
  std::string elsewhere = DosPath(Work("ELSEWHERE"));
  ASSERT_TRUE(driver.Call([&] { SetDlgItemText(prompt, IDC_DISKDIR, elsewhere.c_str()); }));
  ASSERT_TRUE(driver.ClickControl(prompt, IDOK));
  Finish(1);
  EXPECT_EQ(ReadFile(Installed("NOTES.TXT")), "notes of disk two");
  EXPECT_EQ(std::string(SourceDir), elsewhere);
}

// The disk's label stands a few units into the line above it; both lines read whole.
TEST_F(InstallTest, TheDiskPromptShowsItsTwoLinesWhole) {
  std::filesystem::remove(Work("DISK2/NOTES.TXT"));
  Start();
  Continue();
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  HWND prompt = AskingDialog(driver, IDC_DISKDIR);
  ASSERT_EQ(driver.Text(driver.Control(prompt, IDC_DISKLABEL)), "Veltamo Disk 2");
  ExpectBothReadWhole(driver, prompt, 110, IDC_DISKLABEL);
}

// The directory field has the first focus with its whole text selected: what the user types
// replaces the proposed directory.
TEST_F(InstallTest, TypingInTheDiskPromptReplacesTheProposedDirectory) {
  std::filesystem::create_directories(Work("ELSEWHERE"));
  std::filesystem::rename(Work("DISK2/NOTES.TXT"), Work("ELSEWHERE/NOTES.TXT"));
  Start();
  Continue();
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  HWND prompt = AskingDialog(driver, IDC_DISKDIR);
  HWND field = driver.Control(prompt, IDC_DISKDIR);
  EXPECT_EQ(driver.Focus(), field);
  std::string elsewhere = DosPath(Work("ELSEWHERE"));
  ASSERT_TRUE(driver.Type(elsewhere + "\n"));
  Finish(1);
  EXPECT_EQ(ReadFile(Installed("NOTES.TXT")), "notes of disk two");
  EXPECT_EQ(std::string(SourceDir), elsewhere);
}

// Without the description's dialog caption the template's own text stays: the progress dialog
// and the insert-disk dialog are both captioned with it.
TEST_F(InstallTest, WithoutACaptionKeyTheDialogsKeepTheirTemplateCaption) {
  std::string description = kTwoDisks;
  size_t dialogSection = description.find("[dialog]");
  description.erase(dialogSection, description.find("[disks]") - dialogSection);
  std::filesystem::remove(Work("DISK2/NOTES.TXT"));
  Start(description);
  Continue();
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  HWND prompt = AskingDialog(driver, IDC_DISKDIR);
  EXPECT_EQ(driver.Text(prompt), "dialog.caption");
  HWND progress = nullptr;  // the prompt's owner: the progress dialog, active when it opened
  ASSERT_TRUE(driver.Call([&] { progress = GetParent(prompt); }));
  ASSERT_NE(driver.Control(progress, IDC_PROBAR), nullptr);
  EXPECT_EQ(driver.Text(progress), "dialog.caption");
}

TEST_F(InstallTest, CopyErrorDialogRetriesIgnoresAndIsNotClosedByEsc) {
  std::filesystem::remove(Work("DISK2/NOTES.TXT"));
  Start();
  Continue();
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  ASSERT_TRUE(driver.ClickControl(AskingDialog(driver, IDC_DISKDIR), IDCANCEL));
  HWND error = driver.FindByCaption("File Copy Error");
  ASSERT_NE(error, nullptr);
  std::string path = DosPath(Work("DISK2")) + "\\NOTES.TXT";
  EXPECT_EQ(driver.Text(driver.Control(error, IDC_ERRORTEXT)),
            "File not found; unable to copy file\n" + path);
  ASSERT_TRUE(driver.Keys("ESC"));
  EXPECT_TRUE(driver.Exists(error));
  // Retry looks again where the description says: the disk is asked for once more.
  ASSERT_TRUE(driver.ClickControl(error, IDC_ERROR_RETRY));
  HWND prompt = AskingDialog(driver, IDC_DISKDIR);
  ASSERT_TRUE(driver.ClickControl(prompt, IDCANCEL));
  error = driver.FindByCaption("File Copy Error");
  ASSERT_NE(error, nullptr);
  ASSERT_TRUE(driver.ClickControl(error, IDC_ERROR_IGNORE));
  Finish(1, "Application installation is incomplete: 1 file(s) could not be copied.");
  EXPECT_EQ(ReadFile(Installed("CAL.EXE")), "calendar program bytes");
  EXPECT_EQ(ReadFile(Installed("NOTES.TXT")), "<missing>");
}

TEST_F(InstallTest, ExitInTheCopyErrorDialogEndsWithCodeZero) {
  std::filesystem::remove(Work("DISK2/NOTES.TXT"));
  Start();
  Continue();
  ASSERT_TRUE(driver.IdleUntil([&] { return GetDlgItem(GetActiveWindow(), IDC_DISKDIR) != 0; }));
  ASSERT_TRUE(driver.ClickControl(AskingDialog(driver, IDC_DISKDIR), IDCANCEL));
  HWND error = driver.FindByCaption("File Copy Error");
  ASSERT_NE(error, nullptr);
  ASSERT_TRUE(driver.ClickControl(error, IDC_ERROR_EXIT));
  EXPECT_EQ(driver.FindByCaption("Setup Application"), nullptr);
  Finish(0, "Installation stopped: 1 file(s) were copied; the others were not installed.",
         "Install Error");
}

TEST_F(InstallTest, ADescriptionWithoutCopyListSaysNothingWasInstalled) {
  std::string description = kTwoDisks;
  description.erase(description.find("[app.copy.appstuff]"));
  Start(description);
  Continue();
  Finish(0, "The setup description lists no files to copy; nothing was installed.",
         "Install Error");
}

// The engine stops at a destination it cannot make, whichever button answers the error.
class UnmadeDestination : public InstallTest, public testing::WithParamInterface<int> {};

TEST_P(UnmadeDestination, EndsSayingNothingWasInstalled) {
  std::string description = kTwoDisks;
  description.replace(description.find("C:\\VELTAMO"), 10, "C:\\NO\\VELTAMO");
  Start(description);
  Continue();
  HWND error = driver.FindByCaption("File Copy Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(error, IDC_ERRORTEXT)),
            "Path not found; unable to copy file\nC:\\NO\\VELTAMO");
  ASSERT_TRUE(driver.ClickControl(error, GetParam()));
  Finish(0, "Installation stopped: 0 file(s) were copied; the others were not installed.",
         "Install Error");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/c/NO"));
}

INSTANTIATE_TEST_SUITE_P(Answers, UnmadeDestination,
                         testing::Values(IDC_ERROR_RETRY, IDC_ERROR_IGNORE, IDC_ERROR_EXIT));

TEST_F(InstallTest, F3AsksToLeaveNoGoesOnYesEndsWithCodeZero) {
  Start();
  Continue();  // the copy waits for the user between files
  ASSERT_TRUE(driver.Keys("F3"));
  HWND question = driver.FindByCaption("Install Error");
  ASSERT_NE(question, nullptr);
  EXPECT_NE(Texts(question).find("Application installation is not yet complete."),
            std::string::npos);
  ASSERT_TRUE(driver.ClickControl(question, IDNO));
  EXPECT_FALSE(driver.Ended());
  ASSERT_TRUE(driver.Keys("F3"));
  question = driver.FindByCaption("Install Error");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(driver.ClickControl(question, IDYES));
  EXPECT_TRUE(RunsToItsEnd());
  EXPECT_EQ(driver.ExitCode(), 0);
  EXPECT_EQ(ReadFile(Installed("NOTES.TXT")), "<missing>");  // stopped before disk 2
}

TEST_F(InstallTest, ProgressCancelAsksToLeaveToo) {
  Start();
  Continue();
  HWND progress = driver.FindByCaption("Veltamo Setup");
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(driver.ClickControl(progress, IDCANCEL));
  HWND question = driver.FindByCaption("Install Error");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(driver.ClickControl(question, IDYES));
  EXPECT_TRUE(RunsToItsEnd());
  EXPECT_EQ(driver.ExitCode(), 0);
}
