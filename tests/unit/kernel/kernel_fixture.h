// A fresh kernel on fresh folders for each test: W16_ROOT (and so C:) and D: in a new temporary
// folder, the host's current directory in C:\, every hook and table reset.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <w16/kernel.h>

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/w16-kernel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top = pattern;
    std::filesystem::create_directories(top / "d");
    setenv("W16_ROOT", top.c_str(), 1);
    setenv("W16_DRIVE_D", (top / "d").c_str(), 1);
    unsetenv("W16_DATE");
    w16test::ResetKernel();
    // The first use of C: makes it; starting in it makes C:\ the current directory.
    char host[512];
    ASSERT_TRUE(W16HostPath("C:\\", host, sizeof host));
    ASSERT_EQ(chdir(host), 0);
    w16test::ResetKernel();
  }
  void TearDown() override {
    w16test::ResetKernel();
    std::error_code ignored;
    std::filesystem::remove_all(top, ignored);
  }

  std::filesystem::path C() const { return top / "drive_c"; }
  std::filesystem::path D() const { return top / "d"; }

  static void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path top;
};
