// The month the painting benchmarks draw: March 1993 with today on the 15th, in the calendar's
// fonts, sized to the window's client area, five items on every day.
#pragma once
#include "veltamo.h"

inline void SetUpMarchMonth(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  clientWidth = (SHORT)client.right;
  clientHeight = (SHORT)client.bottom;
  cellWidth = (SHORT)((clientWidth - 10) / 7);
  cellHeight = (SHORT)((clientHeight - 2) / 7);
  lstrcpy(fontFace, "Arial");
  titlePointSize = 12;
  headerPointSize = 8;
  itemPointSize = 6;
  shownYear = todayYear = 1993;
  shownMonth = todayMonth = 3;
  todayDay = 15;
  BuildMonthGrid();
  FreeDayItems();
  static const char* kItems[5] = {"Dentist at 10", "Call the bank about the loan", "Team meeting",
                                  "Birthday: Anna", "Pay rent"};
  for (SHORT day = 1; day <= 31; day++) {
    for (int i = 0; i < 5; i++) AppendDayItem(window, day, kItems[(day + i) % 5], 49 + 349 * i);
  }
}
