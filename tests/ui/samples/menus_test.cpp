// MENUS: its menu, accelerators, About box, strings and icon all come from its resource script
// through w16rc. What it draws, and how the keys reach its commands: as WM_COMMAND with the
// accelerator mark, not for a grayed item, and as WM_SYSCOMMAND for the system menu's Close.
#include <gtest/gtest.h>

#include "testing/driver.h"
#include "text_calls.h"

extern const W16Program menus_program;

namespace {

const char kCaption[] = "Menus and Accelerators";

COLORREF PixelAt(w16test::Driver& driver, HWND hwnd, int x, int y) {
  COLORREF c = 0;
  driver.Call([&] {
    HDC dc = GetDC(hwnd);
    c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
  });
  return c;
}

// The line of the last command, as the program last painted it.
bool Shows(w16test::Driver& driver, const char* text) {
  return LastText(TextCalls(driver.DrawLog()), kCaption, text).has_value();
}

struct Started {
  w16test::Driver driver;
  HWND hwnd = nullptr;
};

void Start(Started& s) {
  ASSERT_TRUE(s.driver.Start(WinMain, &menus_program));
  s.hwnd = s.driver.FindByCaption(kCaption);
  ASSERT_NE(s.hwnd, nullptr);
}

TEST(MenusSample, DrawsItsStringAndItsIconFromTheScript) {
  Started s;
  ASSERT_NO_FATAL_FAILURE(Start(s));
  EXPECT_TRUE(Shows(s.driver, "Choose a colour from the menu.")) << "LoadString of the table";
  // The icon file's 32 x 32 image (not its 16 x 16 one): yellow in the middle, blue ring,
  // the window's white where its mask is set.
  EXPECT_EQ(PixelAt(s.driver, s.hwnd, 8 + 16, 8 + 16), RGB(255, 255, 0));
  EXPECT_EQ(PixelAt(s.driver, s.hwnd, 8 + 16, 8 + 5), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(s.driver, s.hwnd, 8, 8), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(s.driver, s.hwnd, 68, 52), RGB(255, 0, 0)) << "the checked colour";
  HMENU menu = nullptr;
  s.driver.Call([&] { menu = GetMenu(s.hwnd); });
  ASSERT_NE(menu, nullptr) << "the class's menu from the script";
  UINT was = 0;
  s.driver.Call([&] { was = CheckMenuItem(menu, 201, MF_CHECKED); });
  EXPECT_EQ(was, static_cast<UINT>(MF_CHECKED)) << "Red is CHECKED in the script";
}

TEST(MenusSample, ItsProgramFileCarriesTheIconForProgramManager) {
  Started s;
  ASSERT_NO_FATAL_FAILURE(Start(s));
  std::string file = std::string("Z:") + MENUS_PROGRAM;
  uintptr_t count = 0;
  HICON icon = nullptr;
  s.driver.Call([&] {
    count = HandleValue(ExtractIcon(W16GetInstance(), file.c_str(), static_cast<UINT>(-1)));
    icon = ExtractIcon(W16GetInstance(), file.c_str(), 0);
    HDC dc = GetDC(s.hwnd);
    DrawIcon(dc, 200, 100, icon);
    ReleaseDC(s.hwnd, dc);
  });
  EXPECT_EQ(count, 1u);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(PixelAt(s.driver, s.hwnd, 200 + 16, 100 + 16), RGB(255, 255, 0)) << "the script's icon";
}

TEST(MenusSample, AcceleratorsAndTheMenuGiveTheCommands) {
  Started s;
  ASSERT_NO_FATAL_FAILURE(Start(s));

  // Clear is GRAYED: its key does nothing until New enables it.
  s.driver.ClearDrawLog();
  ASSERT_TRUE(s.driver.Keys("DEL"));
  EXPECT_FALSE(Shows(s.driver, "Cleared"));

  struct Case {
    const char* keys;
    const char* shows;
    COLORREF square;
  } cases[] = {
      {"CTRL+N", "New, by accelerator", RGB(255, 0, 0)},   // "^N": the character Ctrl+N makes
      {"DEL", "Cleared", RGB(255, 0, 0)},                   // VIRTKEY, now enabled
      {"ALT+N", "New, by accelerator", RGB(255, 0, 0)},    // "n", ALT: WM_SYSCHAR
      {"ALT+F N", "New, from the menu", RGB(255, 0, 0)},   // lParam 0 from the menu
      {"CTRL+G", "Green", RGB(0, 255, 0)},                  // VIRTKEY CONTROL
      {"CTRL+B", "Blue", RGB(0, 0, 255)},                   // ... NOINVERT
      {"CTRL+R", "Red", RGB(255, 0, 0)},                    // "r" VIRTKEY is the key R
  };
  for (const Case& c : cases) {
    s.driver.ClearDrawLog();
    ASSERT_TRUE(s.driver.Keys(c.keys));
    EXPECT_TRUE(Shows(s.driver, c.shows)) << c.keys;
    EXPECT_EQ(PixelAt(s.driver, s.hwnd, 68, 52), c.square) << c.keys;
  }
  // G without Ctrl is no accelerator: the shift state must match.
  s.driver.ClearDrawLog();
  ASSERT_TRUE(s.driver.Keys("G"));
  EXPECT_FALSE(Shows(s.driver, "Green"));

  // No table by an unknown name or a handle that is none; a message that is no key is left.
  s.driver.Call([&] {
    EXPECT_EQ(LoadAccelerators(W16GetInstance(), "NoSuchTable"), nullptr);
    HACCEL accel = LoadAccelerators(W16GetInstance(), "MENUSACCEL");
    ASSERT_NE(accel, nullptr) << "names match without case";
    EXPECT_LT(HandleValue(accel), 0x10000u) << "fits a HANDLE";
    MSG key{};
    key.hwnd = s.hwnd, key.message = WM_KEYDOWN, key.wParam = VK_F1, key.lParam = 1;
    EXPECT_EQ(TranslateAccelerator(s.hwnd, HandleFromValue<HACCEL>(HandleValue(accel) + 1), &key), 0);
    MSG paint = key;
    paint.message = WM_PAINT;
    EXPECT_EQ(TranslateAccelerator(s.hwnd, accel, &paint), 0);
    EnableWindow(s.hwnd, FALSE);
    EXPECT_EQ(TranslateAccelerator(s.hwnd, accel, &key), 1) << "taken, though a disabled window gets no command";
    EnableWindow(s.hwnd, TRUE);
  });
  ASSERT_TRUE(s.driver.Idle(50));
  EXPECT_EQ(s.driver.FindByCaption("About Menus"), nullptr);
}

TEST(MenusSample, F1OpensTheAboutBoxOfTheScriptAndCtrlQClosesThroughTheSystemMenu) {
  Started s;
  ASSERT_NO_FATAL_FAILURE(Start(s));
  ASSERT_TRUE(s.driver.Keys("F1"));
  HWND about = s.driver.WaitForWindow("About Menus");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(s.driver.Text(s.driver.Control(about, 10)), "Version 1.0") << "the #ifdef branch";
  HWND ok = s.driver.Control(about, IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(s.driver.Text(ok), "OK");
  EXPECT_EQ(s.driver.Focus(), ok) << "the DEFPUSHBUTTON is the first tab stop";
  RECT r = s.driver.ClientRect(about);
  EXPECT_GT(r.right, 160) << "160 dialog units wide";
  ASSERT_TRUE(s.driver.Keys("ENTER"));
  EXPECT_FALSE(s.driver.Exists(about));

  ASSERT_TRUE(s.driver.Keys("CTRL+Q"));
  EXPECT_TRUE(s.driver.Ended()) << "SC_CLOSE through WM_SYSCOMMAND";
  EXPECT_EQ(s.driver.ExitCode(), 0);
}

}  // namespace
