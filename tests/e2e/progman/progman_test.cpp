// Our Program Manager as the installer meets it: a client of the test process opens a DDE
// conversation with "PROGMAN", sends the installer's commands one execute at a time, reads the
// acknowledgements, and finds the groups in progman.ini and the group files; a Program Manager
// started again knows the groups from its files. The items it puts into the desktop's menu are
// started as the desktop starts them.
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../ui/window/png_pixels.h"
#include "../common/desktop_entry.h"
#include "../common/x_session.h"
#include "../session/session_fixture.h"

namespace fs = std::filesystem;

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

  std::string Applications() const { return temp_ + "/data/applications"; }
  std::string Icons() const { return temp_ + "/data/icons/hicolor/32x32/apps"; }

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

// A command line from another program reaches the item's program word for word, as WinExec
// gives it, through the desktop's own launcher: no word is taken for a shell's, a field code's or
// an escape's. The entries are named for their group and leave with it.
TEST_F(ProgmanTest, ItemsGoIntoTheDesktopsMenuWordForWordAndLeaveWithTheirGroup) {
  std::string validate = e2e::FindProgram("desktop-file-validate"), gio = e2e::FindProgram("gio");
  if (validate.empty() || gio.empty())
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) or gio (libglib2.0-bin) is missing";
  // A program that writes the words it was started with and its folder into a file beside it.
  fs::create_directories(root_ + "/drive_c/TOOLS");
  fs::create_directories(root_ + "/drive_c/WORK");
  std::string tool = root_ + "/drive_c/TOOLS/ARGS.EXE", told = tool + ".out";
  std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n";
  fs::permissions(tool, fs::perms::owner_all);

  pid_t progman = Start(PROGMAN);
  ASSERT_NE(WaitForWindow("Progman", "Program Manager"), nullptr);
  HWND server = Connect();
  ASSERT_NE(server, nullptr);
  const std::string hostile = "$(touch${IFS}pwned) `touch${IFS}pwned` ;touch${IFS}pwned|x&y 100% back\\slash it's <a>b ~ (c),d";
  for (const std::string& command :
       {std::string("[creategroup(Tools)]"),
        "[additem(\"C:\\TOOLS\\ARGS.EXE " + hostile + "\",\"Args & <Tools> 100%\",,0)]",
        std::string("[additem(C:\\TOOLS\\ARGS.EXE q\"uote %f $HOME,Caf\xE9,,0,,,C:\\WORK)]"),
        std::string("[additem(C:\\NOWHERE\\GONE.EXE,Gone)]"),  // nothing the desktop could start
        std::string("[creategroup(Games)]"), std::string("[additem(C:\\TOOLS\\ARGS.EXE,Game)]")})
    EXPECT_EQ(Execute(server, command), DDE_FACK) << command;

  std::vector<std::string> tools = e2e::FilesStartingWith(Applications(), "veltamo-progman-tools-");
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(e2e::FilesStartingWith(Applications(), "veltamo-progman-games-").size(), 1u);
  struct Expected {
    const char* name;
    std::vector<std::string> words;  // then the folder it started in
    std::string folder;
  } expected[] = {
      {"Args & <Tools> 100%",
       {"$(touch${IFS}pwned)", "`touch${IFS}pwned`", ";touch${IFS}pwned|x&y", "100%", "back\\slash", "it's", "<a>b",
        "~", "(c),d"},
       root_ + "/drive_c/TOOLS"},
      {"Caf\u00e9", {"q\"uote", "%f", "$HOME"}, root_ + "/drive_c/WORK"},
  };
  for (size_t i = 0; i < tools.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    std::string entry = Applications() + "/" + tools[i];
    EXPECT_EQ(tools[i].substr(tools[i].size() - 10), std::string("-").append(std::to_string(i + 1)).append(".desktop"));
    e2e::ToolResult valid = e2e::RunTool({validate, entry});
    EXPECT_EQ(valid.status, 0);
    EXPECT_EQ(valid.output + valid.errors, "");
    auto keys = e2e::ReadDesktopEntry(entry);
    EXPECT_EQ(keys["Name"], e.name);
    EXPECT_EQ(keys["Path"], e.folder);
    PngPixels icon;
    ASSERT_TRUE(ReadPng(keys["Icon"], &icon)) << keys["Icon"];
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(fs::path(keys["Icon"]).parent_path(), Icons());

    fs::remove(told);
    EXPECT_EQ(e2e::RunTool({gio, "launch", entry}).status, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(told); }, 10000)) << "the item's program did not start";
    std::ifstream in(told);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) words.push_back(line);
    std::vector<std::string> wanted = e.words;
    wanted.push_back(e.folder);
    EXPECT_EQ(words, wanted);
  }
  for (const std::string& folder : {root_ + "/drive_c/TOOLS", root_ + "/drive_c/WORK", temp_, fs::current_path().string()})
    EXPECT_FALSE(fs::exists(folder + "/pwned")) << folder;

  // Deleting the group takes its entries and icons along, and leaves the other group's.
  EXPECT_EQ(Execute(server, "[deletegroup(Tools)]"), DDE_FACK);
  EXPECT_EQ(e2e::FilesStartingWith(Applications(), "veltamo-progman-tools-"), std::vector<std::string>{});
  EXPECT_EQ(e2e::FilesStartingWith(Icons(), "veltamo-progman-tools-"), std::vector<std::string>{});
  EXPECT_EQ(e2e::FilesStartingWith(Applications(), "veltamo-progman-games-").size(), 1u);
  EXPECT_EQ(e2e::FilesStartingWith(Icons(), "veltamo-progman-games-").size(), 1u);
  // Made anew, as the installer replaces a group, it has its new items only.
  EXPECT_EQ(Execute(server, "[creategroup(Tools)][additem(C:\\TOOLS\\ARGS.EXE,Again)]"), DDE_FACK);
  tools = e2e::FilesStartingWith(Applications(), "veltamo-progman-tools-");
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(e2e::ReadDesktopEntry(Applications() + "/" + tools[0])["Name"], "Again");
  EXPECT_EQ(Execute(server, "[exitprogman(0)]"), DDE_FACK);
  EXPECT_EQ(WaitExit(progman), 0);
}

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every character a host path may hold: the layer root, a drive's folder and the item's own
// folder with "=", "%", quotes and blanks. The entry still starts the item's own program, with
// its own words, in its folder, on the same drives; no word is taken for a setting ("A=B" once
// made env run the item's first argument), a field code or a shell's.
TEST_F(ProgmanTest, TheDesktopEntryStartsTheItemsOwnProgramWhateverItsPathsHold) {
  std::string gio = e2e::FindProgram("gio");
  if (gio.empty()) GTEST_SKIP() << "gio (libglib2.0-bin) is missing";
  std::string root = temp_ + "/root =%\"q'", drive = temp_ + "/drive d=%'\" x";
  fs::create_directories(root + "/drive_c/WINDOWS");
  // Writes its words, its folder and the layer's settings it was given into a file beside it.
  const char script[] =
      "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" \"$W16_ROOT\" \"$W16_DRIVE_D\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n";
  for (const char* folder : {"/A=B", "/MY APPS 100%"}) {
    fs::create_directories(drive + folder);
    std::ofstream(drive + folder + "/ARGS.EXE") << script;
    fs::permissions(drive + folder + "/ARGS.EXE", fs::perms::owner_all);
  }
  setenv("W16_ROOT", root.c_str(), 1);
  setenv("W16_DRIVE_D", drive.c_str(), 1);
  pid_t progman = Start(PROGMAN);
  setenv("W16_ROOT", root_.c_str(), 1);
  unsetenv("W16_DRIVE_D");
  ASSERT_NE(WaitForWindow("Progman", "Program Manager"), nullptr);
  HWND server = Connect();
  ASSERT_NE(server, nullptr);
  for (const std::string& command :
       {std::string("[creategroup(Odd)]"), std::string("[additem(D:\\A=B\\ARGS.EXE touch PWNED-EQ,Equals)]"),
        std::string("[additem(\"\"\"D:\\MY APPS 100%\\ARGS.EXE\"\" %U a=b\",Blank)]")})
    EXPECT_EQ(Execute(server, command), DDE_FACK) << command;

  std::vector<std::string> entries = e2e::FilesStartingWith(Applications(), "veltamo-progman-odd-");
  ASSERT_EQ(entries.size(), 2u);
  struct Expected {
    std::string folder;
    std::vector<std::string> words;
  } expected[] = {{drive + "/A=B", {"touch", "PWNED-EQ"}}, {drive + "/MY APPS 100%", {"%U", "a=b"}}};
  for (size_t i = 0; i < entries.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.folder);
    std::string entry = Applications() + "/" + entries[i];
    auto keys = e2e::ReadDesktopEntry(entry);
    EXPECT_EQ(keys["Path"], e.folder);
    EXPECT_EQ(keys["StartupWMClass"], "ARGS.EXE");  // the name of its file, as its windows' class
    std::string told = e.folder + "/ARGS.EXE.out";
    EXPECT_EQ(e2e::RunTool({gio, "launch", entry}).status, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(told); }, 10000)) << "the item's program did not start";
    std::vector<std::string> wanted = e.words;
    wanted.insert(wanted.end(), {e.folder, root, drive});
    std::vector<std::string> words;
    std::ifstream in(told);
    for (std::string line; std::getline(in, line);) words.push_back(line);
    EXPECT_EQ(words, wanted);
    EXPECT_FALSE(fs::exists(e.folder + "/PWNED-EQ"));
  }
  EXPECT_EQ(Execute(server, "[exitprogman(0)]"), DDE_FACK);
  EXPECT_EQ(WaitExit(progman), 0);
}

// A menu folder that is full, or read-only: the group and its item are made, but nothing of a
// menu entry stays behind (no empty icon, no half-written entry), and Program Manager says so on
// stderr and in its acknowledgement's return code.
class MenuFolder : public ProgmanTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ProgmanTest::SetUp();
    data_ = temp_ + "/data";
    fs::create_directories(data_);
    bool full = GetParam();
    if (geteuid() != 0 || mount("tmpfs", data_.c_str(), "tmpfs", full ? 0 : MS_RDONLY, "size=64k") != 0)
      GTEST_SKIP() << "a tmpfs cannot be mounted here (root is needed)";
    mounted_ = true;
    if (full) {
      fs::create_directories(Applications());
      fs::create_directories(Icons());
      std::ofstream filler(data_ + "/filler", std::ios::binary);
      std::string block(4096, 'x');
      while (filler.write(block.data(), block.size())) {
      }
    }
  }
  void TearDown() override {
    if (mounted_) umount2(data_.c_str(), MNT_DETACH);
    ProgmanTest::TearDown();
  }
  std::string data_;
  bool mounted_ = false;
};

TEST_P(MenuFolder, KeepsNothingOfAnEntryAndSaysSo) {
  fs::create_directories(root_ + "/drive_c/TOOLS");
  std::ofstream(root_ + "/drive_c/TOOLS/ARGS.EXE") << "#!/bin/sh\n";
  fs::permissions(root_ + "/drive_c/TOOLS/ARGS.EXE", fs::perms::owner_all);
  std::string errors = temp_ + "/progman.err";
  pid_t progman = Start(PROGMAN, {}, errors);
  ASSERT_NE(WaitForWindow("Progman", "Program Manager"), nullptr);
  HWND server = Connect();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(Execute(server, "[creategroup(Tools)]"), DDE_FACK);
  EXPECT_EQ(Execute(server, "[additem(C:\\TOOLS\\ARGS.EXE,Args)]"), DDE_FACK | PM_NO_MENU_ENTRY);
  EXPECT_EQ(Ini("Item1", "Caption", Ini("Groups", "Group1")), "Args");  // the item itself is made
  for (const auto& entry : fs::recursive_directory_iterator(data_)) {
    std::string name = entry.path().filename();
    EXPECT_EQ(name.find("veltamo-progman-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(Execute(server, "[exitprogman(0)]"), DDE_FACK);
  EXPECT_EQ(WaitExit(progman), 0);
  EXPECT_NE(Slurp(errors).find("the desktop's menu entry of \"Args\" could not be written"), std::string::npos)
      << Slurp(errors);
}

INSTANTIATE_TEST_SUITE_P(FullOrReadOnly, MenuFolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Full" : "ReadOnly"; });

}  // namespace
