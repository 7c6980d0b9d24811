// The calendar program's header: its global state, the data file's records, the resource and
// command ids, and the functions of every file of the program, listed under one heading per file.
#pragma once
#include <w16/w16.h>

// ---- Command and control ids ----------------------------------------------------------------
// Menu commands of veltamoMenu.
#define IDM_ABOUT 10
#define IDM_HELP 11
#define IDM_PRINTITEMS 12
#define IDM_EXIT 13
#define IDM_STARTUPMIN 14
#define IDM_PRINTMONTH 15
#define IDM_PRINTSETUP 16
#define IDM_MONTH_FIRST 300  // January; December is IDM_MONTH_FIRST + 11
#define IDM_MONTH_LAST 311
#define IDM_YEAR_FIRST 1990  // one command per year, its id the year
#define IDM_YEAR_LAST 2009

// The navigation buttons of the main window.
#define IDC_PREVMONTH 113
#define IDC_NEXTMONTH 114

// Controls of the "Items" dialog.
#define IDC_ITEMSLABEL 101
#define IDC_NEWITEMLABEL 103
#define IDC_DATELINE 105
#define IDC_ITEMTEXT 106
#define IDC_ITEMLIST 107
#define IDC_EDIT 108
#define IDC_DELETE 109
#define IDC_ADD 110
#define IDC_REPEATING 111
#define IDC_LISTLABEL 118
#define IDC_WEEK_FIRST 200  // 1st .. 4th, then "Last" (the fifth occurrence) at 204
#define IDC_MONTH_FIRST 207  // January .. December at 207 .. 218
#define IDC_DAYOFMONTH 225
#define IDC_WEEKDAY_FIRST 240  // Sunday .. Saturday at 240 .. 246

// ---- calendar_state.cpp: CalendarState, the program-wide view state -------------------------
// 16-bit signed values, as the program's arithmetic is.
extern SHORT shownYear;
extern SHORT shownMonth;  // 1 = January
extern SHORT selectedDay;  // 0 = none
extern SHORT todayYear;
extern SHORT todayMonth;
extern SHORT todayDay;
extern SHORT clientWidth;
extern SHORT clientHeight;
extern SHORT cellWidth;
extern SHORT cellHeight;
extern SHORT minWinWidth;
extern SHORT minWinHeight;
extern SHORT startMinimized;
extern char fontFace[20];  // "Arial" or "Helvetica"
extern SHORT titlePointSize;
extern SHORT headerPointSize;
extern SHORT itemPointSize;
extern HINSTANCE instance;
extern HWND zoomWindow;
extern HWND prevButton;
extern HWND nextButton;

// ---- calendar_math.cpp: weekdays, leap years, the month grid and the name tables ------------
// Day numbers of the shown month: row 0 is the week of the 1st, column 0 Sunday, 0 = no day.
extern SHORT MonthGrid[6][7];
extern const SHORT DaysInMonth[12];  // February 28; MonthLength adds the leap day
extern const char DayNames[7][12];  // Sunday first, NUL-padded fixed slots
extern const char ShortDayNames[7][4];
extern const char DayInitials[7][2];
extern const char MonthNames[12][11];  // January first

SHORT DayOfWeek(SHORT month, SHORT day, SHORT year);  // 0 = Sunday .. 6 = Saturday
SHORT IsLeapYear(SHORT year);  // 1 or 0
SHORT MonthLength(SHORT month, SHORT year);  // 28..31; 0 for a month outside 1..12
void BuildMonthGrid();  // from shownMonth and shownYear
// How many days of the column up to selectedDay: the occurrence of selectedDay's weekday.
SHORT WeekdayOrdinal(SHORT column);
