// What other programs write to veltamo.cal, seen by the open calendar: the layer watches the
// file's folder, and a timer of the main window looks at the watch. The month is read again and
// repainted over the old picture (no erase, so nothing flickers) as soon as the calendar is idle:
// never in the middle of one of its own changes or while it asks the user something, whose
// answer still refers to the month as it was.
#include "veltamo.h"

namespace {

int watch = 0;  // the layer's watch; 0 without one
int companionWatch = 0;  // on the days hidden after 2009, which another calendar may change alone
BOOL pending = FALSE;  // another program changed the file since the month was read

// The selected line's entry, if the Items dialog has one: its record's offset, else -1.
LONG SelectedOffset(HWND dialog) {
  LRESULT line = SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_GETCURSEL, 0, 0);
  DayItem entry;
  if (line == LB_ERR || !GetDayItem(selectedDay, static_cast<SHORT>(line), &entry)) return -1;
  return entry.recordOffset;
}

// Whether the record at offset is in the file as the month was read: then it keeps its offset
// and its line in the list read again.
BOOL StillInFile(LONG offset) {
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  BOOL same = RecordUnchanged(file, offset, nullptr);
  _lclose(file);
  return same;
}

}  // namespace

void WatchDataFile(HWND window) {
  watch = W16WatchFile(DATA_FILE_NAME);
  OFSTRUCT of;
  char companion[OFS_MAXPATHNAME];
  if (watch && OpenFile(DATA_FILE_NAME, &of, OF_PARSE) != HFILE_ERROR && CompanionPath(of.szPathName, companion))
    companionWatch = W16WatchFile(companion);
  pending = FALSE;
  if (watch) SetTimer(window, WATCH_TIMER, WATCH_PERIOD_MS, NULL);
}

void EndDataFileWatch(HWND window) {
  if (!watch) return;
  KillTimer(window, WATCH_TIMER);
  W16EndWatch(watch);
  if (companionWatch) W16EndWatch(companionWatch);
  watch = companionWatch = 0;
}

void NoteChangesElsewhere() {
  if (watch && W16FileChanged(watch)) pending = TRUE;
  if (companionWatch && W16FileChanged(companionWatch)) pending = TRUE;
}

void ForgetOwnChanges() {
  if (watch) W16FileChanged(watch);
  if (companionWatch) W16FileChanged(companionWatch);
}

void DataFileWatchTick(HWND window) {
  NoteChangesElsewhere();
  if (!pending) return;
  HWND dialog = ItemsDialogWindow;
  if (!IsWindowEnabled(dialog ? dialog : window)) return;  // a question or a printout is under way
  LONG kept = dialog ? SelectedOffset(dialog) : -1;
  // The line the user chose stays chosen, or the list waits for the dialog's next opening.
  if (kept >= 0 && !StillInFile(kept)) return;
  pending = FALSE;
  ReloadMonthItems(window);
  InvalidateRect(window, NULL, FALSE);
  if (dialog) ListDayItems(dialog, kept);
}
