// The small window operations every installer dialog uses: texts from the string table, texts
// supplied by the description, centring, running a dialog, and the two message boxes.
#include "install.h"

static char sharedText[TEXT_SIZE];

LPSTR LoadText(UINT id, LPSTR buffer) {
  if (!buffer) buffer = sharedText;
  if (LoadString(InstallInstance ? InstallInstance : W16GetInstance(), id, buffer, TEXT_SIZE) <= 0)
    buffer[0] = 0;
  return buffer;
}

// A window text that names a key of the description ("dialog.caption") becomes its value.
static void ExpandOne(HWND hwnd) {
  char value[TEXT_SIZE];
  GetWindowText(hwnd, sharedText, sizeof sharedText);
  if (sharedText[0] && InfLookup(sharedText, value, sizeof value)) SetWindowText(hwnd, value);
}

void ExpandWindowTexts(HWND hwnd) {
  ExpandOne(hwnd);
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ExpandWindowTexts(child);
}

void CenterDialog(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 3;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ExpandWindowTexts(dialog);
  if (MainWindow && GetParent(dialog) == MainWindow) EnableWindow(MainWindow, TRUE);
}

int RunDialog(int templateNumber, HWND owner, DLGPROC proc) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(proc), InstallInstance);
  if (!instance) return 0;
  int result = DialogBox(InstallInstance, MAKEINTRESOURCE(templateNumber), owner,
                         reinterpret_cast<DLGPROC>(instance));
  FreeProcInstance(instance);
  return result;
}

BOOL ConfirmExit(UINT textId) {
  char text[TEXT_SIZE], caption[TEXT_SIZE];
  return MessageBox(nullptr, LoadText(textId, text), LoadText(IDS_INSTALLERROR, caption),
                    MB_SYSTEMMODAL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_YESNO) == IDYES;
}

void ShowInstallError(UINT textId) {
  char text[TEXT_SIZE];
  MessageBox(nullptr, LoadText(textId, text), "Install Error",
             MB_SYSTEMMODAL | MB_ICONEXCLAMATION | MB_OK);
}
