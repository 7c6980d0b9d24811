// DayItemTable, the shown month's day lists in movable global memory, and the edits that keep it in
// step with veltamo.cal while the Items dialog changes the file. Blocks are locked only while read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "veltamo.h"

DAYITEMTABLE DayItemTable;

namespace {

// The records behind the entries as the last load read them (or the calendar last wrote them),
// by offset: before an item is changed, the file's record is compared with its copy here.
struct LoadedRecord {
  LONG offset;
  BYTE bytes[ITEM_RECORD_SIZE];
};
std::vector<LoadedRecord> loaded;  // sorted by offset

std::vector<LoadedRecord>::iterator LoadedAt(LONG offset) {
  return std::lower_bound(loaded.begin(), loaded.end(), offset,
                          [](const LoadedRecord& r, LONG at) { return r.offset < at; });
}

bool ValidDay(SHORT day) { return day >= 1 && day <= 31; }

// Removes entry index of the day's list, closing the gap; the last entry frees the block.
void RemoveEntry(SHORT day, SHORT index) {
  HGLOBAL& list = DayItemTable.dayLists[day - 1];
  SHORT& count = DayItemTable.dayCounts[day - 1];
  if (index < 0 || index >= count) return;
  if (count == 1) {
    GlobalFree(list);
    list = 0;
    count = 0;
    return;
  }
  DayItem* items = static_cast<DayItem*>(GlobalLock(list));
  if (items == nullptr) return;
  std::memmove(items + index, items + index + 1, (count - index - 1) * sizeof(DayItem));
  GlobalUnlock(list);
  --count;
  // Shrinking cannot lose entries; if the block keeps its old size, the count still rules.
  HGLOBAL smaller = GlobalReAlloc(list, count * sizeof(DayItem), GMEM_MOVEABLE);
  if (smaller) list = smaller;
}

}  // namespace

void RememberRecord(LONG offset, const BYTE bytes[ITEM_RECORD_SIZE]) {
  auto at = LoadedAt(offset);
  if (at == loaded.end() || at->offset != offset) at = loaded.insert(at, LoadedRecord{offset, {}});
  std::memcpy(at->bytes, bytes, ITEM_RECORD_SIZE);
}

BOOL RecordAsLoaded(LONG offset, BYTE bytes[ITEM_RECORD_SIZE]) {
  auto at = LoadedAt(offset);
  if (at == loaded.end() || at->offset != offset) return FALSE;
  std::memcpy(bytes, at->bytes, ITEM_RECORD_SIZE);
  return TRUE;
}

void FreeDayItems() {
  loaded.clear();
  for (int d = 0; d < 31; ++d) {
    if (DayItemTable.dayLists[d] != 0) GlobalFree(DayItemTable.dayLists[d]);
    DayItemTable.dayLists[d] = 0;
    DayItemTable.dayCounts[d] = 0;
  }
}

BOOL GetDayItem(SHORT day, SHORT index, DayItem* item) {
  if (!ValidDay(day) || index < 0 || index >= DayItemTable.dayCounts[day - 1]) return FALSE;
  HGLOBAL list = DayItemTable.dayLists[day - 1];
  const DayItem* items = static_cast<const DayItem*>(GlobalLock(list));
  if (items == nullptr) return FALSE;
  *item = items[index];
  GlobalUnlock(list);
  return TRUE;
}

void SetDayItemText(SHORT day, SHORT index, LPCSTR text) {
  if (!ValidDay(day) || index < 0 || index >= DayItemTable.dayCounts[day - 1]) return;
  HGLOBAL list = DayItemTable.dayLists[day - 1];
  DayItem* items = static_cast<DayItem*>(GlobalLock(list));
  if (items == nullptr) return;
  lstrcpyn(items[index].text, text, ITEM_TEXT_SIZE);
  GlobalUnlock(list);
}

void RemoveDayItemOf(SHORT day, LONG offset) {
  if (!ValidDay(day)) return;
  for (SHORT i = 0; i < DayItemTable.dayCounts[day - 1]; ++i) {
    DayItem item;
    if (GetDayItem(day, i, &item) && item.recordOffset == offset) {
      RemoveEntry(day, i);
      return;  // one record gives at most one entry per day
    }
  }
}

void ForgetRecord(LONG offset) {
  auto at = LoadedAt(offset);
  if (at != loaded.end() && at->offset == offset) at = loaded.erase(at);
  for (; at != loaded.end(); ++at) at->offset -= ITEM_RECORD_SIZE;
  for (SHORT day = 1; day <= 31; ++day) {
    RemoveDayItemOf(day, offset);
    HGLOBAL list = DayItemTable.dayLists[day - 1];
    if (list == 0) continue;
    DayItem* items = static_cast<DayItem*>(GlobalLock(list));
    if (items == nullptr) continue;
    for (SHORT i = 0; i < DayItemTable.dayCounts[day - 1]; ++i)
      if (items[i].recordOffset > offset) items[i].recordOffset -= ITEM_RECORD_SIZE;
    GlobalUnlock(list);
  }
}
