// The Program Manager phase against a DDE server window inside the test program: it answers
// the initiate for PROGMAN and acknowledges each execute, recording its command text.
#include "install_fixture.h"

#include <vector>

namespace {

std::vector<std::string> commands;
std::vector<bool> enabledDuring;  // whether the server window was enabled at each command
HWND server;
WORD refusedStatus = DDE_FACK;  // the answer to commands that start with refusedPrefix
std::string refusedPrefix = "\x01";

LRESULT CALLBACK ServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = HandleFromValue<HWND>(wParam);
  switch (msg) {
    case WM_DDE_INITIATE: {
      char app[32] = "", topic[32] = "";
      GlobalGetAtomName(LOWORD(lParam), app, sizeof app);
      GlobalGetAtomName(HIWORD(lParam), topic, sizeof topic);
      if (lstrcmpi(app, "PROGMAN") || lstrcmpi(topic, "PROGMAN")) return 0;
      SendMessage(client, WM_DDE_ACK, HandleValue(hwnd),
                  MAKELPARAM(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      HGLOBAL memory = HIWORD(lParam);
      commands.push_back(static_cast<LPCSTR>(GlobalLock(memory)));
      GlobalUnlock(memory);
      enabledDuring.push_back(IsWindowEnabled(hwnd));
      WORD status = commands.back().rfind(refusedPrefix, 0) == 0 ? refusedStatus : WORD(DDE_FACK);
      PostMessage(client, WM_DDE_ACK, HandleValue(hwnd), MAKELPARAM(status, memory));
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char kGroups[] =
    "[progman.groups]\r\nExtras\r\nVeltamo,1\r\nTools,\r\n"
    "[Veltamo]\r\n\"Veltamo Calendar\",A:\\VELTAMO.EXE\r\n\"Notes\",NOTES.EXE,NOTES.ICO,3x\r\n"
    "[Extras]\r\n";

}  // namespace

void StartServer() {
  WNDCLASS wc = {};
  wc.lpfnWndProc = ServerProc;
  wc.hInstance = W16GetInstance();
  wc.lpszClassName = "TestServer";
  RegisterClass(&wc);
  server = CreateWindow("TestServer", "Program Manager", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                        W16GetInstance(), nullptr);
}

TEST_F(InstallTest, GroupsAndItemsAreSentToProgramManager) {
  Start(std::string(kTwoDisks) + kGroups);
  ASSERT_TRUE(driver.Call([] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = ServerProc;
    wc.hInstance = W16GetInstance();
    wc.lpszClassName = "TestServer";
    RegisterClass(&wc);
    server = CreateWindow("TestServer", "Program Manager", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                          nullptr, nullptr, W16GetInstance(), nullptr);
  }));
  driver.ClearDrawLog();
  Continue();
  HWND done = Await("Setup Application");
  ASSERT_NE(done, nullptr);
  // The phase opened the progress dialog a second time and closed it once: it is still up.
  EXPECT_TRUE(driver.Visible(driver.FindByCaption("Veltamo Setup")));
  std::vector<std::string> expected = {
      "[deletegroup(Extras)]",  "[creategroup(Extras)]",
      "[deletegroup(Veltamo)]", "[creategroup(Veltamo)]",
      "[additem(C:\\VELTAMO\\VELTAMO.EXE,\"Veltamo Calendar\",,0)]",
      "[additem(C:\\VELTAMO\\NOTES.EXE,\"Notes\",NOTES.ICO,3)]",
      "[deletegroup(Tools)]",   "[creategroup(Tools)]",
      "[showgroup(Extras,2)]",  "[showgroup(Tools,2)]",  // no second field, or an empty one
      "[creategroup(Veltamo)]",  // the first group with a second field is made active
      "[exitprogman(1)]",
  };
  EXPECT_EQ(commands, expected);
  // The user cannot work in it while the groups are built; it is enabled again before it is
  // told to exit.
  ASSERT_EQ(enabledDuring.size(), expected.size());
  for (size_t i = 0; i + 1 < enabledDuring.size(); ++i)
    EXPECT_FALSE(enabledDuring[i]) << commands[i];
  EXPECT_TRUE(enabledDuring.back());
  EXPECT_TRUE(driver.Enabled(server));
  std::string ini = ReadFile(folder_ + "/c/WINDOWS/progman.ini");
  EXPECT_NE(ini.find("Window=102 76 922 616 1"), std::string::npos) << ini;  // 1024 x 768
  std::string log = driver.DrawLog();
  for (const char* shown : {"Building Program Manager Groups...", " 33%", " 66%", "Notes"})
    EXPECT_NE(log.find(shown), std::string::npos) << shown;
  Finish(1);
}

TEST_F(InstallTest, WithoutProgramManagerOnlyTheWindowPlacementIsWritten) {
  Start(std::string(kTwoDisks) + kGroups);
  Continue();
  Finish(1);  // nobody answers and PROGMAN cannot be started: nothing waits for an answer
  EXPECT_NE(ReadFile(folder_ + "/c/WINDOWS/progman.ini").find("Window=102 76 922 616 1"),
            std::string::npos);
}

// A refused command is not called a complete installation: the closing message names it. The
// answer to deletegroup does not count (the group need not exist), and items that Program
// Manager could not put into the desktop's menu are said beside the completion.
struct Refusal {
  const char* prefix;  // the commands answered with status
  WORD status;
  const char* message;
};
class ProgmanRefusal : public InstallTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ProgmanRefusal, IsSaidInsteadOfComplete) {
  refusedPrefix = GetParam().prefix;
  refusedStatus = GetParam().status;
  Start(std::string(kTwoDisks) + kGroups);
  ASSERT_TRUE(driver.Call(StartServer));
  Continue();
  Finish(1, GetParam().message);
  EXPECT_EQ(commands.back(), "[exitprogman(1)]");  // the phase still runs to its end
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ProgmanRefusal,
    testing::Values(
        Refusal{"[additem(C:\\VELTAMO\\NOTES", 0,
                "Program Manager refused a command:\n[additem(C:\\VELTAMO\\NOTES.EXE,\"Notes\",NOTES.ICO,3)]"},
        Refusal{"[deletegroup(", 0, "Application installation complete."},
        Refusal{"[additem(", DDE_FACK | PM_NO_MENU_ENTRY,
                "Application installation complete.\nProgram Manager could not put the items into the desktop's menu."}),
    [](const testing::TestParamInfo<Refusal>& info) {
      return std::string(info.index == 0 ? "ARefusedItem" : info.index == 1 ? "ARefusedDeleteGroup" : "NoMenuEntry");
    });
