// The installer's entry: its one fixed sequence from start-up to the completion message, the
// start-up that finds and loads APPSETUP.INF, and the hidden main window that receives the
// user's request to leave.
#include "install.h"

HINSTANCE InstallInstance;
HWND MainWindow;
BOOL MonochromeScreen;

static const char kMainClass[] = "InstallMain";
static BOOL exitConfirming;  // a second request while the question is up is not asked again

BOOL RegisterInstallClass(const WNDCLASS* wc) {
  WNDCLASS known;
  if (GetClassInfo(wc->hInstance, wc->lpszClassName, &known)) return TRUE;
  return RegisterClass(wc) != 0;
}

// The current directory of the current drive as drive letter, colon, backslash and path.
static void TakeSourceDir() {
  UINT drive = DosGetDrive();
  wsprintf(SourceDir, "%c:\\", 'A' + drive - 1);
  char directory[MAX_DIR + 1];
  // The kernel gives the whole "C:\DIR"; one too long for SourceDir leaves the root.
  if (DosGetCurrentDir(drive, directory, sizeof directory) == 0 &&
      lstrlen(directory) <= MAX_SPEC)
    lstrcpy(SourceDir, directory);
}

BOOL InstallInit(HINSTANCE instance, HINSTANCE prevInstance) {
  InstallInstance = instance;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  char name[TEXT_SIZE];
  OFSTRUCT found;
  if (OpenFile(LoadText(IDS_INFNAME, name), &found, OF_EXIST) == HFILE_ERROR) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    MessageBox(nullptr, LoadText(IDS_NOINF, nullptr), SETUP_CAPTION, MB_ICONEXCLAMATION);
    return FALSE;
  }
  GlobalCompact(DWORD(-1));
  SetupDescription loaded = InfLoad(found.szPathName);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (!loaded) {
    MessageBox(nullptr, LoadText(IDS_NOMEMORY, nullptr), SETUP_CAPTION, MB_ICONEXCLAMATION);
    return FALSE;
  }
  HDC screen = GetDC(nullptr);
  MonochromeScreen = GetDeviceCaps(screen, NUMCOLORS) == 2;
  ReleaseDC(nullptr, screen);

  WNDCLASS wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = APPWNDPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = HandleFromValue<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMainClass;
  (void)prevInstance;  // each instance is its own process here: see RegisterInstallClass
  if (!RegisterInstallClass(&wc)) return FALSE;
  MainWindow = CreateWindow(kMainClass, "Install", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr,
                            nullptr, instance, nullptr);
  if (!MainWindow) return FALSE;
  if (!RegisterTextLineClass() || !RegisterProgressBarClass() || !CreateDdeClient()) return FALSE;
  TakeSourceDir();
  return TRUE;
}

LRESULT CALLBACK APPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDM_EXITREQUEST && !exitConfirming) {
        exitConfirming = TRUE;
        BOOL leave = ConfirmExit(IDS_NOTCOMPLETE);
        exitConfirming = FALSE;
        if (leave && IsWindow(hwnd)) {
          ProClose();
          DestroyWindow(hwnd);
        }
      }
      return 0;
    case WM_DESTROY:
      if (hwnd == MainWindow) MainWindow = nullptr;
      PostQuitMessage(0);
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The closing message: complete only when every file was copied and Program Manager carried out
// every command; otherwise it says what was not installed, with the stop icon of a failure.
static void TellCopyEnd(BOOL ranThrough) {
  char format[TEXT_SIZE], caption[TEXT_SIZE], text[2 * TEXT_SIZE + PM_ITEM_COMMAND_SIZE];
  if (ranThrough && CopyCounts.failed == 0 && ProgmanCounts.refused) {
    wsprintf(text, LoadText(IDS_PMREFUSED, format), ProgmanCounts.command);
    MessageBox(nullptr, text, SETUP_CAPTION, MB_OK | MB_ICONSTOP);
    return;
  }
  if (ranThrough && CopyCounts.failed == 0) {
    lstrcpy(text, LoadText(IDS_COMPLETE, nullptr));
    if (ProgmanCounts.noMenuEntry) {
      lstrcat(text, "\n");
      lstrcat(text, LoadText(IDS_PMNOMENU, nullptr));
    }
    MessageBox(nullptr, text, SETUP_CAPTION, ProgmanCounts.noMenuEntry ? MB_OK | MB_ICONEXCLAMATION : MB_OK);
    return;
  }
  if (ranThrough) {
    wsprintf(text, LoadText(IDS_INCOMPLETE, format), CopyCounts.failed);
    MessageBox(nullptr, text, SETUP_CAPTION, MB_OK | MB_ICONSTOP);
    return;
  }
  if (CopyCounts.listed)
    wsprintf(text, LoadText(IDS_STOPPED, format), CopyCounts.copied);
  else
    LoadText(IDS_NOFILES, text);
  MessageBox(nullptr, text, LoadText(IDS_INSTALLERROR, caption), MB_OK | MB_ICONSTOP);
}

// Whatever way the sequence ends, the windows it made and the description go with it.
static int InstallEnd(int exitCode) {
  if (DdeClientWindow) DestroyWindow(DdeClientWindow);
  DdeClientWindow = nullptr;
  if (MainWindow) DestroyWindow(MainWindow);  // takes the progress dialog it owns along
  if (InfCurrent) InfFree(InfCurrent);
  return exitCode;
}

int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR, int) {
  if (!InstallInit(instance, prevInstance)) return InstallEnd(0);
  for (;;) {
    if (!RunDialog(DLG_INSTALL, MainWindow, WSINSTALLDLG)) return InstallEnd(1);
    if (CheckFreeSpace()) break;
    ShowInstallError(IDS_NOSPACE);
  }
  ProOpen(MainWindow, 0);
  if (!CopyFileList(LoadText(IDS_APPSTUFF, nullptr))) {
    // A user who asked to leave has confirmed it already; every other stop is told.
    if (MainWindow) TellCopyEnd(FALSE);
    return InstallEnd(0);
  }
  BuildProgmanGroups(MainWindow);
  TellCopyEnd(TRUE);
  return InstallEnd(1);
}
