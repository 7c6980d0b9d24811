// The Program Manager phase: the window placement in progman.ini, then the groups and items of
// the description sent as DDE execute commands, with the progress dialog showing each of them.
#include <cstdarg>
#include <cstring>

#include "install.h"

static HWND programManager;

void WriteProgmanWindow() {
  HDC screen = GetDC(nullptr);
  int w = GetDeviceCaps(screen, HORZRES), h = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  char value[64];
  wsprintf(value, "%d %d %d %d 1", w / 10, h / 10, w - w / 10, h - 2 * (h / 10));
  WritePrivateProfileString("Settings", "Window", value, "progman.ini");
}

BOOL ItemCommandLine(LPCSTR programFile, LPSTR commandLine, int size) {
  // The backslash always goes between, also after a bare drive ("C:"), but not twice after a
  // directory that already ends in one, such as the root C:\.
  int length = lstrlen(DestinationDir);
  bool separator = length > 0 && DestinationDir[length - 1] == '\\';
  LPCSTR name = FileNamePart(programFile);
  if (length + (separator ? 0 : 1) + lstrlen(name) >= size) return FALSE;
  wsprintf(commandLine, separator ? "%s%s" : "%s\\%s", DestinationDir, name);
  return TRUE;
}

// Formats a command and sends it; one that does not fit its buffer is not sent, as a cut name
// would act on another group or item.
static BOOL SendCommand(int size, LPCSTR format, ...) {
  if (!programManager) return FALSE;
  char command[1024];
  va_list args;
  va_start(args, format);
  int length = wvsprintf(command, format, args);
  va_end(args);
  if (length < 0 || length >= size) return FALSE;
  DdeExecute(programManager, command);
  return TRUE;
}

HWND PmStartGroup(LPCSTR name, BOOL replace) {
  if (lstrlen(name) + int(sizeof "[deletegroup()]") > PM_GROUP_COMMAND_SIZE) return nullptr;
  if (!programManager) {
    HWND server = DdeConnect("PROGMAN", "PROGMAN");
    if (!server) return nullptr;
    programManager = server;
    BringWindowToTop(server);
    ShowWindow(server, SW_RESTORE);
    EnableWindow(server, FALSE);
  }
  if (replace) SendCommand(PM_GROUP_COMMAND_SIZE, "[deletegroup(%s)]", name);
  SendCommand(PM_GROUP_COMMAND_SIZE, "[creategroup(%s)]", name);
  return programManager;
}

void PmAddItem(LPCSTR commandLine, LPCSTR caption, LPCSTR iconFile, WORD iconIndex) {
  SendCommand(PM_ITEM_COMMAND_SIZE, "[additem(%s,\"%s\",%s,%d)]", commandLine, caption,
              iconFile ? iconFile : "", iconIndex);
}

void PmFinish() {
  if (!programManager) return;
  EnableWindow(programManager, TRUE);
  SendCommand(PM_GROUP_COMMAND_SIZE, "[exitprogman(1)]");
  programManager = nullptr;
}

static WORD LeadingNumber(LPCSTR text) {
  WORD n = 0;
  for (; *text >= '0' && *text <= '9'; ++text) n = WORD(n * 10 + (*text - '0'));
  return n;
}

static void AddGroupItems(LPCSTR group) {
  for (LPCSTR line = InfFindSection(nullptr, group); line; line = InfNextLine(line)) {
    char caption[MAX_DIR + 1], program[MAX_DIR + 1], icon[MAX_DIR + 1], index[MAX_DIR + 1];
    char commandLine[PM_ITEM_COMMAND_SIZE];
    InfGetField(line, 1, caption, sizeof caption);
    InfGetField(line, 2, program, sizeof program);
    InfGetField(line, 3, icon, sizeof icon);
    WORD iconIndex = InfGetField(line, 4, index, sizeof index) ? LeadingNumber(index) : 0;
    ProSetText(IDC_PROLINE3, "%s", caption);
    if (ItemCommandLine(program, commandLine, sizeof commandLine))
      PmAddItem(commandLine, caption, icon[0] ? icon : nullptr, iconIndex);
  }
}

void BuildProgmanGroups(HWND owner) {
  WriteProgmanWindow();
  char section[TEXT_SIZE], name[MAX_DIR + 1], second[MAX_DIR + 1];
  LPCSTR groups = InfFindSection(nullptr, LoadText(IDS_PMGROUPS, section));
  if (!groups || !groups[0]) return;
  ProOpen(owner, 0);
  ProSetText(IDC_PROLINE1, "%s", LoadText(IDS_BUILDINGPM, nullptr));
  ProSetRange(WORD(InfCountLines(groups)));
  for (LPCSTR line = groups; line; line = InfNextLine(line)) {
    InfGetField(line, 1, name, sizeof name);
    ProSetText(IDC_PROLINE2, "%s", name);
    if (PmStartGroup(name, TRUE)) AddGroupItems(name);
    ProAdvance(1);
  }
  // With no conversation the closing commands have nobody to go to and are skipped.
  if (programManager) {
    for (LPCSTR line = groups; line; line = InfNextLine(line)) {
      if (InfGetField(line, 2, second, sizeof second) && second[0]) continue;
      InfGetField(line, 1, name, sizeof name);
      SendCommand(PM_GROUP_COMMAND_SIZE, "[showgroup(%s,2)]", name);
    }
    for (LPCSTR line = groups; line; line = InfNextLine(line)) {
      if (!InfGetField(line, 2, second, sizeof second)) continue;
      InfGetField(line, 1, name, sizeof name);
      SendCommand(PM_GROUP_COMMAND_SIZE, "[creategroup(%s)]", name);
      break;
    }
    PmFinish();
  }
  ProClose();
}
