// A calendar run under the scripted-user driver, with its own drive C: so that a test can lay out
// veltamo.ini and veltamo.cal before the program starts and read them afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "draw_log.h"
#include "testing/driver.h"
#include "veltamo.h"

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltamo-ui-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/c/WINDOWS/SYSTEM");
    std::filesystem::create_directories(folder_ + "/work");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts the calendar on the given date in the work folder (the current directory).
  void Start(const std::string& date = "1993-03-15", w16test::DriverOptions options = {}) {
    options.date = date;
    options.workDirectory = folder_ + "/work";
    options.environment.push_back({"W16_DRIVE_C", folder_ + "/c"});
    ASSERT_TRUE(driver.Start(WinMain, &kVeltamoProgram, options));
    main = driver.FindByCaption("Veltamo");
    ASSERT_NE(main, nullptr);
  }

  std::string IniPath() const { return folder_ + "/c/WINDOWS/veltamo.ini"; }
  std::string DataPath() const { return folder_ + "/work/veltamo.cal"; }
  std::string WorkPath(const std::string& name) const { return folder_ + "/work/" + name; }

  void WriteIni(const std::string& text) { WriteFile(IniPath(), text); }
  std::string ReadIni() { return ReadFile(IniPath()); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The bytes of a calendar file: a new header, then these records.
  static std::string DataFileOf(const std::vector<ItemRecord>& records) {
    DataFileHeader header;
    NewDataFileHeader(&header);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const ItemRecord& r : records) {
      BYTE raw[ITEM_RECORD_SIZE];
      EncodeItemRecord(&r, raw);
      bytes.append(reinterpret_cast<const char*>(raw), sizeof raw);
    }
    return bytes;
  }
  // A calendar file of single items of March 1993, as (day, text).
  static std::string MarchItems(const std::vector<std::pair<int, std::string>>& items) {
    std::vector<ItemRecord> records;
    for (const auto& [day, text] : items) {
      ItemRecord r;
      MakeSingleRecord(&r, (SHORT)day, 3, 1993, text.c_str(), 0);
      records.push_back(r);
    }
    return DataFileOf(records);
  }

  // Sends a menu command as the menu would (WM_COMMAND with the item's id).
  bool Command(int id) {
    return driver.Call([&] { SendMessage(main, WM_COMMAND, id, 0); });
  }
  // Repaints the whole client area and returns the drawing log of that paint alone.
  std::vector<DrawOp> Repaint() {
    driver.ClearDrawLog();
    driver.Call([&] {
      InvalidateRect(main, NULL, TRUE);
      UpdateWindow(main);
    });
    return OpsOf(ParseDrawLog(driver.DrawLog()), "Veltamo", "");
  }
  // The client point at the centre of day cell (row, column).
  POINT CellCentre(int row, int column) const {
    return POINT{5 + column * cellWidth + cellWidth / 2, (row + 1) * cellHeight + cellHeight / 2};
  }

  w16test::Driver driver;
  HWND main = nullptr;
  std::string folder_;
};
