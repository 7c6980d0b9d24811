// Our Program Manager as the installer meets it: a client of the test process opens a DDE
// conversation with "PROGMAN", sends the installer's commands one execute at a time, reads the
// acknowledgements, and finds the groups in progman.ini and the group files; a Program Manager
// started again knows the groups from its files.
#include <cstring>
#include <fstream>
#include <sstream>

#include "../session/session_fixture.h"

namespace {

class ProgmanTest : public SessionTest {
 protected:
  HWND Connect() {
    ATOM app = GlobalAddAtom("PROGMAN"), topic = GlobalAddAtom("PROGMAN");
    received.clear();
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(window_), MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    for (const Received& r : received) {
      if (r.msg != WM_DDE_ACK) continue;
      EXPECT_EQ(r.lowAtom, "PROGMAN");
      EXPECT_EQ(r.highAtom, "PROGMAN");
      GlobalDeleteAtom(LOWORD(r.lParam));
      GlobalDeleteAtom(HIWORD(r.lParam));
      return reinterpret_cast<HWND>(r.wParam);
    }
    return nullptr;
  }

  // The acknowledgement's status word, or -1 when none came.
  int Execute(HWND server, const std::string& command) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(command.size() + 1));
    std::memcpy(GlobalLock(block), command.c_str(), command.size() + 1);
    GlobalUnlock(block);
    received.clear();
    if (!PostMessage(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(window_), MAKELONG(0, block))) return -1;
    int status = -1;
    PumpUntil([&] {
      for (const Received& r : received)
        if (r.msg == WM_DDE_ACK) {
          EXPECT_EQ(HIWORD(r.lParam), block) << command;
          status = LOWORD(r.lParam);
        }
      return status >= 0;
    });
    GlobalFree(block);
    return status;
  }

  std::string Ini(const char* section, const char* key, const std::string& file = "progman.ini") {
    char text[256];
    GetPrivateProfileString(section, key, "", text, sizeof text, file.c_str());
    return text;
  }

  std::string HostFile(const std::string& name) {
    std::ifstream in(root_ + "/drive_c/WINDOWS/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(ProgmanTest, TheInstallersCommandsBuildAGroupThatOutlivesTheProgram) {
  WritePrivateProfileString("Settings", "Window", "64 48 576 384 1", "progman.ini");
  pid_t progman = Start(PROGMAN);
  ASSERT_NE(WaitForWindow("Progman", "Program Manager"), nullptr);
  HWND server = Connect();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server, FindWindow("Progman", "Program Manager"));

  struct Step {
    const char* command;
    int status;
  } steps[] = {
      {"[deletegroup(Veltamo)]", 0},  // no such group yet
      {"[creategroup(Veltamo)]", DDE_FACK},
      {"[additem(C:\\VELTAMO\\VELTAMO.EXE,\"Veltamo Calendar\",,0)]", DDE_FACK},
      {"[additem(C:\\VELTAMO\\INSTALL.EXE,\"Set, up\",C:\\VELTAMO\\I.ICO,2)]", DDE_FACK},
      {"[showgroup(Veltamo,2)]", DDE_FACK},
      {"[showgroup(Nowhere,2)]", 0},
      {"[frobnicate(1)]", 0},
      {"[additem(", 0},
  };
  for (const Step& s : steps) EXPECT_EQ(Execute(server, s.command), s.status) << s.command;

  received.clear();
  EXPECT_EQ(Execute(server, "[exitprogman(1)]"), DDE_FACK);
  EXPECT_TRUE(PumpUntil([] {
    for (const Received& r : received)
      if (r.msg == WM_DDE_TERMINATE) return true;
    return false;
  }));
  EXPECT_EQ(WaitExit(progman), 0);

  std::string file = Ini("Groups", "Group1");
  EXPECT_EQ(file, "C:\\WINDOWS\\VELTAMO.GRP");
  EXPECT_EQ(Ini("Groups", "Group2"), "");
  EXPECT_EQ(Ini("Group", "Name", file), "Veltamo");
  EXPECT_EQ(Ini("Group", "ShowCommand", file), "2");
  EXPECT_EQ(Ini("Group", "Items", file), "2");
  EXPECT_EQ(Ini("Item1", "CommandLine", file), "C:\\VELTAMO\\VELTAMO.EXE");
  EXPECT_EQ(Ini("Item1", "Caption", file), "Veltamo Calendar");
  EXPECT_EQ(Ini("Item1", "IconPath", file), "");
  EXPECT_EQ(Ini("Item2", "Caption", file), "Set, up");
  EXPECT_EQ(Ini("Item2", "IconPath", file), "C:\\VELTAMO\\I.ICO");
  EXPECT_EQ(Ini("Item2", "IconIndex", file), "2");
  EXPECT_FALSE(Ini("Settings", "Window").empty());

  // Started again, it knows the group from its file: deleting it now succeeds.
  progman = Start(PROGMAN);
  ASSERT_NE(WaitForWindow("Progman", "Program Manager"), nullptr);
  server = Connect();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(Execute(server, "[DeleteGroup(veltamo)]"), DDE_FACK);
  EXPECT_EQ(Ini("Groups", "Group1"), "");
  EXPECT_EQ(HostFile("VELTAMO.GRP"), "");
  EXPECT_EQ(Execute(server, "[ExitProgman(0)]"), DDE_FACK);
  EXPECT_EQ(WaitExit(progman), 0);
}

TEST_F(ProgmanTest, ASecondProgramManagerBringsTheFirstForwardAndEnds) {
  Start(PROGMAN);
  HWND first = WaitForWindow("Progman", "Program Manager");
  ASSERT_NE(first, nullptr);
  ShowWindow(first, SW_MINIMIZE);
  EXPECT_EQ(WaitExit(Start(PROGMAN)), 0);
  EXPECT_FALSE(IsIconic(first));
}
