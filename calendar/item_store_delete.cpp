// Deleting items: a single item's record is removed from veltamo.cal; a repeating item is hidden on
// the selected day only or removed altogether, as the user answers. The record is removed only
// while it still is the one the user chose, under the data file's lock. A removal (like any
// rewrite of the file) writes the new file beside it, commits it to the disk and puts it in place
// with the old one's mode and owner, so neither a stop half-way nor a power cut loses or doubles
// anything, and nothing appended meanwhile is lost. A veltamo.cal that is a symbolic link is
// replaced where the link leads, and stays a link.
#include <cstring>

#include "veltamo.h"

namespace {

const char kWriteFailure[] = "Couldn't write Veltamo data file.";

void DeleteError(HWND dialog, LPCSTR text, LPCSTR caption) { StoreFailure(dialog, text, caption, MB_ICONSTOP); }

// Copies bytes [from, to) of one open file to the end of another. Blocks of zeros (the holes of
// a sparse file) are skipped, not written, so that the copy stays as sparse; the caller sets the
// copy's length at the end.
BOOL CopyRange(HFILE source, LONG from, LONG to, HFILE target) {
  static BYTE buffer[ITEM_RECORD_SIZE * 64];
  static const BYTE zeros[sizeof buffer] = {};
  if (_llseek(source, from, 0) != from) return FALSE;
  LONG at = _llseek(target, 0, 1);
  for (LONG left = to - from; left > 0;) {
    UINT chunk = left < static_cast<LONG>(sizeof buffer) ? static_cast<UINT>(left) : sizeof buffer;
    if (_lread(source, buffer, chunk) != chunk) return FALSE;
    if (std::memcmp(buffer, zeros, chunk) == 0) {
      if (_llseek(target, at + static_cast<LONG>(chunk), 0) < 0) return FALSE;
    } else if (_lwrite(target, buffer, chunk) != chunk) {
      return FALSE;
    }
    at += static_cast<LONG>(chunk);
    left -= chunk;
  }
  return TRUE;
}

// Opens veltamo.cal for a change, under the lock taken here; a failure is told under caption
// (with openFailure when the file could not be opened) once the lock is given back.
HFILE OpenForDelete(HWND dialog, OFSTRUCT* of, LPCSTR openFailure, LPCSTR caption) {
  if (!LockDataFile(dialog, FALSE, caption)) return HFILE_ERROR;
  BOOL foreign;
  HFILE file = OpenDataFileForChange(of, &foreign);
  if (file != HFILE_ERROR) return file;
  UnlockDataFile();
  if (foreign)
    RefuseForeignFile(dialog, caption);
  else
    DeleteError(dialog, openFailure, caption);
  return HFILE_ERROR;
}

// Opens veltamo.cal and removes the record at offset if it is still the one the line stands for,
// each failure told under caption: the open with openFailure, the removal as the failed write it
// is, a record changed elsewhere by reading the day again.
BOOL RemoveItemRecord(HWND dialog, LONG offset, LPCSTR openFailure, LPCSTR caption) {
  OFSTRUCT of;
  HFILE file = OpenForDelete(dialog, &of, openFailure, caption);
  if (file == HFILE_ERROR) return FALSE;
  BOOL stale = !RecordUnchanged(file, offset, nullptr);
  BOOL removed = !stale && RemoveRecord(file, of.szPathName, offset);
  _lclose(file);
  UnlockDataFile();
  if (stale) {
    ReadDayAgain(dialog);
    return FALSE;
  }
  if (!removed) {
    DeleteError(dialog, kWriteFailure, caption);
    return FALSE;
  }
  ForgetRecord(offset);
  return TRUE;
}

}  // namespace

BOOL RewriteDataFile(HFILE file, LPCSTR path, const LONG* removed, LONG removedCount, const ItemRecord* added,
                     LONG addedCount) {
  LONG size = _llseek(file, 0, 2);
  if (size < DATA_HEADER_SIZE) return FALSE;
  LONG end = size - (size - DATA_HEADER_SIZE) % ITEM_RECORD_SIZE;  // a fragment behind is no item
  for (LONG i = 0; i < removedCount; ++i)
    if (removed[i] < DATA_HEADER_SIZE || (removed[i] - DATA_HEADER_SIZE) % ITEM_RECORD_SIZE != 0 ||
        removed[i] + ITEM_RECORD_SIZE > end || (i > 0 && removed[i] <= removed[i - 1]))
      return FALSE;
  if (addedCount - removedCount > (DATA_FILE_LIMIT - end) / ITEM_RECORD_SIZE) return FALSE;
  if (!LockDataFile(nullptr, FALSE, "File Error")) return FALSE;
  char target[OFS_MAXPATHNAME], asidePath[OFS_MAXPATHNAME];
  BOOL done = W16LinkTarget(path, target, sizeof target);
  HFILE copy = HFILE_ERROR;
  if (done) {
    PathBeside(target, "VELTAMO.$$$", asidePath);  // what an interrupted rewrite left there is reused
    copy = DosCreateAside(asidePath);
    done = copy != HFILE_ERROR;
  }
  LONG from = 0;
  for (LONG i = 0; done && i <= removedCount; ++i) {
    LONG to = i < removedCount ? removed[i] : end;
    done = CopyRange(file, from, to, copy);
    from = to + ITEM_RECORD_SIZE;
  }
  for (LONG i = 0; done && i < addedCount; ++i) {
    BYTE bytes[ITEM_RECORD_SIZE];
    EncodeItemRecord(&added[i], bytes);
    done = _lwrite(copy, bytes, ITEM_RECORD_SIZE) == ITEM_RECORD_SIZE;
  }
  BYTE none = 0;
  done = done && _lwrite(copy, &none, 0) == 0 && DosCommitFile(copy) == 0;  // its length, on the disk
  if (copy != HFILE_ERROR) {
    if (done)
      done = ReplaceLockedDataFile(copy);
    else
      _lclose(copy);
  }
  if (done && removedCount > 0) PruneLaterHidden(path, nullptr);  // the removed items' later days go too
  UnlockDataFile();
  return done;
}

BOOL RemoveRecord(HFILE file, LPCSTR path, LONG offset) { return RewriteDataFile(file, path, &offset, 1, nullptr, 0); }

BOOL HideOccurrenceOfSelectedDay(ItemRecord* record) {
  int index = HiddenDaysIndex(shownYear, shownMonth), later = LaterHiddenIndex(shownYear, shownMonth);
  if (index < 0 && later < 0) return FALSE;
  SHORT occurrence = WeekdayOrdinal(DayOfWeek(shownMonth, selectedDay, shownYear));
  if (index >= 0)
    record->hiddenDays[index] = static_cast<BYTE>(record->hiddenDays[index] & ~OccurrenceBit(occurrence));
  else
    record->laterHidden[later] = static_cast<BYTE>(record->laterHidden[later] | OccurrenceBit(occurrence));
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
  BOOL unchanged = read && RecordUnchanged(file, entry.recordOffset, &record);
  if (file != HFILE_ERROR) _lclose(file);
  if (!read) {
    DeleteError(dialog, "Unable to open data file for read. Please retry again.", "Delete");
    return FALSE;
  }
  if (!unchanged) {  // the line's item is not what the file holds there now
    ReadDayAgain(dialog);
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
      // Hidden days are kept from 1990 on only.
      DeleteError(dialog, "This item can only be deleted completely in this year.",
                  "Delete Repeating Item - Today");
      return FALSE;
    }
    HFILE file = OpenForDelete(dialog, &of, "Unable to open data file for write. Please retry again.",
                               "Delete Repeating Item - Today");
    if (file == HFILE_ERROR) return FALSE;
    // The answer took its time: the record must still be the one the user chose.
    BOOL stale = !RecordUnchanged(file, offset, nullptr);
    // After 2009 the day is hidden in the companion file; the record stays as it is.
    BOOL written = !stale && (HiddenDaysIndex(shownYear, shownMonth) >= 0
                                  ? RewriteRecordAt(file, offset, record, &shown)
                                  : SaveLaterHidden(of.szPathName, record, 1));
    if (_lclose(file) != 0) written = FALSE;
    UnlockDataFile();
    if (stale) {
      ReadDayAgain(dialog);
      return FALSE;
    }
    if (!written) {
      DeleteError(dialog, kWriteFailure, "Delete Repeating Item - Today");
      return FALSE;
    }
    BYTE bytes[ITEM_RECORD_SIZE];
    EncodeItemRecord(record, bytes);
    RememberRecord(offset, bytes);
    RemoveDayItemOf(selectedDay, offset);
    return TRUE;
  }
  if (answer != IDNO) return FALSE;  // Cancel: nothing changes
  return RemoveItemRecord(dialog, offset, "Unable to open data file for write. Please retry again.",
                          "Delete Repeating Item - All");
}
