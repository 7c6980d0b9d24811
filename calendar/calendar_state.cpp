// The calendar's program-wide view state (CalendarState): what month is shown, how big the window
// and its cells are, the fonts' face and sizes, and the windows the whole program reaches.
#include "veltamo.h"

SHORT shownYear;
SHORT shownMonth;
SHORT selectedDay;
SHORT todayYear;
SHORT todayMonth;
SHORT todayDay;
SHORT clientWidth;
SHORT clientHeight;
SHORT cellWidth;
SHORT cellHeight;
SHORT minWinWidth;
SHORT minWinHeight;
SHORT startMinimized;
char fontFace[20];
SHORT titlePointSize;
SHORT headerPointSize;
SHORT itemPointSize;
HINSTANCE instance;
HWND zoomWindow;
HWND prevButton;
HWND nextButton;
SHORT lastYear = ORIGINAL_LAST_YEAR;
