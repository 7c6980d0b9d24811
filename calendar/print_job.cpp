// What both printouts share: the printer named by WIN.INI's Device entry, the print-job frame
// with its abort procedure and its cancel dialog, and Printer Setup through the driver's own
// setup entry.
#include "veltamo.h"

SHORT PrintJobKind;
SHORT PrintCancelled;
HWND AbortDialogWindow;

BOOL SplitDeviceEntry(LPSTR buffer, LPSTR* device, LPSTR* driver, LPSTR* port) {
  *device = buffer;
  *driver = NULL;
  *port = NULL;
  if (!buffer[0]) return FALSE;
  for (LPSTR p = buffer; *p;) {
    if (*p != ',') {
      p = AnsiNext(p);
      continue;
    }
    *p++ = 0;
    while (*p == ' ') p = AnsiNext(p);
    if (*driver == NULL) {
      *driver = p;
    } else {
      *port = p;  // the rest of the entry, further commas and all
      break;
    }
  }
  return TRUE;
}

SHORT ReadDeviceEntry(PRINTERENTRY* entry) {
  entry->device = entry->driver = entry->port = NULL;
  int length = GetProfileString("windows", "Device", "", entry->buffer, sizeof entry->buffer);
  if (length == 0) return DEVICE_MISSING;
  // A full buffer may hold a cut entry, whose port or driver would name another printer: read
  // once more into a larger buffer to tell.
  if (length == (int)sizeof entry->buffer - 1) {
    char probe[sizeof entry->buffer + 1];
    if (GetProfileString("windows", "Device", "", probe, sizeof probe) > length) return DEVICE_TOO_LONG;
  }
  SplitDeviceEntry(entry->buffer, &entry->device, &entry->driver, &entry->port);
  return DEVICE_READ;
}

HDC CreatePrinterContext() {
  PRINTERENTRY entry;
  if (ReadDeviceEntry(&entry) != DEVICE_READ) return NULL;
  return CreateDC(entry.driver, entry.device, entry.port, NULL);
}

// The driver module's file name, "DRV1.DRV" (a driver field that names the file already stays
// as it is); FALSE when the field is missing or too long for the 16-character name, so that no
// other module is loaded in its place.
static BOOL DriverFileName(LPCSTR driver, char name[16]) {
  if (driver == NULL || driver[0] == 0) return FALSE;
  int length = lstrlen(driver);
  BOOL named = length > 4 && lstrcmpi(driver + length - 4, ".DRV") == 0;
  if (length > (named ? 15 : 15 - 4)) return FALSE;
  lstrcpy(name, driver);
  if (!named) lstrcat(name, ".DRV");
  return TRUE;
}

static void CannotSetUp(HWND window) {
  MessageBeep(0);
  MessageBox(window, "The printer's setup cannot be opened", NULL, MB_ICONHAND);
}

BOOL PrinterSetup(HWND window) {
  PRINTERENTRY entry;
  SHORT read = ReadDeviceEntry(&entry);
  if (read == DEVICE_MISSING) return FALSE;
  char fileName[16];
  if (read == DEVICE_TOO_LONG || !DriverFileName(entry.driver, fileName)) {
    CannotSetUp(window);
    return FALSE;
  }
  HINSTANCE library = LoadLibrary(fileName);
  if (HandleValue(library) < 32) {
    CannotSetUp(window);
    return FALSE;
  }
  LPFNDEVMODE deviceMode = (LPFNDEVMODE)GetProcAddress(library, "DEVICEMODE");
  if (deviceMode == NULL) {
    FreeLibrary(library);
    CannotSetUp(window);
    return FALSE;
  }
  deviceMode(window, library, entry.device, entry.port);
  FreeLibrary(library);
  return TRUE;
}

BOOL CALLBACK ABORTPROC(HDC printer, int code) {
  MSG msg;
  while (PrintCancelled == 0 && PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The program is asked to end: the job stops and the quit goes back for the main loop.
      PostQuitMessage((int)msg.wParam);
      PrintCancelled = 1;
      break;
    }
    if (!IsDialogMessage(AbortDialogWindow, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return PrintCancelled == 0;
}

BOOL CALLBACK ABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetFocus(GetDlgItem(dialog, IDCANCEL));
      char line[52];
      wsprintf(line, PrintJobKind == PRINT_CALENDAR ? "%s %d Calendar" : "%s %d Events",
               (LPCSTR)MonthNames[shownMonth - 1], (int)shownYear);
      SetDlgItemText(dialog, IDC_ABORTLINE, line);
      return TRUE;
    }
    case WM_COMMAND:
      PrintCancelled = 1;
      return TRUE;
  }
  return FALSE;
}

static void FailJob(HWND window, LPCSTR text) {
  MessageBeep(0);
  MessageBox(window, text, NULL, MB_ICONHAND);
}

// Why the printer failed: its driver's own sentence when it keeps one, else the words for the
// escape's result.
static void PrinterFailure(HDC printer, int code, LPSTR reason, int size) {
  if (Escape(printer, W16_GETPRINTERROR, size, NULL, reason) > 0) return;
  lstrcpyn(reason,
           code == SP_OUTOFDISK     ? "There is not enough disk space for the printout."
           : code == SP_OUTOFMEMORY ? "There is not enough memory for the printout."
                                    : "The printer reported an error.",
           size);
}

// A message of the frame followed, after an empty line, by the reason.
static void FailJobBecause(HWND window, LPCSTR text, LPCSTR reason) {
  char message[400];
  wsprintf(message, "%s\n\n%s", text, reason);
  FailJob(window, message);
}

BOOL RunPrintJob(HWND window, SHORT kind, LPCSTR documentName, const PRINTSTEP* step) {
  PrintJobKind = kind;
  PrintCancelled = 0;
  HCURSOR kept = SetCursor(LoadCursor(NULL, IDC_WAIT));

  HDC printer = CreatePrinterContext();
  if (printer == NULL) {
    SetCursor(kept);
    PRINTERENTRY entry;
    if (ReadDeviceEntry(&entry) == DEVICE_TOO_LONG) {
      char reason[80];
      wsprintf(reason, "The printer entry (Device) of WIN.INI is longer than %d characters.",
               (int)sizeof entry.buffer - 1);
      FailJobBecause(window, "Cannot print this month", reason);
    } else {
      FailJob(window, "Cannot print this month");
    }
    return FALSE;
  }

  FARPROC dialogProc = MakeProcInstance((FARPROC)ABORTDLG, instance);
  FARPROC abortProc = MakeProcInstance((FARPROC)ABORTPROC, instance);
  Escape(printer, SETABORTPROC, 0, (const void*)abortProc, NULL);

  int started = Escape(printer, STARTDOC, 4, documentName, NULL);
  if (started < 0) {
    SetCursor(kept);
    char reason[256];
    PrinterFailure(printer, started, reason, sizeof reason);
    FailJobBecause(window, "Unable to start print job", reason);
    FreeProcInstance(dialogProc);
    FreeProcInstance(abortProc);
    DeleteDC(printer);
    return FALSE;
  }

  PrintCancelled = 0;
  AbortDialogWindow = CreateDialog(instance, "AbortDlg", window, (DLGPROC)dialogProc);
  if (AbortDialogWindow == NULL) {
    SetCursor(kept);
    FailJob(window, "NULL Abort window handle");
    FreeProcInstance(dialogProc);
    FreeProcInstance(abortProc);
    // Nothing was drawn: the document is given up rather than printed as an empty page.
    Escape(printer, ABORTDOC, 0, NULL, NULL);
    DeleteDC(printer);
    return FALSE;
  }

  ShowWindow(AbortDialogWindow, SW_SHOWNORMAL);
  EnableWindow(window, FALSE);
  SetCursor(kept);

  BOOL finish = step->draw(printer);
  int ended = 1;
  if (PrintCancelled == 0 && finish) {
    ended = Escape(printer, NEWFRAME, 0, NULL, NULL);
    // A cancel inside the last page's NEWFRAME has ended the job already: no ENDDOC after it.
    if (ended >= 0 && PrintCancelled == 0) ended = Escape(printer, ENDDOC, 0, NULL, NULL);
  } else if (PrintCancelled == 0) {
    ended = SP_ERROR;  // a page break of the printout failed
  }
  // Only the user's cancel ends a job quietly: a printout that did not arrive is told.
  BOOL failed = ended < 0 && PrintCancelled == 0 && ended != SP_APPABORT && ended != SP_USERABORT;
  char reason[256];
  if (failed) PrinterFailure(printer, ended, reason, sizeof reason);

  EnableWindow(window, TRUE);
  DestroyWindow(AbortDialogWindow);
  AbortDialogWindow = NULL;
  FreeProcInstance(dialogProc);
  FreeProcInstance(abortProc);
  if (step->release) step->release(printer);
  DeleteDC(printer);
  if (failed) FailJobBecause(window, "Unable to finish print job", reason);
  return TRUE;
}
