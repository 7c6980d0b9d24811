// File Open and Save As on a fixture folder: the files of the chosen type, a directory entered,
// OK giving the DOS path, Cancel and the errors, the existence checks and the overwrite prompt.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <w16/commdlg.h>

#include "testing/driver.h"

namespace {

enum { kFileName = 1152, kFiles = 1120, kPath = 1088, kFolders = 1121, kTypes = 1136 };
// Pairs of label and pattern, each string ended by a null. The last written \0 and the literal's
// own terminator together make the double null that ends the list.
const char kFilter[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL OwnerWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Owner";
  RegisterClass(&wc);
  HWND hwnd = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}

const W16Program kOwner = {"OWNER", nullptr, 0, nullptr};

// The structure and its buffers are members because the dialog works on them after Open has
// returned, until OK or Cancel ends the call. A test can therefore still change ofn while the
// dialog is up.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.Start(OwnerWinMain, &kOwner));
    owner = driver.FindByCaption("Owner");
    std::string work = driver.WorkDirectory();
    // Only the names matter, not the contents: DATA.DAT fits just the second filter, and SUB gives
    // the tests a folder to enter.
    for (const char* name : {"NOTES.TXT", "PLAN.TXT", "DATA.DAT", "SUB/INNER.TXT"}) {
      std::filesystem::create_directories(std::filesystem::path(work + "/" + name).parent_path());
      std::ofstream(work + "/" + name) << "x";
    }
    // The current directory as a DOS path, from which the tests build the paths they expect.
    driver.Call([this] { DosGetCurrentDir(0, start, sizeof start); });
  }
  // Opens the dialog; its answer and CommDlgExtendedError's land in answer and error.
  HWND Open(bool save, DWORD flags, const char* caption) {
    ofn = OPENFILENAME{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.Flags = flags;
    ofn.lpstrDefExt = "txt";
    // The flag is captured by value because the lambda is still inside the dialog when Open
    // returns, and a reference to the parameter would dangle. The answer and the error are set
    // only once the dialog has closed.
    driver.Call([this, save] {
      answer = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
      error = CommDlgExtendedError();
    });
    return driver.FindByCaption(caption);
  }
  std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // have, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  w16test::Driver driver;
  HWND owner = nullptr;
  char start[260] = "";
  OPENFILENAME ofn{};
  char file[260] = "", title[20] = "";
  // Neither -1 here nor 99 below is a value the tests expect, so a call that has not returned
  // cannot pass for a result.
  BOOL answer = -1;
  DWORD error = 99;
};

TEST_F(FileDialogTest, ListsTheTypeEntersADirectoryAndOkGivesTheDosPath) {
  HWND dialog = Open(false, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Open");
  ASSERT_TRUE(dialog);
  HWND files = driver.Control(dialog, kFiles), folders = driver.Control(dialog, kFolders);
  EXPECT_EQ(driver.ListItems(files), (std::vector<std::string>{"notes.txt", "plan.txt"}));
  EXPECT_EQ(driver.Text(driver.Control(dialog, kPath)), Lower(start));
  EXPECT_EQ(driver.Text(driver.Control(dialog, kFileName)), "*.txt");
  EXPECT_FALSE(driver.Visible(driver.Control(dialog, 1040)));  // OFN_HIDEREADONLY
  EXPECT_FALSE(driver.Visible(driver.Control(dialog, 1038)));  // Help without OFN_SHOWHELP
  // "All Files" from the type's drop-down list.
  HWND types = driver.Control(dialog, kTypes);
  driver.Call([types] { SetFocus(types); });
  driver.Keys("DOWN");
  EXPECT_EQ(driver.Text(types), "All Files (*.*)");
  // Enter and Esc close a dropped list, not the dialog.
  for (const char* key : {"RETURN", "ESCAPE"}) {
    driver.Keys("F4");
    LRESULT dropped = 0;
    driver.Call([&] { dropped = SendMessage(types, CB_GETDROPPEDSTATE, 0, 0); });
    EXPECT_TRUE(dropped);
    driver.Keys(key);
    driver.Call([&] { dropped = SendMessage(types, CB_GETDROPPEDSTATE, 0, 0); });
    EXPECT_FALSE(dropped) << key;
    EXPECT_TRUE(driver.Exists(dialog)) << key;
  }
  EXPECT_EQ(driver.ListItems(files), (std::vector<std::string>{"data.dat", "notes.txt", "plan.txt"}));
  // Into SUB by a double click on its folder.
  std::vector<std::string> dirs = driver.ListItems(folders);
  auto sub = std::find(dirs.begin(), dirs.end(), "[sub]");
  ASSERT_NE(sub, dirs.end());
  RECT line{};
  driver.Call([&] { SendMessage(folders, LB_GETITEMRECT, sub - dirs.begin(), reinterpret_cast<LPARAM>(&line)); });
  driver.DoubleClick(folders, line.left + 5, (line.top + line.bottom) / 2);
  EXPECT_EQ(driver.Text(driver.Control(dialog, kPath)), Lower(start) + "\\sub");
  EXPECT_EQ(driver.ListItems(files), (std::vector<std::string>{"inner.txt"}));
  EXPECT_EQ(driver.ListItems(folders), (std::vector<std::string>{"[..]"}));
  // SUB holds a single file, so a point near the top left corner hits its line.
  driver.Click(files, 5, 5);
  EXPECT_EQ(driver.Text(driver.Control(dialog, kFileName)), "inner.txt");
  driver.ClickControl(dialog, IDOK);
  EXPECT_FALSE(driver.Exists(dialog));
  EXPECT_EQ(answer, TRUE);
  std::string expected = Lower(start) + "\\sub\\inner.txt";
  EXPECT_EQ(std::string(file), expected);
  // The name has 9 characters and its extension 3, so both offsets are counted back from the end.
  // If start were "c:\work", the path would have 21 characters, the name would begin at 12 and the
  // extension, after its dot, at 18.
  EXPECT_EQ(ofn.nFileOffset, expected.size() - 9);
  EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
  EXPECT_STREQ(title, "inner.txt");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(error, 0u);
}

TEST_F(FileDialogTest, CancelAndTheErrors) {
  HWND dialog = Open(false, 0, "Open");
  ASSERT_TRUE(dialog);
  driver.ClickControl(dialog, IDCANCEL);
  EXPECT_EQ(answer, FALSE);
  // Zero tells a cancel from a failure, as the answer is FALSE for both.
  EXPECT_EQ(error, 0u);
  // A wrong structure size, and a buffer too small for the path (its size in the first bytes).
  driver.Call([] {
    OPENFILENAME bad{};
    bad.lStructSize = 4;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  });
  dialog = Open(false, 0, "Open");
  ASSERT_TRUE(dialog);
  // Changed with the dialog already open: the size that counts is the one ofn holds when OK is
  // pressed.
  ofn.nMaxFile = 5;
  driver.Call([dialog] { SetDlgItemText(dialog, kFileName, "notes.txt"); });
  driver.ClickControl(dialog, IDOK);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(error, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed = 0;
  std::memcpy(&needed, file, sizeof needed);
  // The size is for the whole path: a backslash, the nine characters of "notes.txt" and the
  // terminator add 11 to the folder's length.
  EXPECT_EQ(needed, std::strlen(start) + 11);
}

TEST_F(FileDialogTest, FileMustExistAndTheOverwritePrompt) {
  HWND dialog = Open(false, OFN_FILEMUSTEXIST, "Open");
  ASSERT_TRUE(dialog);
  driver.Call([dialog] { SetDlgItemText(dialog, kFileName, "missing"); });
  driver.ClickControl(dialog, IDOK);
  // The message box has the same caption as the dialog, so the search alone does not tell which
  // was found; the comparison with dialog does.
  HWND box = driver.FindByCaption("Open");
  ASSERT_TRUE(box);
  EXPECT_NE(box, dialog);  // the message box, over the dialog
  driver.Keys("RETURN");
  EXPECT_TRUE(driver.Exists(dialog));
  // Ends the first call before the second Open, which uses the same ofn, file and answer again.
  driver.ClickControl(dialog, IDCANCEL);

  dialog = Open(true, OFN_OVERWRITEPROMPT, "Save As");
  ASSERT_TRUE(dialog);
  // SetUp made PLAN.TXT, so the completed name meets an existing file and brings up the prompt; Y
  // accepts it and lets the call return.
  driver.Call([dialog] { SetDlgItemText(dialog, kFileName, "plan"); });  // the default extension added
  driver.ClickControl(dialog, IDOK);
  HWND prompt = driver.FindByCaption("Save As");
  ASSERT_NE(prompt, dialog);
  driver.Keys("Y");
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(std::string(file), Lower(start) + "\\plan.txt");
}

}  // namespace
