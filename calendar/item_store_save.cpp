// Adding and replacing items: the record is built from the Items dialog's controls, written to
// veltamo.cal (created with its header when missing), and the dialog's list box and the selected
// day's list are changed together, so that each line keeps the offset of its record. Every change
// of the file opens it here, so none writes into a file that is not a Veltamo data file.
#include <cstring>

#include "veltamo.h"

namespace {

void FileError(HWND owner, LPCSTR text) {
  StoreFailure(owner, text, "File Error", MB_ICONSTOP);
}

BOOL Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }

// The text field holds the item: at most 79 characters, as its buffer of 80 takes them.
void ReadItemText(HWND dialog, char* text) {
  text[0] = '\0';
  GetDlgItemText(dialog, IDC_ITEMTEXT, text, 80);
}

// Line index of the list box shows the stored text. A new line is added only when the selected
// day's list got the new entry too: after a memory message the item is in the file and shows at
// the next load, and the lines never outnumber the entries.
void ListStoredItem(HWND dialog, SHORT index, LPCSTR text) {
  HWND list = GetDlgItem(dialog, IDC_ITEMLIST);
  if (index < 0) {
    LRESULT lines = SendMessage(list, LB_GETCOUNT, 0, 0);
    if (selectedDay >= 1 && selectedDay <= 31 && lines < DayItemTable.dayCounts[selectedDay - 1])
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return;
  }
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

}  // namespace

BOOL SaveSingleItem(HWND dialog, SHORT index) {
  char text[80];
  ReadItemText(dialog, text);
  ItemRecord record;
  MakeSingleRecord(&record, selectedDay, shownMonth, shownYear, text, 0);
  if (!StoreItemRecord(dialog, &record, index)) return FALSE;
  ListStoredItem(dialog, index, record.text);
  return TRUE;
}

BOOL SaveRepeatingItem(HWND dialog, SHORT index) {
  ItemRecord record;
  std::memset(&record, 0, sizeof record);
  record.repeating = 1;
  for (int m = 0; m < 12; ++m) record.months[m] = Checked(dialog, IDC_MONTH_FIRST + m) ? 1 : 0;
  if (Checked(dialog, IDC_DAYOFMONTH)) {
    record.dayOfMonth = static_cast<signed char>(selectedDay);
  } else {
    for (int k = 0; k < 5; ++k) record.weeks[k] = Checked(dialog, IDC_WEEK_FIRST + k) ? 1 : 0;
    for (int w = 0; w < 7; ++w) record.weekdays[w] = Checked(dialog, IDC_WEEKDAY_FIRST + w) ? 1 : 0;
  }
  std::memset(record.hiddenDays, ALL_OCCURRENCES, sizeof record.hiddenDays);
  char text[80];
  ReadItemText(dialog, text);
  lstrcpyn(record.text, text, ITEM_TEXT_SIZE);
  if (!StoreItemRecord(dialog, &record, index)) return FALSE;
  ListStoredItem(dialog, index, record.text);
  return TRUE;
}

BOOL StoreItemRecord(HWND owner, const ItemRecord* record, SHORT index) {
  DayItem entry;
  if (index >= 0 && !GetDayItem(selectedDay, index, &entry)) return FALSE;  // no such line
  if (!LockDataFile(owner, TRUE, "File Error")) return FALSE;
  OFSTRUCT of;
  if (OpenFile(DATA_FILE_NAME, &of, OF_EXIST) == HFILE_ERROR && !CreateDataFile()) {
    UnlockDataFile();
    FileError(owner, "Couldn't create Veltamo data file.");
    return FALSE;
  }
  BOOL foreign;
  HFILE file = OpenDataFileForChange(&of, &foreign);
  if (file == HFILE_ERROR) {
    UnlockDataFile();
    if (foreign)
      RefuseForeignFile(owner, "File Error");
    else
      FileError(owner, "Couldn't open Veltamo data file.");
    return FALSE;
  }
  // The record being replaced must still be the one the line shows; it is put back if the new
  // one cannot be written whole.
  ItemRecord previous;
  BOOL stale = index >= 0 && !RecordUnchanged(file, entry.recordOffset, &previous);
  BOOL tooLarge = index < 0 && !RoomForRecords(file, 1);
  LONG at = -1;
  BOOL written = !stale && !tooLarge &&
                 (index < 0 ? WriteRecordAt(file, -1, record, &at)
                            : RewriteRecordAt(file, entry.recordOffset, record, &previous));
  if (_lclose(file) != 0) written = FALSE;
  if (written && index >= 0) PruneLaterHidden(of.szPathName, &previous);  // a new item: nothing hidden
  UnlockDataFile();
  if (stale) {
    ReadDayAgain(owner);
    return FALSE;
  }
  if (tooLarge) {
    RefuseTooLarge(owner, "File Error");
    return FALSE;
  }
  if (!written) {  // a full disk: say so rather than pretend the item was kept
    FileError(owner, "Couldn't write Veltamo data file.");
    return FALSE;
  }
  BYTE bytes[ITEM_RECORD_SIZE];
  EncodeItemRecord(record, bytes);
  RememberRecord(index < 0 ? at : entry.recordOffset, bytes);
  if (index < 0)
    AppendDayItem(owner, selectedDay, record->text, at);
  else
    SetDayItemText(selectedDay, index, record->text);
  return TRUE;
}

BOOL RecordUnchanged(HFILE file, LONG offset, ItemRecord* record) {
  BYTE loaded[ITEM_RECORD_SIZE], now[ITEM_RECORD_SIZE];
  if (!RecordAsLoaded(offset, loaded) || offset < DATA_HEADER_SIZE || _llseek(file, offset, 0) != offset ||
      _lread(file, now, ITEM_RECORD_SIZE) != ITEM_RECORD_SIZE || std::memcmp(loaded, now, ITEM_RECORD_SIZE) != 0)
    return FALSE;
  if (record) DecodeItemRecord(now, record);
  return TRUE;
}

BOOL RoomForRecords(HFILE file, LONG count) {
  LONG end = _llseek(file, 0, 2);
  return end >= 0 && count <= (DATA_FILE_LIMIT - end) / ITEM_RECORD_SIZE;
}

void RefuseTooLarge(HWND owner, LPCSTR caption) {
  StoreFailure(owner, "The Veltamo data file would be 2 GB or larger and could not be read. Nothing was written.",
               caption, MB_ICONSTOP);
}

BOOL CreateDataFile() {
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return FALSE;
  DataFileHeader header;
  NewDataFileHeader(&header);
  BOOL written = _lwrite(file, &header, sizeof header) == sizeof header;
  if (_lclose(file) != 0) written = FALSE;
  if (!written) OpenFile(DATA_FILE_NAME, &of, OF_DELETE);  // a torn header would reject the file
  return written;
}

HFILE OpenDataFileForChange(OFSTRUCT* of, BOOL* foreign) {
  *foreign = FALSE;
  HFILE file = OpenFile(DATA_FILE_NAME, of, OF_READWRITE);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  int kind = ReadDataFileKind(file);
  if (kind == DATA_FILE_VALID || (kind == DATA_FILE_UNFINISHED && WriteDataFileHeader(file))) return file;
  _lclose(file);
  *foreign = kind == DATA_FILE_FOREIGN;
  return HFILE_ERROR;
}

void RefuseForeignFile(HWND owner, LPCSTR caption) {
  StoreFailure(owner, "This is not a Veltamo datafile.", caption, MB_ICONSTOP);
}

BOOL ReadItemRecord(SHORT index, ItemRecord* record) {
  // The record the line stands for is the one its load read: the file is compared with it when
  // the item is changed.
  DayItem entry;
  BYTE bytes[ITEM_RECORD_SIZE];
  if (!GetDayItem(selectedDay, index, &entry) || !RecordAsLoaded(entry.recordOffset, bytes)) return FALSE;
  DecodeItemRecord(bytes, record);
  return TRUE;
}
