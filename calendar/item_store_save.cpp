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
  // The record being replaced, put back if the new one cannot be written whole.
  ItemRecord previous;
  BOOL havePrevious = index >= 0 && ReadItemRecord(index, &previous);
  OFSTRUCT of;
  if (OpenFile(DATA_FILE_NAME, &of, OF_EXIST) == HFILE_ERROR && !CreateDataFile()) {
    FileError(owner, "Couldn't create Veltamo data file.");
    return FALSE;
  }
  BOOL foreign;
  HFILE file = OpenDataFileForChange(&of, &foreign);
  if (file == HFILE_ERROR) {
    if (foreign)
      RefuseForeignFile(owner, "File Error");
    else
      FileError(owner, "Couldn't open Veltamo data file.");
    return FALSE;
  }
  LONG at = -1;
  BOOL written = index < 0 ? WriteRecordAt(file, -1, record, &at)
                           : RewriteRecordAt(file, entry.recordOffset, record, havePrevious ? &previous : nullptr);
  if (_lclose(file) != 0) written = FALSE;
  if (!written) {  // a full disk: say so rather than pretend the item was kept
    FileError(owner, "Couldn't write Veltamo data file.");
    return FALSE;
  }
  if (index < 0)
    AppendDayItem(owner, selectedDay, record->text, at);
  else
    SetDayItemText(selectedDay, index, record->text);
  return TRUE;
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
  DayItem entry;
  if (!GetDayItem(selectedDay, index, &entry)) return FALSE;
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  BOOL read = ReadRecordAt(file, entry.recordOffset, record);
  _lclose(file);
  return read;
}
