// A fresh layer in a temporary folder (drive C: with its WIN.INI) and the built-in printer
// drivers registered, for tests that make printer DCs without running a program. The desktop
// around it is the folder's too: home, runtime folder (the CUPS spool) and Letter paper.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <w16/w16.h>

#include "drivers/printer_drivers.h"

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "w16-print-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/c/WINDOWS");
    std::filesystem::create_directories(folder_ + "/out");
    std::filesystem::create_directories(folder_ + "/home");
    std::filesystem::create_directories(folder_ + "/run");
    setenv("HOME", (folder_ + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/run").c_str(), 1);
    setenv("PAPERSIZE", "letter", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "PAPERCONF"}) unsetenv(name);
    setenv("W16_ROOT", folder_.c_str(), 1);
    setenv("W16_DRIVE_C", (folder_ + "/c").c_str(), 1);
    w16test::ResetKernel();
    w16::drivers::SetUpPrinters();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Out() const { return folder_ + "/out"; }
  std::string Spool() const { return folder_ + "/run"; }
  // The reason the printer keeps for its last failed escape.
  static std::string Failure(HDC dc) {
    char text[512] = "";
    Escape(dc, W16_GETPRINTERROR, sizeof text, nullptr, text);
    return text;
  }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  // Page objects of a PDF as cairo writes them ("/Type /Page", not "/Type /Pages").
  static int PdfPages(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
  }
  // A document of the given pages, each with a line of text on it.
  static int PrintPages(HDC dc, const char* name, int pages) {
    if (Escape(dc, STARTDOC, 4, name, nullptr) < 0) return SP_ERROR;
    for (int i = 0; i < pages; ++i) {
      TextOut(dc, 10, 10, "page", 4);
      if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) < 0) return SP_ERROR;
    }
    return Escape(dc, ENDDOC, 0, nullptr, nullptr);
  }

  std::string folder_;
};
