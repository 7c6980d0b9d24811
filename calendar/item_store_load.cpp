// Loading the shown month: the whole of veltamo.cal is read record by record and every item that
// falls in the shown month becomes an entry of its day's list in DayItemTable.
#include <cstring>

#include "veltamo.h"

namespace {

constexpr UINT kChunkRecords = 1024;  // records read at a time

// Set while a load places its records: one memory message tells of every entry it cannot add.
BOOL placing = FALSE;
BOOL memoryTold = FALSE;

int EntryCount() {
  int count = 0;
  for (SHORT c : DayItemTable.dayCounts) count += c;
  return count;
}

// The records behind the header, many to a read, up to the end the file had when the load
// began (so every offset fits in 32 bits). Only a record whose raw bytes may fall in the shown
// month is decoded and placed; the placers would reject every other one. A fragment shorter
// than a record at the end is no item, and a failed read ends the list like the end of the file.
void PlaceEveryRecord(HWND window, HFILE file, LONG size) {
  static BYTE chunk[ITEM_RECORD_SIZE * kChunkRecords];
  ItemRecord record;
  BOOL later = LaterHiddenIndex(shownYear, shownMonth) >= 0;  // the companion's days count
  for (LONG offset = DATA_HEADER_SIZE; size - offset >= ITEM_RECORD_SIZE;) {
    LONG left = (size - offset) / ITEM_RECORD_SIZE;
    UINT wanted = static_cast<UINT>(left < static_cast<LONG>(kChunkRecords) ? left : kChunkRecords);
    UINT got = _lread(file, chunk, wanted * ITEM_RECORD_SIZE);
    if (got == static_cast<UINT>(HFILE_ERROR)) return;
    UINT records = got / ITEM_RECORD_SIZE;
    for (UINT i = 0; i < records; ++i, offset += ITEM_RECORD_SIZE) {
      const BYTE* bytes = chunk + i * ITEM_RECORD_SIZE;
      if (!RecordMayShow(bytes, shownMonth, shownYear)) continue;
      DecodeItemRecord(bytes, &record);
      if (later && record.repeating) FillLaterHidden(&record);
      int before = EntryCount();
      if (record.repeating == 0)
        PlaceSingleItem(window, &record, offset);
      else
        PlaceRepeatingItem(window, &record, offset);
      if (EntryCount() != before) RememberRecord(offset, bytes);  // what a change compares with
    }
    if (records < wanted) return;  // the file ended sooner than it did when the load began
  }
}

// Whether the shown month's grid holds day in that weekday column.
bool ColumnHolds(SHORT column, SHORT day) {
  if (day < 1) return false;
  for (int r = 0; r < 6; ++r)
    if (MonthGrid[r][column] == day) return true;
  return false;
}

// The first day of the shown month that falls on that weekday (1..7), 0 for an empty grid.
SHORT FirstDayInColumn(SHORT column) {
  for (int r = 0; r < 6; ++r)
    if (MonthGrid[r][column] > 0) return MonthGrid[r][column];
  return 0;
}

}  // namespace

BOOL LoadMonthItems(HWND window) {
  BuildMonthGrid();
  // Emptied before the conversion's questions, so that the repaints behind them show the new
  // month without the old month's items.
  FreeDayItems();
  ConvertOlderMonthFile(window);
  return ReloadMonthItems(window);
}

BOOL ReloadMonthItems(HWND window) {
  FreeDayItems();
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  if (LaterHiddenIndex(shownYear, shownMonth) >= 0) ReadLaterHidden(window, of.szPathName);
  BOOL loaded = LoadMonthItemsFrom(window, file);
  _lclose(file);
  return loaded;
}

BOOL LoadMonthItemsFrom(HWND window, HFILE file) {
  // Offsets are 32-bit: a file of 2 GB or more cannot be addressed, and is not read at all.
  LONG size = _llseek(file, 0, 2);
  if (size < 0) {
    StoreFailure(window, "The Veltamo data file is 2 GB or larger and cannot be read.", "File Error",
                 MB_ICONSTOP);
    return FALSE;
  }
  int kind = ReadDataFileKind(file);
  if (kind == DATA_FILE_FOREIGN) {
    StoreFailure(window, "This is not a Veltamo datafile.", "File Error", MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A header cut short (a new file that was never finished) holds no items, like a missing file.
  if (kind == DATA_FILE_VALID) {
    placing = TRUE;
    memoryTold = FALSE;
    PlaceEveryRecord(window, file, size);
    placing = FALSE;
  }
  return TRUE;
}

void PlaceSingleItem(HWND window, const ItemRecord* record, LONG offset) {
  if (shownMonth < 1 || shownMonth > 12 || record->months[shownMonth - 1] == 0) return;
  if (record->year != static_cast<WORD>(shownYear)) return;
  // A day the shown month lacks has no list to go to.
  if (record->dayOfMonth < 1 || record->dayOfMonth > MonthLength(shownMonth, shownYear)) return;
  AppendDayItem(window, record->dayOfMonth, record->text, offset);
}

void PlaceRepeatingItem(HWND window, const ItemRecord* record, LONG offset) {
  if (shownMonth < 1 || shownMonth > 12 || record->months[shownMonth - 1] == 0) return;
  if (record->dayOfMonth > 0) {
    SHORT day = record->dayOfMonth;
    SHORT length = MonthLength(shownMonth, shownYear);
    if (day > length) day = length;  // the 31st falls on the month's last day
    if (OccurrenceShown(record, static_cast<SHORT>((day - 1) / 7 + 1)))
      AppendDayItem(window, day, record->text, offset);
    return;
  }
  for (SHORT w = 0; w < 7; ++w) {
    if (record->weekdays[w] == 0) continue;
    for (SHORT k = 1; k <= 5; ++k) {
      if (record->weeks[k - 1] != 1) continue;
      SHORT day = static_cast<SHORT>(FirstDayInColumn(w) + 7 * (k - 1));
      if (!ColumnHolds(w, day)) continue;  // no k-th such weekday this month
      SHORT kept = selectedDay;
      selectedDay = day;
      SHORT occurrence = WeekdayOrdinal(w);
      selectedDay = kept;
      if (OccurrenceShown(record, occurrence)) AppendDayItem(window, day, record->text, offset);
    }
  }
}

BOOL OccurrenceShown(const ItemRecord* record, SHORT occurrence) {
  int index = HiddenDaysIndex(shownYear, shownMonth);
  if (index >= 0) return (record->hiddenDays[index] & OccurrenceBit(occurrence)) != 0;
  int later = LaterHiddenIndex(shownYear, shownMonth);
  if (later >= 0) return (record->laterHidden[later] & OccurrenceBit(occurrence)) == 0;
  return TRUE;  // a year before 1990: nothing can have been hidden
}

BOOL AppendDayItem(HWND window, SHORT day, LPCSTR text, LONG offset) {
  if (day < 1 || day > 31) return FALSE;
  HGLOBAL& list = DayItemTable.dayLists[day - 1];
  SHORT& count = DayItemTable.dayCounts[day - 1];
  HGLOBAL block = 0;
  if (count < 32767)  // the 16-bit count ends the list like a full memory does
    block = list == 0 ? GlobalAlloc(GHND, sizeof(DayItem))
                      : GlobalReAlloc(list, (count + 1) * sizeof(DayItem), GMEM_MOVEABLE | GMEM_ZEROINIT);
  DayItem* items = block ? static_cast<DayItem*>(GlobalLock(block)) : nullptr;
  if (block) list = block;  // a resized block may have a new handle, even when the lock failed
  if (items == nullptr) {
    if (!placing || !memoryTold) {
      StoreFailure(window, "Unable to allocate enough memory to add item. Try closing some applications and try again.",
                   "", MB_ICONSTOP);
    }
    memoryTold = placing;
    return FALSE;
  }
  ++count;
  // The count and its entry change together, with no message between: a repaint during a later
  // message box sees a whole table.
  DayItem& item = items[count - 1];
  lstrcpyn(item.text, text, ITEM_TEXT_SIZE);
  item.recordOffset = offset;
  GlobalUnlock(block);
  return TRUE;
}
