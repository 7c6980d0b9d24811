// The Installation dialog, which proposes the description's directory and takes the one typed,
// and the check that the destination drive has the space the description asks for.
#include "install.h"

DWORD NeededSpace(LPCSTR value) {
  DWORD needed = 0;
  for (; *value >= '0' && *value <= '9'; ++value) {
    DWORD digit = DWORD(*value - '0');
    // A count beyond 32 bits can never be free: it stays at the largest one.
    if (needed > (0xFFFFFFFFu - digit) / 10) return 0xFFFFFFFFu;
    needed = needed * 10 + digit;
  }
  return needed;
}

int DestinationDrive(LPCSTR directory) {
  char letter = directory[0];
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z' || directory[1] != ':') return 0;
  return letter - 64;
}

BOOL CheckFreeSpace() {
  char value[MAX_DIR + 1], name[TEXT_SIZE];
  DWORD needed = InfLookup(LoadText(IDS_MINSPACE, name), value, sizeof value) ? NeededSpace(value)
                                                                                : 0;
  int drive = DestinationDrive(DestinationDir);
  // Drive 0 would be the current drive: a destination without a drive letter names none.
  LONG free = drive ? DosGetDiskFree(UINT(drive)) : -1;
  // Compared without sign, so that a need above 2 GB is not taken for a negative one.
  return free >= 0 && DWORD(free) >= needed;
}

BOOL CALLBACK WSINSTALLDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      char directory[MAX_DIR + 1], name[TEXT_SIZE];
      InfLookup(LoadText(IDS_DEFDIR, name), directory, sizeof directory);
      HWND field = GetDlgItem(dialog, IDC_DESTDIR);
      // No more can be typed than DestinationDir keeps, so what is typed is what is used.
      SendMessage(field, EM_LIMITTEXT, MAX_DESTDIR, 0);
      directory[MAX_DESTDIR] = 0;
      SetWindowText(field, directory);
      SetFocus(field);
      int length = lstrlen(directory);
      SendMessage(field, EM_SETSEL, 0, MAKELPARAM(length, length));
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          GetDlgItemText(dialog, IDC_DESTDIR, DestinationDir, sizeof DestinationDir);
          EndDialog(dialog, 1);
          break;
        case IDCANCEL:
          if (ConfirmExit(IDS_NOTCOMPLETE)) EndDialog(dialog, 0);
          break;
      }
      return TRUE;
    case WM_SYSCOMMAND:
      return (wParam & 0xFFF0) == SC_TASKLIST;
  }
  return FALSE;
}
