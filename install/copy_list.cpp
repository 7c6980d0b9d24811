// The installer's side of copying: the walk over app.copy.appstuff with the progress bar's
// range, the callback that turns the engine's questions into dialogs and progress, and the
// message pump between files through which the user can leave.
#include "install.h"

// Drains the whole queue without waiting. WM_QUIT is removed here and not posted again, so the
// FALSE result is its only trace and the caller must act on it.
BOOL PumpMessages() {
  BOOL answer = TRUE;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      answer = FALSE;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_F3) {
      // Posted, not sent, so the request is dispatched by a later pass of this loop.
      if (MainWindow) PostMessage(MainWindow, WM_COMMAND, IDM_EXITREQUEST, 0);
    } else {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return answer;
}

CopyTally CopyCounts;
static BOOL entryFailed;  // the entry in hand was passed over after an error
static BOOL diskConfirmed;  // the insert-disk dialog was answered with OK for the entry in hand
static char entryFile[MAX_DIR + 1];  // the file name of the entry in hand

WORD CALLBACK InstallCopyCallback(WORD kind, WORD value, LPSTR text) {
  char field[MAX_DIR + 1];
  switch (kind) {
    case CB_ERROR: {
      WORD answer = WORD(ShowCopyError(value, text));
      if (answer == CB_GO_ON) {
        ++CopyCounts.failed;
        entryFailed = TRUE;
      }
      return answer;
    }
    case CB_PROGRESS:
      if (value == 0) {
        entryFailed = FALSE;
        diskConfirmed = FALSE;
        InfGetField(text, 1, field, sizeof field);
        lstrcpyn(entryFile, FileNamePart(field), sizeof entryFile);
        if (InfGetField(text, 2, field, sizeof field)) {
          char format[TEXT_SIZE];
          ProSetText(IDC_PROLINE2, LoadText(IDS_COPYING, format), field);
        }
      }
      if (value == 100) {
        if (!entryFailed) ++CopyCounts.copied;
        ProAdvance(1);
      }
      return PumpMessages() ? 1 : 0;
    case CB_DISK: {
      // Asked again for the same entry: the folder confirmed last time did not hold the file.
      if (diskConfirmed) TellFolderRefused(text, entryFile);
      ProposeSiblingDisk(char(value), text);
      WORD answer = WORD(PromptForDisk(char(value), text));
      diskConfirmed = answer == CB_RETRY;
      return answer;
    }
    case CB_FILTER:
      InfGetField(text, 1, field, sizeof field);
      return FileNamePart(field)[0] == '*' ? 0 : 1;
    case CB_BEGIN:
      SetErrorMode(SEM_FAILCRITICALERRORS);
      return 1;
    case CB_END:
      SetErrorMode(0);
      return 1;
  }
  return 0;
}

// FALSE for a missing or empty section or a copy that ended early; entries passed over after
// errors still give TRUE.
BOOL CopyFileList(LPCSTR sectionName) {
  char section[TEXT_SIZE], field[MAX_DIR + 1];
  lstrcpyn(section, sectionName, sizeof section);
  LPCSTR first = InfFindSection(nullptr, section);
  CopyCounts = CopyTally{first && first[0], 0, 0};
  if (!CopyCounts.listed) return FALSE;
  ProSetText(IDC_PROLINE1, "%s", LoadText(IDS_COPYINGFILES, nullptr));
  WORD total = 0;
  for (LPCSTR line = first; line; line = InfNextLine(line)) {
    InfGetField(line, 1, field, sizeof field);
    // Two plain lines and one "#" line naming a section of five lines make 7.
    total = WORD(total + (field[0] == '#' ? InfCountLines(InfFindSection(nullptr, field + 1)) : 1));
  }
  ProSetRange(total);
  WORD result = 0;
  for (LPCSTR line = first; line && result == 0; line = InfNextLine(line)) {
    char source[MAX_DIR + 1], destination[MAX_DIR + 1];
    InfGetField(line, 1, source, sizeof source);
    InfGetField(line, 2, destination, sizeof destination);
    result = CopyEntries(source, destination, InstallCopyCallback);
  }
  return result == 0;
}
