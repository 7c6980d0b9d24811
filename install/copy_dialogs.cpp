// The dialogs of copying: the insert-disk dialog, which asks where a disk is, and the File Copy
// Error dialog with the DOS error's text and Retry, Ignore and Exit.
#include <cstring>

#include "install.h"

#define LOW_SPACE 50000L  // below this on the current drive a write error is a full disk
#define NETWORK_TEXT 32   // the text that codes above 32 share

// What the running dialog shows or fills; valid only while it runs.
static LPCSTR errorMessage;
static char diskDesignator;
static LPSTR diskDirectory;

// Appends as much of text as fits in a message of ERROR_TEXT_SIZE.
static void Append(LPSTR message, LPCSTR text) {
  size_t length = strlen(message);
  lstrcpyn(message + length, text, int(ERROR_TEXT_SIZE - length));
}

void CopyErrorText(WORD code, LPCSTR name, LPSTR message) {
  char text[TEXT_SIZE];
  message[0] = 0;
  // Text 20000 is the format for codes without a text of their own, not the text of code 0.
  if (code == 0 || !LoadText(IDS_DOSERROR + code, text)[0]) {
    if (code <= 32)
      wsprintf(text, LoadText(IDS_DOSERROR, nullptr), code);
    else
      LoadText(IDS_DOSERROR + NETWORK_TEXT, text);
  }
  Append(message, text);
  Append(message, "\n");
  if (code == DOSERR_WRITE_FAULT && DosGetDiskFree(0) < LOW_SPACE)
    Append(message, LoadText(IDS_LOWSPACE, text));
  Append(message, name ? name : "");
}

int ShowCopyError(WORD code, LPCSTR name) {
  char message[ERROR_TEXT_SIZE];
  CopyErrorText(code, name, message);
  errorMessage = message;
  int answer = RunDialog(DLG_COPYERROR, GetActiveWindow(), WSERRORDLG);
  errorMessage = nullptr;
  return answer;
}

BOOL CALLBACK WSERRORDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, IDC_ERRORTEXT, errorMessage ? errorMessage : "");
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      // Esc and the system menu's Close do nothing: one of the three buttons must be chosen.
      switch (LOWORD(wParam)) {
        case IDC_ERROR_EXIT: EndDialog(dialog, 0); break;
        case IDC_ERROR_RETRY: EndDialog(dialog, 2); break;
        case IDC_ERROR_IGNORE: EndDialog(dialog, 1); break;
      }
      return TRUE;
  }
  return FALSE;
}

void ProposeSiblingDisk(char designator, LPSTR directory) {
  if (DosIsDirectory(directory)) return;
  char key[2] = {designator, 0}, value[MAX_DIR + 1], folder[MAX_DIR + 1], disks[TEXT_SIZE];
  if (!InfGetValue(nullptr, LoadText(IDS_DISKS, disks), key, value, sizeof value)) return;
  InfGetField(value, 1, folder, sizeof folder);
  if (!folder[0] || folder[0] != '.') return;  // an absolute folder has no sibling
  char sibling[MAX_SPEC + 1];
  lstrcpyn(sibling, SourceDir, sizeof sibling);
  TrimToDirectory(sibling);
  if (AppendPathName(sibling, sizeof sibling, folder) && DosIsDirectory(sibling))
    lstrcpy(directory, sibling);
}

void TellFolderRefused(LPCSTR directory, LPCSTR fileName) {
  char format[TEXT_SIZE], text[TEXT_SIZE + 2 * MAX_SPEC + MAX_FILENAME], caption[TEXT_SIZE];
  if (DosIsDirectory(directory))
    wsprintf(text, LoadText(IDS_NOTINFOLDER, format), fileName, directory);
  else
    wsprintf(text, LoadText(IDS_NOFOLDER, format), directory);
  // The caption of the dialog it comes back to.
  if (!InfLookup("dialog.caption", caption, sizeof caption)) lstrcpy(caption, SETUP_CAPTION);
  MessageBeep(0);
  MessageBox(GetActiveWindow(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

int PromptForDisk(char designator, LPSTR directory) {
  diskDesignator = designator;
  diskDirectory = directory;
  int answer = RunDialog(DLG_DISK, GetActiveWindow(), WSDISKDLG);
  diskDirectory = nullptr;
  return answer;
}

BOOL CALLBACK WSDISKDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      char key[2] = {diskDesignator, 0}, value[MAX_DIR + 1], label[MAX_DIR + 1], disks[TEXT_SIZE];
      InfGetValue(nullptr, LoadText(IDS_DISKS, disks), key, value, sizeof value);
      InfGetField(value, 2, label, sizeof label);
      SetDlgItemText(dialog, IDC_DISKLABEL, label);
      // The engine's buffer keeps MAX_SPEC characters; no more can be typed.
      SendDlgItemMessage(dialog, IDC_DISKDIR, EM_LIMITTEXT, MAX_SPEC, 0);
      SetDlgItemText(dialog, IDC_DISKDIR, diskDirectory);
      CenterDialog(dialog);
      MessageBeep(0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          GetDlgItemText(dialog, IDC_DISKDIR, diskDirectory, MAX_SPEC + 1);
          lstrcpyn(SourceDir, diskDirectory, sizeof SourceDir);
          EndDialog(dialog, 2);
          break;
        case IDCANCEL:
          EndDialog(dialog, 1);
          break;
      }
      return TRUE;
  }
  return FALSE;
}
