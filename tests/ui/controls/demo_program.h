// The demonstration program of the controls tests: a main window with a menu (a nested pop-up
// and a checked item) and the "Demo" dialog, which holds every standard control. What the
// program receives is recorded for the tests to read.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/draw_log.h"
#include "testing/driver.h"

namespace demo {

enum Id {
  kNameLabel = 100, kName = 101, kRemind = 102, kPlain = 103, kGroupBox = 104,
  kAlpha = 110, kBeta = 111, kGamma = 112, kList = 120, kDisabled = 130, kIcon = 140,
  kNested = 150,
  // Menu commands.
  kMenuMonth = 15, kMenuItems = 12, kMenuExit = 13, kMenuChecked = 14, kMenuGreyed = 17,
};

// Commands and notifications as "command ID CODE" and "menu ID", in the order they came.
extern std::vector<std::string> events;
extern int dialogResult;  // DialogBox's answer, -2 while the dialog runs
extern int nestedAnswer;  // the nested message box's answer, 0 before

int PASCAL DemoWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
extern const W16Program kDemoProgram;

// A started demo: the main window "Demo Main" is up.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Opens the Demo dialog modally from the main window; returns the dialog.
  HWND OpenDialog();
  bool Saw(const std::string& event) const;
  // The first text run of the drawing log with that text on the device (top-level caption).
  DrawOp TextOp(const std::string& device, const std::string& text);
  w16test::Driver driver;
  HWND main = nullptr;
};

}  // namespace demo
