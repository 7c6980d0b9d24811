// Version, date, the program's strings and module, built-in libraries and WinExec.
#include <chrono>
#include <string>
#include <thread>

#include "kernel_fixture.h"

namespace {

using SystemTest = KernelTest;

// The low word holds the major version in its low byte and the minor in its high byte.
// SetErrorMode returns the mode it replaces, so the second call both checks the first and restores
// 0.
TEST_F(SystemTest, ReportsWindows310) {
  DWORD version = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
  EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), 0u);
  EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_FAILCRITICALERRORS));
}

TEST_F(SystemTest, TheDateComesFromW16DateWhenSet) {
  setenv("W16_DATE", "1993-03-15", 1);
  W16DATE date;
  W16GetDate(&date);
  EXPECT_EQ(date.year, 1993);
  EXPECT_EQ(date.month, 3);
  EXPECT_EQ(date.day, 15);
  // Days count from 0 for Sunday.
  EXPECT_EQ(date.dayOfWeek, 1) << "a Monday";
  setenv("W16_DATE", "2000-02-29", 1);
  W16GetDate(&date);
  EXPECT_EQ(date.dayOfWeek, 2);
  // A day that does not exist, the wrong order and trailing text are each refused whole. All three
  // name 1993, so a year of 2024 or later proves that nothing of them was used.
  for (const char* bad : {"1993-02-29", "15.03.1993", "1993-03-15x"}) {
    setenv("W16_DATE", bad, 1);
    W16GetDate(&date);
    EXPECT_GE(date.year, 2024) << bad << ": today instead";
  }
}

TEST_F(SystemTest, LoadStringAndModuleOfTheProgram) {
  // The tables are static, so the pointer given to W16SetProgram stays valid after the test
  // returns.
  static const W16StringEntry strings[] = {{372, "Cannot find setup file."},
                                           {436, "appsetup.inf"}};
  static const W16Program program{"INSTALL", strings, 2, nullptr};
  W16SetProgram(&program);
  char buffer[64];
  EXPECT_EQ(LoadString(W16GetInstance(), 436, buffer, sizeof buffer), 12);
  EXPECT_STREQ(buffer, "appsetup.inf");
  EXPECT_EQ(LoadString(W16GetInstance(), 372, buffer, 7), 6);
  EXPECT_STREQ(buffer, "Cannot");
  // An unknown id also empties the buffer, which still held "Cannot".
  EXPECT_EQ(LoadString(W16GetInstance(), 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_NE(W16GetInstance(), nullptr);
  EXPECT_EQ(GetModuleHandle("install"), W16GetInstance());
  // Folder and extension are dropped and case is ignored before the name is compared with the
  // program's.
  EXPECT_EQ(GetModuleHandle("C:\\SETUP\\INSTALL.EXE"), W16GetInstance());
  EXPECT_EQ(GetModuleHandle("VELTAMO"), nullptr);
  int n = GetModuleFileName(W16GetInstance(), buffer, sizeof buffer);
  EXPECT_GT(n, 3);
  EXPECT_EQ(std::string(buffer, 3), "Z:\\") << "the test program, seen through Z:";
}

intptr_t CALLBACK DeviceMode() { return 42; }

TEST_F(SystemTest, BuiltinModulesLoadByFileNameWithCounts) {
  static const W16ModuleExport exports[] = {{"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)}};
  static const W16BuiltinModule driver{"DRV1.DRV", exports, 1};
  W16RegisterBuiltinModule(&driver);
  // Values below 32 are error codes, not handles.
  EXPECT_EQ(HandleValue(LoadLibrary("NONE.DRV")), 2u) << "file not found";
  HINSTANCE lib = LoadLibrary("drv1.drv");
  ASSERT_GE(HandleValue(lib), 32u);
  // The second load returns the same handle and raises the count to two, so it takes two
  // FreeLibrary calls before the exports and the module name are gone.
  EXPECT_EQ(LoadLibrary("C:\\WINDOWS\\SYSTEM\\DRV1.DRV"), lib);
  EXPECT_EQ(GetModuleHandle("DRV1"), lib);
  FARPROC proc = GetProcAddress(lib, "DeviceMode");
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(reinterpret_cast<intptr_t(CALLBACK*)()>(proc)(), 42);
  EXPECT_EQ(GetProcAddress(lib, "EXTDEVICEMODE"), nullptr);
  FreeLibrary(lib);
  EXPECT_NE(GetProcAddress(lib, "DEVICEMODE"), nullptr) << "still loaded once";
  FreeLibrary(lib);
  EXPECT_EQ(GetProcAddress(lib, "DEVICEMODE"), nullptr);
  EXPECT_EQ(GetModuleHandle("DRV1"), nullptr);
}

TEST_F(SystemTest, WinExecStartsTheHostProgramOfADosPath) {
  // The started program gets the environment but for the settings of this one run.
  setenv("W16_SCRIPT", "/nowhere/script.txt", 1);
  setenv("W16_SNAPSHOT", "/nowhere/screen.png", 1);
  setenv("W16_DATE", "1993-03-15", 1);
  // The script records its arguments, the two settings that must be gone, between brackets, and
  // the date, which is passed on.
  WriteHostFile(D() / "TOOLS" / "MARK.EXE",
                "#!/bin/sh\necho \"$1 $2 [$W16_SCRIPT$W16_SNAPSHOT] $W16_DATE\" > \"$(pwd)/started.txt\"\n");
  std::filesystem::permissions(D() / "TOOLS" / "MARK.EXE", std::filesystem::perms::owner_all);
  ASSERT_EQ(DosChangeDir("D:\\"), 0u);
  ASSERT_EQ(DosSetDrive(4), 0u);
  // The command gives no extension; MARK.EXE is found all the same. Results above 31 mean success.
  EXPECT_GT(WinExec("D:\\TOOLS\\MARK one two", 1), 31u);
  // The script may still be running when WinExec returns, so its file is awaited for up to 200 *
  // 10 ms, two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(D() / "started.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The shell creates the file before echo fills it, so existing is not yet enough.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadHostFile(D() / "started.txt"), "one two [] 1993-03-15\n") << "in the current directory";

  setenv("PATH", (D() / "TOOLS").c_str(), 1);
  EXPECT_GT(WinExec("mark", 1), 31u) << "found by the search order";
  EXPECT_EQ(WinExec("NOSUCH", 1), 2u);
  EXPECT_EQ(WinExec("D:\\NODIR\\NOSUCH.EXE", 1), 3u);
  WriteHostFile(D() / "PLAIN.EXE", "not runnable");
  std::filesystem::permissions(D() / "PLAIN.EXE", std::filesystem::perms::owner_read);
  // The file exists but may not be executed, which gives 11, the code for a bad program file, and
  // not 2.
  EXPECT_EQ(WinExec("D:\\PLAIN.EXE", 1), 11u);
}

TEST_F(SystemTest, WinExecReturnsOnceTheStartedProgramIsUp) {
  // A program of the layer says so at its first wait; this one says it by hand, then lingers.
  WriteHostFile(D() / "SLOW.EXE",
                "#!/bin/sh\necho up > \"$(pwd)/up.txt\"\nprintf x > /proc/self/fd/$W16_READY_FD\n"
                "/bin/sleep 1\necho late > \"$(pwd)/late.txt\"\n");
  std::filesystem::permissions(D() / "SLOW.EXE", std::filesystem::perms::owner_all);
  ASSERT_EQ(DosChangeDir("D:\\"), 0u);
  ASSERT_EQ(DosSetDrive(4), 0u);
  // The script writes up.txt, then a byte to the descriptor named in W16_READY_FD, then sleeps for
  // a second. Returning too early could miss up.txt; waiting for the program's end would find
  // late.txt. The sleep leaves the time for both checks.
  EXPECT_GT(WinExec("D:\\SLOW.EXE", 1), 31u);
  EXPECT_TRUE(std::filesystem::exists(D() / "up.txt")) << "what it did before it was up is done";
  EXPECT_FALSE(std::filesystem::exists(D() / "late.txt")) << "its end is not awaited";
}

}  // namespace
