// ExtractIcon on the built calendar's file and on files that are no program, or a program's
// header cut from its file or with wild section offsets: a count, an icon, 1 or NULL, and never a read
// outside the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <w16/w16.h>

namespace fs = std::filesystem;

namespace {

class ExtractIconTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/w16-extract-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    setenv("W16_ROOT", (folder + "/root").c_str(), 1);
    setenv("W16_BACKEND", "headless", 1);
    std::ifstream in(VELTAMO, std::ios::binary);
    head.resize(4096);  // the program's header; its section table lies at the end of the file
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    ASSERT_TRUE(in);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A file of ours, by its DOS name through drive Z:, the host's root.
  std::string File(const std::string& name, const std::string& bytes) {
    std::string host = folder + "/" + name;
    std::ofstream(host, std::ios::binary) << bytes;
    return "Z:" + host;
  }
  static std::string Dos(const std::string& host) { return "Z:" + host; }

  std::string folder, head;
};

uintptr_t Value(HICON icon) { return reinterpret_cast<uintptr_t>(icon); }

TEST_F(ExtractIconTest, TheCalendarsFileHoldsItsOneIcon) {
  EXPECT_EQ(Value(ExtractIcon(nullptr, Dos(VELTAMO).c_str(), UINT(-1))), 1u);
  HICON icon = ExtractIcon(nullptr, Dos(VELTAMO).c_str(), 0);
  EXPECT_GT(Value(icon), 1u);
  EXPECT_EQ(ExtractIcon(nullptr, Dos(VELTAMO).c_str(), 0), icon);  // made once
  EXPECT_EQ(ExtractIcon(nullptr, Dos(VELTAMO).c_str(), 1), nullptr);
  // It draws as an icon: the calendar's page is white in its middle.
  HWND window = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                             nullptr);
  HDC dc = GetDC(window);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(GetPixel(dc, 4, 12), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 4, 5), RGB(255, 0, 0));  // the red binding at its top
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(ExtractIconTest, FilesThatAreNoProgramOrAreDamaged) {
  std::string near = head;  // a table inside the file, but with more sections than it holds
  for (int i = 0; i < 8; ++i) near[0x28 + i] = i == 0 ? 64 : 0;
  near[0x3C] = near[0x3D] = static_cast<char>(0xFF);
  std::string far = head;
  for (int i = 0; i < 8; ++i) far[0x28 + i] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    std::string bytes;
    uintptr_t result;
  } cases[] = {
      {"text", "[Group]\r\nName=Veltamo\r\n", 1},
      {"empty", "", 1},
      {"header", head.substr(0, 20), 1},
      {"cut", head, 0},
      {"near", near, 0},
      {"far", far, 0},
  };
  for (const Case& c : cases) {
    std::string file = File(c.name, c.bytes);
    EXPECT_EQ(Value(ExtractIcon(nullptr, file.c_str(), 0)), c.result) << c.name;
  }
  EXPECT_EQ(ExtractIcon(nullptr, "C:\\NOWHERE\\NONE.EXE", 0), nullptr);
  EXPECT_EQ(ExtractIcon(nullptr, "", 0), nullptr);
}

}  // namespace
