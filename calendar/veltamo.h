// The calendar program's header: its global state, the data file's records, the resource and
// command ids, and the functions of every file of the program, listed under one heading per file.
#pragma once
#include <w16/w16.h>

#include <bit>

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
#define IDM_YEAR_FIRST FIRST_CALENDAR_YEAR  // one command per year, its id the year, up to lastYear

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
extern SHORT lastYear;  // the last year shown, CalendarLastYear of today's year (start-up)

// ---- calendar_years.cpp: the years the calendar shows, for the calendar and veltamo-ical ------
// From 1990 to the later of 2009 (the original's horizon, fifteen years past its day) and today's
// year + 15, so that the horizon moves with the clock; veltamo.ini's [Options] LastYear pins it.
#define FIRST_CALENDAR_YEAR 1990
#define ORIGINAL_LAST_YEAR 2009
#define HORIZON_YEARS 15
#define LATEST_CALENDAR_YEAR 2199  // the furthest the horizon goes: later hidden days are kept to it
#define YEARS_PER_COLUMN 20  // of the Go To Year menu
#define LATER_FIRST_YEAR (ORIGINAL_LAST_YEAR + 1)  // the first year without a hiddenDays byte
#define LATER_YEARS (LATEST_CALENDAR_YEAR - ORIGINAL_LAST_YEAR)
SHORT CalendarLastYear(SHORT todayYear);
// Appends the years after 2009 up to lastYear to the Go To Year menu (which holds 1990 to 2009),
// a new column every twenty years.
void AddLaterYears(HMENU yearMenu);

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

// ---- item_store_format.cpp: veltamo.cal, its header and its records, byte by byte -----------
// The file: a 49-byte header, then 349-byte records back to back, little-endian. A record is
// addressed by its byte offset, 49 + 349 x i.
#define DATA_FILE_NAME DataFileName  // "veltamo.cal" unless another program names its file (item_store_hooks.cpp)
#define DATA_HEADER_SIZE 49
#define ITEM_RECORD_SIZE 349
#define ITEM_TEXT_SIZE 81  // 80 characters and the terminator
#define HIDDEN_FIRST_YEAR 1990  // hiddenDays has one byte per month of 1990 .. 2009
#define HIDDEN_YEARS 20
#define ALL_OCCURRENCES 31  // a hiddenDays byte that hides nothing
#define DATA_FILE_LIMIT 0x7FFFFFFFL  // offsets are 32-bit: no byte is ever written at or past this

struct DataFileHeader {
  char signature[8];  // "veltamo"
  char marker[7];  // "single", written and never tested
  BYTE reserved[34];
};
static_assert(sizeof(DataFileHeader) == DATA_HEADER_SIZE);

// One item as the program handles it; EncodeItemRecord/DecodeItemRecord give its file bytes.
struct ItemRecord {
  BYTE repeating;  // 0 single, 1 repeating
  BYTE weekdays[7];  // Sunday first
  BYTE weeks[5];  // 1st .. 4th and the fifth occurrence ("Last")
  BYTE months[12];  // January first
  signed char dayOfMonth;  // single: the day; repeating: 1..31 the day rule, 0 the weekday rule
  WORD year;  // single items only
  char text[ITEM_TEXT_SIZE];  // always zero-terminated once decoded
  BYTE hiddenDays[HIDDEN_YEARS * 12];  // occurrence masks of repeating items per month and year
  // Not in the record's bytes: the occurrences hidden in the years after 2009, which the
  // companion file keeps (hidden_days.cpp). The bits of hiddenDays, but set for a hidden one, so
  // that a record zeroed or decoded (which clears them) hides nothing there.
  BYTE laterHidden[LATER_YEARS * 12];
};

void NewDataFileHeader(DataFileHeader* header);
// What the first bytes of a file (count of them, at most a header's) make of it.
#define DATA_FILE_VALID 0  // a whole header, its signature "veltamo"
#define DATA_FILE_UNFINISHED 1  // less than a whole header that agrees with it: a new file cut short, no items
#define DATA_FILE_FOREIGN 2  // not a Veltamo data file: it is never written
int DataFileKind(const BYTE* bytes, UINT count);
// The kind of an open file, from its first bytes; DATA_FILE_FOREIGN when they cannot be read.
int ReadDataFileKind(HFILE file);
// Writes a new header at the start of an open file and cuts the file behind it.
BOOL WriteDataFileHeader(HFILE file);
// The path of name in the folder of path, in out (OFS_MAXPATHNAME bytes).
void PathBeside(LPCSTR path, LPCSTR name, char* out);
// Whether a record's raw bytes may place it in that month: its month flag is set and, for a
// single item, its year is that year. The placers reject every other record.
BOOL RecordMayShow(const BYTE bytes[ITEM_RECORD_SIZE], SHORT month, SHORT year);
void EncodeItemRecord(const ItemRecord* record, BYTE bytes[ITEM_RECORD_SIZE]);
void DecodeItemRecord(const BYTE bytes[ITEM_RECORD_SIZE], ItemRecord* record);  // text cut to 80
// A single item of one date, as the dialog (hidden 0) and the conversion (hidden 31) build it.
void MakeSingleRecord(ItemRecord* record, SHORT day, SHORT month, SHORT year, LPCSTR text, BYTE hidden);
int HiddenDaysIndex(SHORT year, SHORT month);  // -1 for a year without a byte
BYTE OccurrenceBit(SHORT occurrence);  // 1st 1, 2nd 2, 3rd 8, 4th 4, 5th 16; 0 outside 1..5
BOOL ReadRecordAt(HFILE file, LONG offset, ItemRecord* record);  // FALSE unless 349 bytes came
// Writes the record at offset, or at the end for -1; FALSE when the write failed or came out
// short. *writtenAt (may be null) receives the record's offset.
BOOL WriteRecordAt(HFILE file, LONG offset, const ItemRecord* record, LONG* writtenAt);
// Writes record over the one at offset; when that write fails, previous (may be null) is put back,
// so that a failed replacement leaves the old record whole rather than half of each.
BOOL RewriteRecordAt(HFILE file, LONG offset, const ItemRecord* record, const ItemRecord* previous);

// ---- hidden_days.cpp: the occurrences hidden after 2009, in a file beside veltamo.cal -------
// The file is read and written whole, one line per item, keyed by the item's record without its
// masks; a damaged or unreadable one is told once (at a read) and loses only its own days.
int LaterHiddenIndex(SHORT year, SHORT month);  // in laterHidden; -1 outside 2010..2199
// The companion of the data file at dataPath (as OpenFile found it), OFS_MAXPATHNAME bytes.
BOOL CompanionPath(LPCSTR dataPath, char* out);
// Reads the companion of the data file at dataPath (as OpenFile found it) for FillLaterHidden.
void ReadLaterHidden(HWND owner, LPCSTR dataPath);
void FillLaterHidden(ItemRecord* record);  // its laterHidden, from the last ReadLaterHidden
// Adds the later hidden days of count records to the companion, under the data file's lock; the
// days of items no longer in the data file go. FALSE when the file stayed as it was.
BOOL SaveLaterHidden(LPCSTR dataPath, const ItemRecord* records, int count);
// After records were removed or one replaced (null without): the days of items no longer in the
// data file go, and those of the replaced record, whose masks its replacement sets anew.
BOOL PruneLaterHidden(LPCSTR dataPath, const ItemRecord* replaced);

// ---- item_store_hooks.cpp: what a program other than the calendar sets in the store ---------
// The data file the store opens: the bare "veltamo.cal" of the calendar, or another program's.
extern LPCSTR DataFileName;
// Where the store's failure messages go: null for the beep and a message box owned by owner, as
// the calendar tells its user; a program without windows prints them instead.
typedef void (*STOREMESSAGESINK)(LPCSTR text, LPCSTR caption);
extern STOREMESSAGESINK StoreMessageSink;
void StoreFailure(HWND owner, LPCSTR text, LPCSTR caption, UINT icon);

// ---- item_store_lock.cpp: the one lock of veltamo.cal ------------------------------------------
// Several programs change veltamo.cal: each running calendar and veltamo-ical's imports. Every
// change of the file, and of any file beside it that belongs to it, holds this lock from reading
// what it changes to its last write; our programs take it on the file's real path (links
// followed) and the host drops it when its holder ends. It nests: a take by the holder costs
// nothing and the outermost release frees it. A short wait goes unsaid; after a long one the
// calendar asks (Retry, Cancel) under caption, and a program without windows says that it waits
// and waits on. FALSE when the user gave up, or when create was to make the missing file (empty,
// for its owner only) and could not (after the message). A file that is missing or cannot be
// opened is locked by nobody, and the change meets the failure itself. Never hold it while the
// user is asked.
BOOL LockDataFile(HWND owner, BOOL create, LPCSTR caption);
void UnlockDataFile();
// A take for the time of a block.
struct DataFileLock {
  DataFileLock(HWND owner, BOOL create, LPCSTR caption) : held(LockDataFile(owner, create, caption)) {}
  ~DataFileLock() {
    if (held) UnlockDataFile();
  }
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;
  BOOL held;
};
// Puts a new veltamo.cal written aside (DosCreateAside beside it) in the place of the locked one,
// with its mode and owner, still locked; the handle is closed. FALSE when it stayed as it was.
BOOL ReplaceLockedDataFile(HFILE aside);

// ---- item_store_watch.cpp: what other programs write, seen by the open calendar --------------
// A watch on veltamo.cal's folder, read by a timer of the main window: when another program
// changed the file, the month is read again and repainted (and an open Items dialog's list, where
// that keeps the line the user chose). The calendar's own changes, made under the lock, are not
// taken for others'.
#define WATCH_TIMER 1  // the main window's timer id
#define WATCH_PERIOD_MS 250
void WatchDataFile(HWND window);
void EndDataFileWatch(HWND window);
void DataFileWatchTick(HWND window);  // the timer's WM_TIMER
void NoteChangesElsewhere();  // at a take of the lock: what came before it is others'
void ForgetOwnChanges();  // at the release: what came while it was held is the calendar's own

// ---- item_store_load.cpp: the shown month's items, read from veltamo.cal -------------------
// Reads the whole file and sorts the items of the shown month into DayItemTable. 1 when the file
// was read; 0 without a file (silently) or with a wrong signature (after a message).
BOOL LoadMonthItems(HWND window);
// The same without the offer of an older month file: after a change elsewhere, and after one's own.
BOOL ReloadMonthItems(HWND window);
// The same from veltamo.cal already open, read from its start: FALSE, the user told, for a file
// that is no Veltamo data file or too large to read. The grid and the lists are the caller's to
// prepare.
BOOL LoadMonthItemsFrom(HWND window, HFILE file);
void PlaceSingleItem(HWND window, const ItemRecord* record, LONG offset);
void PlaceRepeatingItem(HWND window, const ItemRecord* record, LONG offset);
// Whether occurrence 1..5 of a repeating item is shown in the shown month; years without a
// hiddenDays byte show every occurrence.
BOOL OccurrenceShown(const ItemRecord* record, SHORT occurrence);
// Adds an entry to the list of day 1..31; 0 after the memory message, the list unchanged.
BOOL AppendDayItem(HWND window, SHORT day, LPCSTR text, LONG offset);

// ---- item_store_table.cpp: DayItemTable, the day lists of the shown month ------------------
// One entry of a day's list, 85 bytes, packed in a movable global block at entry x 85.
#pragma pack(push, 1)
struct DayItem {
  char text[ITEM_TEXT_SIZE];
  int32_t recordOffset;  // little-endian: the layer runs on little-endian hosts only
};
#pragma pack(pop)
static_assert(sizeof(DayItem) == 85);
static_assert(std::endian::native == std::endian::little);

struct DAYITEMTABLE {
  HGLOBAL dayLists[31];  // element d - 1 for day d; 0 = no block
  SHORT dayCounts[31];  // entries in each block; readers take the count from here
};
extern DAYITEMTABLE DayItemTable;

// While the Items dialog is open, line i of its list box and entry i of the selected day's list
// stand for the same record: the save and delete operations below change the file, the selected
// day's list and the list box together. An added item's entry carries its new record's offset;
// removing a record drops its entries on every day and moves every later offset down by 349.
// So Edit, Delete and a replacing Add always reach the record of the line the user chose, and an
// index past the list reaches nothing.
void FreeDayItems();  // every block freed, every count 0 (each load, and the main window's close)
BOOL GetDayItem(SHORT day, SHORT index, DayItem* item);  // a copy; FALSE past the list
void SetDayItemText(SHORT day, SHORT index, LPCSTR text);
void RemoveDayItemOf(SHORT day, LONG offset);  // the day's entry of that record, if any
void ForgetRecord(LONG offset);  // the record is gone from the file: fix every day's list
// The raw record behind the entries at an offset, as the last load read it or the calendar last
// wrote it: a change compares the file's record with it, byte for byte, before it writes.
void RememberRecord(LONG offset, const BYTE bytes[ITEM_RECORD_SIZE]);
BOOL RecordAsLoaded(LONG offset, BYTE bytes[ITEM_RECORD_SIZE]);  // FALSE for an offset of no entry

// ---- item_store_save.cpp: adding and replacing items -----------------------------------------
// index: the dialog's selected line, whose item is replaced, or -1 to append a new item. Each
// reads the dialog's controls, writes the record and updates the list box and the selected day's
// list together. 1 when the record was written, 0 after a message.
BOOL SaveSingleItem(HWND dialog, SHORT index);
BOOL SaveRepeatingItem(HWND dialog, SHORT index);
// The file half of both: writes the record (creating the file when missing) and keeps the
// selected day's list in step; messages are owned by owner.
BOOL StoreItemRecord(HWND owner, const ItemRecord* record, SHORT index);
BOOL CreateDataFile();  // a new (or emptied) veltamo.cal holding its header only
// Opens veltamo.cal, found as the load finds it, for reading and writing (of receives its path).
// A file that is not a Veltamo data file is never written: it is closed as it was and *foreign
// set. A header cut short is written anew first (such a file holds no items). HFILE_ERROR when
// the file could not be opened or was refused.
HFILE OpenDataFileForChange(OFSTRUCT* of, BOOL* foreign);
// The refusal to change a file that is not a Veltamo data file, under caption.
void RefuseForeignFile(HWND owner, LPCSTR caption);
BOOL ReadItemRecord(SHORT index, ItemRecord* record);  // the record of the selected day's entry
// Whether the record at offset of the open file still is the one behind the entries there (then
// decoded into record, which may be null). When it is not, the change writes nothing and the day
// is read again (ReadDayAgain).
BOOL RecordUnchanged(HFILE file, LONG offset, ItemRecord* record);
// Whether count more records fit in the open file below DATA_FILE_LIMIT; else RefuseTooLarge
// tells, and nothing is written.
BOOL RoomForRecords(HFILE file, LONG count);
void RefuseTooLarge(HWND owner, LPCSTR caption);

// ---- item_store_delete.cpp: deleting items -----------------------------------------------------
// 1 when the item of the selected day's entry index was removed, or hidden for that day only.
BOOL DeleteDayItem(HWND dialog, SHORT index);
BOOL DeleteSingleItem(HWND dialog, const ItemRecord* record, LONG offset);
BOOL DeleteRepeatingItem(HWND dialog, ItemRecord* record, LONG offset);
// Writes veltamo.cal, open as file from path, anew in one pass: its records less those at the
// removed offsets (ascending), then the added records; beside it, committed, and put in its place
// with its mode and owner under the lock (taken here unless held), so the file is always either
// as before or as after. FALSE when nothing changed (a bad offset, no room below DATA_FILE_LIMIT,
// a failed write).
BOOL RewriteDataFile(HFILE file, LPCSTR path, const LONG* removed, LONG removedCount, const ItemRecord* added,
                     LONG addedCount);
BOOL RemoveRecord(HFILE file, LPCSTR path, LONG offset);  // one record's removal by RewriteDataFile
// The today-only deletion: hides the selected day's occurrence of a repeating item in the shown
// month; FALSE for a year without a hiddenDays byte.
BOOL HideOccurrenceOfSelectedDay(ItemRecord* record);

// ---- item_store_convert.cpp: older month files ------------------------------------------------
// Offers to convert the shown month's older file (like Nov1992.dat) into veltamo.cal and renames
// it to its backup name; 1 after a conversion.
BOOL ConvertOlderMonthFile(HWND window);
// The conversion itself: appends the older file's items as single items of the shown month.
// The number of records written, or -1 after a message when veltamo.cal could not be created,
// opened or written (then it holds none of them).
int ConvertMonthFileItems(HWND window, HFILE older);
// Its core on veltamo.cal already open: the number of records appended, or -1 when a write
// failed, and then the file is cut back to what it was. No message.
int AppendOlderItems(HFILE older, HFILE data);

// ---- shell.cpp: the entry, the window classes, the settings and the main window ------------
BOOL RegisterWindowClasses(HINSTANCE inst);
BOOL StartInstance(HINSTANCE inst, int show);
void WriteDefaultSettings();
BOOL CreateNavigationButtons(HWND window);
LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RefreshMonth(HWND window);  // reloads the shown month and repaints the whole client area
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- month_view.cpp: the font maker and the painting of the month --------------------------
// style: 0 normal, 1 bold, 2 italic, 3 bold italic; the height follows the DC's LOGPIXELSY.
HFONT CreateScaledFont(HDC dc, LPCSTR face, SHORT pointSize, SHORT style);
int PaintMonthView(HWND window, HDC dc);
int PaintDayNumbers(HDC dc, HWND window, int x0, int y0);
int PaintDayItems(HDC dc, HWND window, int x0, int y0, SHORT day);

// ---- month_keys.cpp: the month window's keyboard ------------------------------------------
// The arrows move a day of their own, shown as a focus rectangle in its cell once a key was
// pressed (before that the month looks as it always did); Page Up and Page Down step the months
// as "<" and ">" do, Home goes to today, Enter opens the day's Items dialog, the Menu key or
// Shift+F10 its zoom until the next key. Tab goes from the month to "<", ">" and back.
BOOL MonthKeyDown(HWND window, WPARAM key);  // WM_KEYDOWN and WM_SYSKEYDOWN; TRUE when taken
void DayFocusChanged(HWND window);  // WM_SETFOCUS, WM_KILLFOCUS: the focus rectangle shows or goes
void PaintDayFocus(HWND window, HDC dc);  // the focus rectangle, when it shows
// Offered every message of the loop first: closes a zoom the keyboard opened at the next key,
// and moves the focus among the month and its buttons with Tab. TRUE when the message was taken.
BOOL MonthLoopMessage(MSG* msg);

// ---- day_zoom.cpp: the day under the mouse, the zoom window, the double-click --------------
int OpenDayZoom(HWND window, LPARAM position);
int OpenItemsAtPoint(HWND window, LPARAM position);
// The same for selectedDay, as the keyboard chose it: the zoom (0 for a day without items) and
// the Items dialog (1 after its Close button).
int OpenZoomOfSelectedDay(HWND window);
int OpenItemsOfSelectedDay(HWND window);
LRESULT CALLBACK BLOWUPBOXPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- items_dialog.cpp: the Items dialog --------------------------------------------------------
BOOL CALLBACK EVENTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ResetRepeatControls(HWND dialog);
void EnableRepeatControls(HWND dialog);
void DisableWeekdayRule(HWND dialog);
void EnableWeekdayRule(HWND dialog);
void ShowRecordInDialog(HWND dialog, SHORT line);
// After a change found its record changed elsewhere: the month and, when owner is the Items
// dialog, its list are read again (the text field kept), the user told, KeepItemToRetry set.
void ReadDayAgain(HWND owner);
// Set when a change was not made for a reason that a retry may not meet (the record changed
// elsewhere, the user gave up waiting for the lock): the Items dialog keeps what was typed.
extern BOOL KeepItemToRetry;
extern HWND ItemsDialogWindow;  // the open Items dialog, or NULL
// The open dialog's list read again from the selected day's entries, the line of the record at
// keptOffset (-1: none) selected.
void ListDayItems(HWND dialog, LONG keptOffset);

// ---- print_job.cpp: the printer, the print-job frame, its cancel dialog, Printer Setup ---------
#define PRINT_EVENTS 0  // PrintJobKind of PrintMonthlyItems
#define PRINT_CALENDAR 1  // PrintJobKind of PrintCalendar
#define IDC_ABORTLINE 115  // the "AbortDlg" line naming the month

extern SHORT PrintJobKind;
extern SHORT PrintCancelled;  // 1 once the user cancelled the running job
extern HWND AbortDialogWindow;

// WIN.INI's "Device" entry, "device,driver,port", split in place; a missing field is NULL.
struct PRINTERENTRY {
  char buffer[80];
  LPSTR device;
  LPSTR driver;
  LPSTR port;
};
// Splits buffer at its first two commas, skipping the blanks after each; the port keeps any
// further commas. FALSE for an empty buffer.
BOOL SplitDeviceEntry(LPSTR buffer, LPSTR* device, LPSTR* driver, LPSTR* port);
#define DEVICE_MISSING 0  // no Device entry, or an empty one
#define DEVICE_READ 1
#define DEVICE_TOO_LONG (-1)  // longer than the buffer: refused, never cut into another printer
SHORT ReadDeviceEntry(PRINTERENTRY* entry);
HDC CreatePrinterContext();  // NULL without a printer; the caller deletes it

// A printout's part of a job: draw is run once the cancel dialog shows and returns whether the
// frame may end the page and the document; release (may be NULL) frees its drawing objects.
struct PRINTSTEP {
  BOOL (*draw)(HDC printer);
  void (*release)(HDC printer);
};
// 1 when the job ran to its end (printed, cancelled or stopped at a failed page), 0 when it
// did not start (after a message). A job that fails at a page or at its end says why.
BOOL RunPrintJob(HWND window, SHORT kind, LPCSTR documentName, const PRINTSTEP* step);
BOOL CALLBACK ABORTPROC(HDC printer, int code);
BOOL CALLBACK ABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PrinterSetup(HWND window);  // 1 once the driver's setup dialog was shown

// ---- print_calendar.cpp: the month as a calendar page --------------------------------------
extern SHORT PageColumnWidth;  // HORZRES / 7 of the printer
extern SHORT PageRowHeight;  // VERTRES / 7
BOOL PrintCalendar(HWND window);
BOOL DrawCalendarPage(HDC printer);
BOOL DrawCalendarDays(HDC printer);
BOOL DrawCellItems(HDC printer, SHORT x, SHORT y, SHORT day);

// ---- print_items.cpp: the month's items as a list under a small calendar -------------------
BOOL PrintMonthlyItems(HWND window);
SHORT DrawSmallMonth(HDC printer);  // the y just below the small calendar

// ---- resources/calendar_resources.cpp: menu, dialogs and icon ----------------------------------
extern const W16ResourceTable kVeltamoResources;
extern const W16Program kVeltamoProgram;  // module "VELTAMO" with those resources
