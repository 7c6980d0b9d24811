// The Installation dialog: the proposed directory, typing, leaving, and the free-space check.
#include "install_fixture.h"

// Drives Install's first dialog with keys, clicks and direct calls, and checks field texts,
// message boxes, exit codes and what appeared on the host's disk. Start brings up the dialog that
// the tests then use as dialog, and Continue goes on from it. The last test starts the driver
// itself, since without a description there is no such dialog. The folder c under folder_ serves
// as drive C.
TEST_F(InstallTest, ProposesTheDirectoryTypesUpperCaseAndCancelAsks) {
  Start();
  HWND field = driver.Control(dialog, IDC_DESTDIR);
  EXPECT_EQ(driver.Text(field), "C:\\VELTAMO");
  EXPECT_EQ(driver.Focus(), field);
  ASSERT_TRUE(driver.Type("\\sub"));  // the caret stood at the end
  EXPECT_EQ(driver.Text(field), "C:\\VELTAMO\\SUB");

  // Cancel asks; No (also the default button) keeps the dialog with what was typed.
  ASSERT_TRUE(driver.ClickControl(dialog, IDCANCEL));
  HWND question = driver.FindByCaption("Install Error");
  ASSERT_NE(question, nullptr);
  EXPECT_NE(Texts(question).find("Are you sure you want to exit Install ?"), std::string::npos);
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_FALSE(driver.Exists(question));
  EXPECT_TRUE(driver.Exists(dialog));
  EXPECT_EQ(driver.Text(field), "C:\\VELTAMO\\SUB");

  // Yes ends Install with exit code 1 and nothing copied.
  ASSERT_TRUE(driver.Keys("ESC"));
  // The first message box is gone, so its handle is useless and the new one must be found again.
  question = driver.FindByCaption("Install Error");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(driver.ClickControl(question, IDYES));
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitCode(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/c/VELTAMO"));
}

TEST_F(InstallTest, TooLittleSpaceSaysSoAndProposesTheDefaultAgain) {
  // 99999999999 does not fit in 32 bits.
  Start(std::string(kTwoDisks) + "[needed.space]\r\nminspace=99999999999\r\n");
  ASSERT_TRUE(driver.Type("\\ELSEWHERE"));
  Continue();
  HWND message = driver.FindByCaption("Install Error");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(Texts(message).find("Insufficent disk space on\nspecified destination drive."),
            std::string::npos)
      << Texts(message);
  ASSERT_TRUE(driver.Keys("ENTER"));
  // Looked up again by caption, so the test holds whether Install kept the dialog or opened a new
  // one.
  dialog = driver.FindByCaption("Installation");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(driver.Text(driver.Control(dialog, IDC_DESTDIR)), "C:\\VELTAMO");
}

TEST_F(InstallTest, ADestinationWithoutDriveFailsTheSpaceCheck) {
  Start();
  HWND field = driver.Control(dialog, IDC_DESTDIR);
  // Sets the whole text at once; typing would only append to the proposed C:\VELTAMO and leave its
  // drive in place.
  ASSERT_TRUE(driver.Call([&] { SetWindowText(field, "\\VELTAMO"); }));
  Continue();
  EXPECT_NE(driver.FindByCaption("Install Error"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/c/VELTAMO"));
}

TEST_F(InstallTest, MissingDescriptionIsReported) {
  w16test::DriverOptions options;
  options.workDirectory = folder_ + "/work";
  options.environment.push_back({"W16_DRIVE_C", folder_ + "/c"});
  // A search along this PATH cannot turn up an APPSETUP.INF from the host.
  options.environment.push_back({"PATH", "/nonexistent"});
  ASSERT_TRUE(driver.Start(WinMain, &kInstallProgram, options));
  HWND message = driver.FindByCaption("Setup Application");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(Texts(message).find("Cannot find the APPSETUP.INF file"), std::string::npos);
  ASSERT_TRUE(driver.Keys("ENTER"));
  EXPECT_TRUE(driver.Ended());
  // Unlike leaving the dialog with Yes, which gives 1.
  EXPECT_EQ(driver.ExitCode(), 0);
}
