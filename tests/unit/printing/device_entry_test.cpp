// WIN.INI's Device entry split in place into device, driver and port.
#include <gtest/gtest.h>

#include <cstring>

#include "veltamo.h"

namespace {

struct Case {
  const char* entry;
  const char* device;
  const char* driver;  // nullptr: the field stays a null pointer
  const char* port;
};

const Case kCases[] = {
    {"Printer A,DRV1,LPT1:", "Printer A", "DRV1", "LPT1:"},
    {"Printer A, DRV1, LPT1:", "Printer A", "DRV1", "LPT1:"},  // blanks after commas skipped
    {"Printer A ,DRV1,LPT1:,x", "Printer A ", "DRV1", "LPT1:,x"},  // trailing blank kept
    {"Printer A", "Printer A", nullptr, nullptr},
    {"Printer A,DRV1", "Printer A", "DRV1", nullptr},
    {"Printer A,DRV1 ,  LPT1: ", "Printer A", "DRV1 ", "LPT1: "},
    {",,", "", "", ""},
    {"Caf\xe9 Printer,PDF,FILE:", "Caf\xe9 Printer", "PDF", "FILE:"},
};

}  // namespace

TEST(DeviceEntry, SplitsAtTheFirstTwoCommas) {
  for (const Case& c : kCases) {
    char buffer[80];
    std::strcpy(buffer, c.entry);
    LPSTR device = nullptr, driver = nullptr, port = nullptr;
    EXPECT_TRUE(SplitDeviceEntry(buffer, &device, &driver, &port)) << c.entry;
    EXPECT_STREQ(device, c.device) << c.entry;
    if (c.driver) EXPECT_STREQ(driver, c.driver) << c.entry;
    else EXPECT_EQ(driver, nullptr) << c.entry;
    if (c.port) EXPECT_STREQ(port, c.port) << c.entry;
    else EXPECT_EQ(port, nullptr) << c.entry;
    // The fields lie in the buffer itself.
    if (driver) {
      EXPECT_TRUE(driver > buffer && driver < buffer + sizeof buffer) << c.entry;
    }
  }
}

TEST(DeviceEntry, AnEmptyEntryIsNoPrinter) {
  char buffer[80] = "";
  LPSTR device, driver, port;
  EXPECT_FALSE(SplitDeviceEntry(buffer, &device, &driver, &port));
  EXPECT_EQ(driver, nullptr);
  EXPECT_EQ(port, nullptr);
}
