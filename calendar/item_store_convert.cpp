// Older month files (like Nov1992.dat, the single items of one month): at each month load the
// user is offered their conversion into veltamo.cal, and the older file is renamed to its backup
// name (Nov1992.bak) so that the question is not asked again. The rename comes before the items
// are written, and is undone when they cannot be: the items land in veltamo.cal once, or stay
// in the older file under its name to be offered again.
#include <cstdlib>

#include "veltamo.h"

namespace {

void FileError(HWND owner, LPCSTR text) { StoreFailure(owner, text, "File Error", MB_ICONSTOP); }

// One text of a day group, up to its zero byte; FALSE when the file ends first. Characters past
// the 80 a record holds are read and dropped.
BOOL ReadOlderText(HFILE older, char* text) {
  int length = 0;
  for (;;) {
    char c;
    if (_lread(older, &c, 1) != 1) return FALSE;
    if (c == '\0') break;
    if (length < ITEM_TEXT_SIZE - 1) text[length++] = c;
  }
  text[length] = '\0';
  return TRUE;
}

// A decimal number of a few characters, converted as the older files were written.
int DecimalOf(const char* chars, int count) {
  char text[4] = {};
  for (int i = 0; i < count && i < 3; ++i) text[i] = chars[i];
  return std::atoi(text);
}

}  // namespace

int ConvertMonthFileItems(HWND window, HFILE older) {
  if (!LockDataFile(window, TRUE, "File Error")) return -1;
  OFSTRUCT of;
  if (OpenFile(DATA_FILE_NAME, &of, OF_EXIST) == HFILE_ERROR && !CreateDataFile()) {
    UnlockDataFile();
    FileError(window, "Couldn't create Veltamo data file.");
    return -1;
  }
  BOOL foreign;
  HFILE data = OpenDataFileForChange(&of, &foreign);
  if (data == HFILE_ERROR) {
    UnlockDataFile();
    if (foreign)
      RefuseForeignFile(window, "File Error");
    else
      FileError(window, "Couldn't open Veltamo data file.");
    return -1;
  }
  int written = AppendOlderItems(older, data);
  if (_lclose(data) != 0) written = -1;
  UnlockDataFile();
  if (written < 0) {  // all or nothing: the older file keeps every item and its name
    FileError(window, "Couldn't write Veltamo data file.");
    return -1;
  }
  return written;
}

int AppendOlderItems(HFILE older, HFILE data) {
  int written = 0;
  LONG first = -1;  // where the converted records begin, to take them back after a failed write
  char group[3];
  while (_lread(older, group, 3) == 3) {  // a group cut short by the end is dropped
    int day = DecimalOf(group, 2) + 1;
    int count = DecimalOf(group + 2, 1);
    for (int i = 0; i < count; ++i) {
      char text[ITEM_TEXT_SIZE];
      if (!ReadOlderText(older, text)) break;  // a text without its end is not converted
      if (day < 1 || day > 31) continue;
      ItemRecord record;
      MakeSingleRecord(&record, static_cast<SHORT>(day), shownMonth, shownYear, text, ALL_OCCURRENCES);
      LONG at;
      if (!WriteRecordAt(data, -1, &record, &at)) {
        if (first >= 0 && _llseek(data, first, 0) == first) _lwrite(data, group, 0);
        return -1;
      }
      if (first < 0) first = at;
      ++written;
    }
  }
  return written;
}

BOOL ConvertOlderMonthFile(HWND window) {
  if (shownMonth < 1 || shownMonth > 12) return FALSE;
  char prefix[4];
  lstrcpyn(prefix, MonthNames[shownMonth - 1], sizeof prefix);
  char older[16], backup[16];
  wsprintf(older, "%s%d%s", prefix, shownYear, ".dat");
  wsprintf(backup, "%s%d.bak", prefix, shownYear);
  OFSTRUCT of;
  if (OpenFile(older, &of, OF_EXIST) == HFILE_ERROR) return FALSE;
  // The file found is the one renamed, wherever the search found it.
  char olderPath[OFS_MAXPATHNAME], backupPath[OFS_MAXPATHNAME];
  PathBeside(of.szPathName, older, olderPath);
  PathBeside(of.szPathName, backup, backupPath);

  char text[160];
  wsprintf(text, "An older data file for %s, %d was found. Would you like it converted?",
           MonthNames[shownMonth - 1], shownYear);
  MessageBeep(0);
  int answer = MessageBox(window, text, "Veltamo", MB_YESNO | MB_ICONQUESTION);
  char notice[160], renameFailure[160];
  wsprintf(notice, "The data file %s%d.dat will be renamed to %s%d.bak", prefix, shownYear, prefix, shownYear);
  wsprintf(renameFailure, "The data file %s%d.dat could not be renamed to %s%d.bak.", prefix, shownYear, prefix,
           shownYear);
  if (answer == IDNO) {
    MessageBox(window, notice, "Veltamo", MB_OK | MB_ICONEXCLAMATION);
    if (DosRename(olderPath, backupPath) != 0) FileError(window, renameFailure);
    return FALSE;
  }
  if (answer != IDYES) return FALSE;  // the box could not be shown: ask again next time

  HFILE file = OpenFile(olderPath, &of, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  if (DosRename(olderPath, backupPath) != 0) {
    _lclose(file);
    lstrcat(renameFailure, " Its items were not converted.");
    FileError(window, renameFailure);
    return FALSE;
  }
  int converted = ConvertMonthFileItems(window, file);
  _lclose(file);
  if (converted < 0) {  // veltamo.cal could not take them: the older file keeps them and its name
    DosRename(backupPath, olderPath);
    return FALSE;
  }
  MessageBox(window, notice, "", MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}
