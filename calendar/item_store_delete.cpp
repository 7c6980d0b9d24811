// Deleting items: a single item's record is removed from veltamo.cal; a repeating item is hidden on
// the selected day only or removed altogether, as the user answers. A removal writes the file
// without the record beside it, commits it to the disk and renames it over, so neither a stop
// half-way nor a power cut loses or doubles anything. A veltamo.cal that is a symbolic link is
// replaced where the link leads, and stays a link.
#include <cstring>

#include "veltamo.h"

namespace {

const char kWriteFailure[] = "Couldn't write Veltamo data file.";

void DeleteError(HWND dialog, LPCSTR text, LPCSTR caption) { StoreFailure(dialog, text, caption, MB_ICONSTOP); }

// Copies bytes [from, to) of one open file to the end of another.
BOOL CopyRange(HFILE source, LONG from, LONG to, HFILE target) {
  static BYTE buffer[ITEM_RECORD_SIZE * 64];
  if (_llseek(source, from, 0) != from) return FALSE;
  for (LONG left = to - from; left > 0;) {
    UINT chunk = left < static_cast<LONG>(sizeof buffer) ? static_cast<UINT>(left) : sizeof buffer;
    if (_lread(source, buffer, chunk) != chunk) return FALSE;
    if (_lwrite(target, buffer, chunk) != chunk) return FALSE;
    left -= chunk;
  }
  return TRUE;
}

// Opens veltamo.cal for a change; a failure is told under caption, with openFailure when the file
// could not be opened.
HFILE OpenForDelete(HWND dialog, OFSTRUCT* of, LPCSTR openFailure, LPCSTR caption) {
  BOOL foreign;
  HFILE file = OpenDataFileForChange(of, &foreign);
  if (file == HFILE_ERROR && foreign) RefuseForeignFile(dialog, caption);
  if (file == HFILE_ERROR && !foreign) DeleteError(dialog, openFailure, caption);
  return file;
}

// Opens veltamo.cal and removes the record at offset, each failure told under caption: the open
// with openFailure, the removal as the failed write it is.
BOOL RemoveItemRecord(HWND dialog, LONG offset, LPCSTR openFailure, LPCSTR caption) {
  OFSTRUCT of;
  HFILE file = OpenForDelete(dialog, &of, openFailure, caption);
  if (file == HFILE_ERROR) return FALSE;
  BOOL removed = RemoveRecord(file, of.szPathName, offset);
  _lclose(file);
  if (!removed) {
    DeleteError(dialog, kWriteFailure, caption);
    return FALSE;
  }
  ForgetRecord(offset);
  return TRUE;
}

}  // namespace

BOOL RemoveRecord(HFILE file, LPCSTR path, LONG offset) {
  LONG size = _llseek(file, 0, 2);
  if (offset < DATA_HEADER_SIZE || (offset - DATA_HEADER_SIZE) % ITEM_RECORD_SIZE != 0 ||
      offset + ITEM_RECORD_SIZE > size)
    return FALSE;
  char target[OFS_MAXPATHNAME], newPath[OFS_MAXPATHNAME];
  if (!W16LinkTarget(path, target, sizeof target)) return FALSE;
  PathBeside(target, "VELTAMO.$$$", newPath);  // what an interrupted removal left there is reused
  HFILE copy = _lcreat(newPath, 0);
  if (copy == HFILE_ERROR) return FALSE;
  BOOL copied = CopyRange(file, 0, offset, copy) && CopyRange(file, offset + ITEM_RECORD_SIZE, size, copy) &&
                DosCommitFile(copy) == 0;
  if (_lclose(copy) != 0) copied = FALSE;
  if (!copied || DosReplaceFile(newPath, target) != 0) {
    DosDelete(newPath);
    return FALSE;
  }
  return TRUE;
}

BOOL HideOccurrenceOfSelectedDay(ItemRecord* record) {
  int index = HiddenDaysIndex(shownYear, shownMonth);
  if (index < 0) return FALSE;
  SHORT occurrence = WeekdayOrdinal(DayOfWeek(shownMonth, selectedDay, shownYear));
  record->hiddenDays[index] = static_cast<BYTE>(record->hiddenDays[index] & ~OccurrenceBit(occurrence));
  return TRUE;
}

BOOL DeleteDayItem(HWND dialog, SHORT index) {
  DayItem entry;
  if (!GetDayItem(selectedDay, index, &entry)) return FALSE;  // no such line
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file != HFILE_ERROR && ReadDataFileKind(file) == DATA_FILE_FOREIGN) {
    _lclose(file);
    RefuseForeignFile(dialog, "Delete");
    return FALSE;
  }
  ItemRecord record;
  BOOL read = file != HFILE_ERROR && ReadRecordAt(file, entry.recordOffset, &record);
  if (file != HFILE_ERROR) _lclose(file);
  if (!read) {
    DeleteError(dialog, "Unable to open data file for read. Please retry again.", "Delete");
    return FALSE;
  }
  if (record.repeating == 1) return DeleteRepeatingItem(dialog, &record, entry.recordOffset);
  return DeleteSingleItem(dialog, &record, entry.recordOffset);
}

BOOL DeleteSingleItem(HWND dialog, const ItemRecord* record, LONG offset) {
  return RemoveItemRecord(dialog, offset, "Unable to open data file for reading or writing. Please retry again.",
                          "Delete Single Item");
}

BOOL DeleteRepeatingItem(HWND dialog, ItemRecord* record, LONG offset) {
  MessageBeep(0);
  int answer = MessageBox(dialog, "Delete item only for today? Answering No will delete this repeating item completely.",
                          "Delete Repeating Item", MB_YESNOCANCEL | MB_ICONQUESTION);
  OFSTRUCT of;
  if (answer == IDYES) {
    ItemRecord shown = *record;
    if (!HideOccurrenceOfSelectedDay(record)) {
      // The file keeps hiding masks for 1990 to 2009 only.
      DeleteError(dialog, "This item can only be deleted completely in this year.",
                  "Delete Repeating Item - Today");
      return FALSE;
    }
    HFILE file = OpenForDelete(dialog, &of, "Unable to open data file for write. Please retry again.",
                               "Delete Repeating Item - Today");
    if (file == HFILE_ERROR) return FALSE;
    BOOL written = RewriteRecordAt(file, offset, record, &shown);
    if (_lclose(file) != 0) written = FALSE;
    if (!written) {
      DeleteError(dialog, kWriteFailure, "Delete Repeating Item - Today");
      return FALSE;
    }
    RemoveDayItemOf(selectedDay, offset);
    return TRUE;
  }
  if (answer != IDNO) return FALSE;  // Cancel: nothing changes
  return RemoveItemRecord(dialog, offset, "Unable to open data file for write. Please retry again.",
                          "Delete Repeating Item - All");
}
