// The Items dialog: the selected day's items in a list, the text field, and the repeat rule's
// check boxes, whose enabled states follow the rule being edited.
#include "veltamo.h"

// Lets the user add, change and delete the items of selectedDay. EVENTDLG fills the controls when
// the dialog opens, then passes Edit, Delete and Add to handlers that work on the selected line. A
// list position doubles as the item's index within the day, so the list must keep GetDayItem's
// order; -1 stands for no line chosen. The repeat boxes start from the selected date's own week,
// weekday and month, until ShowRecordInDialog puts a stored record's rule in their place.
#define MAX_DAY_LINES 20

// Tells OnAdd that its save wrote nothing. ReadDayAgain sets it, and OnAdd clears it before a save
// and looks at it afterwards.
BOOL KeepItemToRetry = FALSE;
// Set while the dialog is open, else NULL. The file watch's tick uses it to choose the window
// whose enabled state it tests and to know whether there is a list to refresh.
HWND ItemsDialogWindow = NULL;

// The selected date's weekday and its occurrence among that weekday's days in the month.
static SHORT SelectedWeekday() { return DayOfWeek(shownMonth, selectedDay, shownYear); }
static SHORT SelectedOccurrence() { return WeekdayOrdinal(SelectedWeekday()); }

static void EnableItem(HWND dialog, int id, BOOL enable) {
  EnableWindow(GetDlgItem(dialog, id), enable);
}

// Checks the one box whose control id is checked and clears the others, so checked is an id and
// not an index. The ids of a group must be consecutive.
static void SetGroup(HWND dialog, int first, int count, int checked, BOOL enable) {
  for (int id = first; id < first + count; id++) {
    CheckDlgButton(dialog, id, id == checked ? 1 : 0);
    EnableItem(dialog, id, enable);
  }
}

// Returns the boxes to a rule that matches the selected date, disabled because the item does not
// repeat yet. Occurrence and month count from 1 and the weekday from 0: a third Tuesday in March
// checks IDC_WEEK_FIRST + 2 and IDC_MONTH_FIRST + 2. It also labels the button "Add", so a caller
// that wants "Modify" must set that afterwards.
void ResetRepeatControls(HWND dialog) {
  SHORT weekday = SelectedWeekday();
  CheckDlgButton(dialog, IDC_WEEKDAY_FIRST + weekday, 1);
  CheckDlgButton(dialog, IDC_REPEATING, 0);
  CheckDlgButton(dialog, IDC_DAYOFMONTH, 0);
  EnableItem(dialog, IDC_DAYOFMONTH, FALSE);
  SetGroup(dialog, IDC_WEEK_FIRST, 5, IDC_WEEK_FIRST + SelectedOccurrence() - 1, FALSE);
  SetGroup(dialog, IDC_WEEKDAY_FIRST, 7, IDC_WEEKDAY_FIRST + weekday, FALSE);
  SetGroup(dialog, IDC_MONTH_FIRST, 12, IDC_MONTH_FIRST + shownMonth - 1, FALSE);
  SetDlgItemText(dialog, IDC_ADD, "Add");
}

// Enables a group of boxes except the selected date's own one, which stays as it is.
static void EnableGroupBut(HWND dialog, int first, int count, int own) {
  for (int id = first; id < first + count; id++) {
    // After a reset the own box is checked and disabled. Leaving it disabled keeps the user from
    // clearing it, so a new rule still covers the selected date.
    if (id != own) EnableItem(dialog, id, TRUE);
  }
}

void EnableWeekdayRule(HWND dialog) {
  EnableGroupBut(dialog, IDC_WEEK_FIRST, 5, IDC_WEEK_FIRST + SelectedOccurrence() - 1);
  EnableGroupBut(dialog, IDC_WEEKDAY_FIRST, 7, IDC_WEEKDAY_FIRST + SelectedWeekday());
}

void EnableRepeatControls(HWND dialog) {
  EnableItem(dialog, IDC_DAYOFMONTH, TRUE);
  EnableWeekdayRule(dialog);
  EnableGroupBut(dialog, IDC_MONTH_FIRST, 12, IDC_MONTH_FIRST + shownMonth - 1);
}

// A rule by day of the month takes the place of the one by week and weekday. The boxes keep their
// check marks, so EnableWeekdayRule brings the same choice back.
void DisableWeekdayRule(HWND dialog) {
  for (int id = IDC_WEEK_FIRST; id < IDC_WEEK_FIRST + 5; id++) EnableItem(dialog, id, FALSE);
  for (int id = IDC_WEEKDAY_FIRST; id < IDC_WEEKDAY_FIRST + 7; id++) EnableItem(dialog, id, FALSE);
}

void ShowRecordInDialog(HWND dialog, SHORT line) {
  ItemRecord record;
  if (!ReadItemRecord(line, &record)) return;
  if (record.repeating == 1) {
    EnableRepeatControls(dialog);
    CheckDlgButton(dialog, IDC_REPEATING, 1);
  } else {
    ResetRepeatControls(dialog);
    CheckDlgButton(dialog, IDC_REPEATING, 0);
  }
  if (record.dayOfMonth > 0) {
    CheckDlgButton(dialog, IDC_DAYOFMONTH, 1);
    DisableWeekdayRule(dialog);
  } else {
    CheckDlgButton(dialog, IDC_DAYOFMONTH, 0);
    EnableWeekdayRule(dialog);
  }
  // The record's marks go in last, because ResetRepeatControls above has checked the boxes of the
  // selected date.
  for (int m = 0; m < 12; m++) CheckDlgButton(dialog, IDC_MONTH_FIRST + m, record.months[m] == 1);
  for (int w = 0; w < 5; w++) CheckDlgButton(dialog, IDC_WEEK_FIRST + w, record.weeks[w] == 1);
  for (int d = 0; d < 7; d++) CheckDlgButton(dialog, IDC_WEEKDAY_FIRST + d, record.weekdays[d] == 1);
}

static LRESULT LineCount(HWND dialog) {
  return SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_GETCOUNT, 0, 0);
}

static SHORT SelectedLine(HWND dialog) {
  LRESULT line = SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_GETCURSEL, 0, 0);
  return line == LB_ERR ? -1 : (SHORT)line;
}

static void InitItemsDialog(HWND dialog) {
  ResetRepeatControls(dialog);

  char dateLine[64];
  // A long English date such as "Wednesday, September 30, 2009" takes 29 characters, well within
  // the 64.
  wsprintf(dateLine, "%s, %s %d, %d", DayNames[SelectedWeekday()], MonthNames[shownMonth - 1],
           (int)selectedDay, (int)shownYear);
  SetDlgItemText(dialog, IDC_DATELINE, dateLine);

  ListDayItems(dialog, -1);

  // The dialog's font is not selected on this DC, so the system font's "D" sets the extent.
  HDC dc = GetDC(dialog);
  // GetTextExtent packs the width into the low word and the height into the high word.
  int width = LOWORD(GetTextExtent(dc, "D", 1));
  ReleaseDC(dialog, dc);
  // Long items can be scrolled sideways over 80 such widths: with a "D" 9 pixels wide, 720 pixels.
  SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_SETHORIZONTALEXTENT, 80 * width, 0);

  SetDlgItemText(dialog, IDC_ITEMTEXT, "");
  SetFocus(GetDlgItem(dialog, IDC_ITEMTEXT));
}

// Fills the list anew and selects the item whose record lies at keptOffset; callers pass -1 to
// select none. The offset identifies the item because emptying the list drops the selection.
void ListDayItems(HWND dialog, LONG keptOffset) {
  SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_RESETCONTENT, 0, 0);
  DayItem item;
  for (SHORT i = 0; GetDayItem(selectedDay, i, &item); i++) {
    SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_ADDSTRING, 0, (LPARAM)item.text);
    if (item.recordOffset == keptOffset) SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_SETCURSEL, i, 0);
  }
  // A full day takes no new item; a chosen line can still be modified.
  if (LineCount(dialog) < MAX_DAY_LINES)
    EnableItem(dialog, IDC_ADD, TRUE);
  else if (SelectedLine(dialog) < 0)
    EnableItem(dialog, IDC_ADD, FALSE);
}

// Brings month, list and button label back in step with the file, then tells the user. The owner
// may be the Items dialog, the main window or NULL.
void ReadDayAgain(HWND owner) {
  // Without the NULL test, a NULL owner would equal ItemsDialogWindow while no dialog is open, and
  // the code below would treat it as the dialog.
  BOOL dialog = owner != NULL && owner == ItemsDialogWindow;
  HWND main = dialog ? GetParent(owner) : owner;
  ReloadMonthItems(main);
  // The test matters: InvalidateRect with a NULL window repaints every window on the screen.
  if (main) InvalidateRect(main, NULL, FALSE);
  if (dialog) {
    ListDayItems(owner, -1);  // the chosen line may be gone: nothing is selected
    SetDlgItemText(owner, IDC_ADD, "Add");
  }
  StoreFailure(owner, "veltamo.cal was changed by another program. The items of this day were read again.",
               "Veltamo", MB_ICONEXCLAMATION);
  KeepItemToRetry = TRUE;
}

// Serves the button under both its labels: the selected line, or -1, tells the save functions
// which item is meant.
static void OnAdd(HWND dialog) {
  SHORT line = SelectedLine(dialog);
  // A TRUE left by an earlier ReadDayAgain would make a successful save look like one that wrote
  // nothing.
  KeepItemToRetry = FALSE;
  if (IsDlgButtonChecked(dialog, IDC_REPEATING)) {
    SaveRepeatingItem(dialog, line);
  } else {
    SaveSingleItem(dialog, line);
  }
  if (KeepItemToRetry) return;  // nothing written: what the user typed and chose stays, to try again
  if (line != -1) SetDlgItemText(dialog, IDC_ADD, "Add");
  if (LineCount(dialog) >= MAX_DAY_LINES) EnableItem(dialog, IDC_ADD, FALSE);
  SetFocus(GetDlgItem(dialog, IDC_ITEMTEXT));
  ResetRepeatControls(dialog);
  SetDlgItemText(dialog, IDC_ITEMTEXT, "");
}

static void OnEdit(HWND dialog) {
  SHORT line = SelectedLine(dialog);
  if (line == -1) return;
  ShowRecordInDialog(dialog, line);
  char text[ITEM_TEXT_SIZE];
  // LB_GETTEXT takes no buffer size, so a list line with its closing zero must fit into
  // ITEM_TEXT_SIZE characters.
  SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_GETTEXT, line, (LPARAM)text);
  SetDlgItemText(dialog, IDC_ITEMTEXT, text);
  // Must follow ShowRecordInDialog, which sets the label to "Add" for an item that does not
  // repeat.
  SetDlgItemText(dialog, IDC_ADD, "Modify");
  // Changing a line adds none, so the button works even on a day that already has MAX_DAY_LINES
  // items.
  EnableItem(dialog, IDC_ADD, TRUE);
}

static void OnDelete(HWND dialog) {
  SHORT line = SelectedLine(dialog);
  if (line == -1) return;
  // The line leaves the list only when the item was deleted, so that positions and item indices
  // still agree.
  if (DeleteDayItem(dialog, line)) {
    SendDlgItemMessage(dialog, IDC_ITEMLIST, LB_DELETESTRING, line, 0);
  }
  EnableItem(dialog, IDC_ADD, TRUE);
}

BOOL CALLBACK EVENTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ItemsDialogWindow = dialog;
      InitItemsDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // OK and Cancel differ only in the dialog's result, 1 or 2. Neither saves or undoes
        // anything, as Add and Delete act at once.
        case IDOK:
          // Cleared before EndDialog, so that the watch's tick no longer takes this window for an
          // open dialog.
          ItemsDialogWindow = NULL;
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          ItemsDialogWindow = NULL;
          EndDialog(dialog, 2);
          return TRUE;
        case IDC_EDIT:
          OnEdit(dialog);
          break;
        case IDC_DELETE:
          OnDelete(dialog);
          break;
        case IDC_ADD:
          OnAdd(dialog);
          break;
        case IDC_REPEATING:
          if (IsDlgButtonChecked(dialog, IDC_REPEATING)) {
            EnableRepeatControls(dialog);
          } else {
            ResetRepeatControls(dialog);
          }
          break;
        case IDC_DAYOFMONTH:
          if (IsDlgButtonChecked(dialog, IDC_DAYOFMONTH)) {
            DisableWeekdayRule(dialog);
          } else {
            EnableWeekdayRule(dialog);
          }
          break;
      }
      return FALSE;
  }
  return FALSE;
}
