// LISTS: the drop-down list's group fills the list box, a click on a food names it in the window,
// a food typed into the drop-down combo box is added by the Add button, and Open... adds the foods
// of a file chosen in the File Open dialog.
#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "testing/driver.h"
#include "text_calls.h"

namespace {

const W16Program kLists = {"LISTS", nullptr, 0, nullptr};
const char kCaption[] = "Lists";
enum { kGroup = 1, kFoods = 2, kNew = 3, kAdd = 4, kOpen = 5 };

TEST(ListsSample, TheGroupFillsTheListAndAClickNamesTheFood) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kLists));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  HWND group = driver.Control(hwnd, kGroup), foods = driver.Control(hwnd, kFoods);
  std::vector<TextCall> calls = TextCalls(driver.DrawLog());
  EXPECT_TRUE(LastText(calls, kCaption, "Fruit")) << "the group shown in the drop-down list";
  EXPECT_TRUE(LastText(calls, kCaption, "Apple"));
  EXPECT_EQ(driver.ListItems(foods), (std::vector<std::string>{"Apple", "Cherry", "Pear", "Plum"}));
  EXPECT_EQ(driver.Focus(), group);

  ASSERT_TRUE(driver.Keys("DOWN"));  // the next group
  EXPECT_EQ(driver.Text(group), "Nuts");
  EXPECT_EQ(driver.ListItems(foods), (std::vector<std::string>{"Almond", "Cashew", "Hazelnut", "Pecan"}));
  driver.Type("v");  // by its first letter
  EXPECT_EQ(driver.Text(group), "Vegetables");
  EXPECT_EQ(driver.ListItems(foods)[0], "Bean");

  RECT second{};
  driver.Call([&] { SendMessage(foods, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)); });
  driver.ClearDrawLog();
  ASSERT_TRUE(driver.Click(foods, second.left + 5, (second.top + second.bottom) / 2));
  EXPECT_TRUE(LastText(TextCalls(driver.DrawLog()), kCaption, "Chosen: Carrot"));
}

TEST(ListsSample, AFoodTypedInTheComboBoxIsAdded) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kLists));
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  HWND combo = driver.Control(hwnd, kNew), foods = driver.Control(hwnd, kFoods);
  RECT field = driver.ClientRect(combo);
  ASSERT_TRUE(driver.Click(combo, 10, field.bottom / 2));
  ASSERT_TRUE(driver.Type("Banana"));
  EXPECT_EQ(driver.Text(combo), "Banana");
  ASSERT_TRUE(driver.ClickControl(hwnd, kAdd));
  EXPECT_EQ(driver.ListItems(foods), (std::vector<std::string>{"Apple", "Banana", "Cherry", "Pear", "Plum"}));
  EXPECT_EQ(driver.Text(combo), "");
  // Kept in the combo's own list: its arrow drops it, and a choice there fills the field.
  ASSERT_TRUE(driver.Click(combo, field.right - 4, field.bottom / 2));
  ASSERT_TRUE(driver.Keys("DOWN RETURN"));
  EXPECT_EQ(driver.Text(combo), "Banana");
}

TEST(ListsSample, OpenAddsTheFoodsOfTheChosenFile) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kLists));
  std::ofstream(driver.WorkDirectory() + "/MORE.TXT") << "Mango\r\nOlive\r\n";
  HWND hwnd = driver.FindByCaption(kCaption);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(driver.ClickControl(hwnd, kOpen));
  HWND dialog = driver.FindByCaption("Open");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(driver.ListItems(driver.Control(dialog, 1120)), (std::vector<std::string>{"more.txt"}));
  ASSERT_TRUE(driver.Type("more.txt\n"));
  EXPECT_FALSE(driver.Exists(dialog));
  EXPECT_EQ(driver.ListItems(driver.Control(hwnd, kFoods)),
            (std::vector<std::string>{"Apple", "Cherry", "Mango", "Olive", "Pear", "Plum"}));
}

}  // namespace
