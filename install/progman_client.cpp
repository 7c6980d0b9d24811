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
  // directory that already ends in one, such as the root C:\. A program path with a blank is
  // put in quotes, so that Program Manager does not take the rest of it for arguments.
  int length = lstrlen(DestinationDir);
  bool separator = length > 0 && DestinationDir[length - 1] == '\\';
  LPCSTR name = FileNamePart(programFile);
  bool blank = strpbrk(DestinationDir, " \t") || strpbrk(name, " \t");
  if (length + (separator ? 0 : 1) + lstrlen(name) + (blank ? 2 : 0) >= size) return FALSE;
  wsprintf(commandLine, separator ? "%s%s%s%s" : "%s%s\\%s%s", blank ? "\"" : "", DestinationDir,
           name, blank ? "\"" : "");
  return TRUE;
}

ProgmanTally ProgmanCounts;

BOOL QuoteCommandField(LPCSTR text, BOOL quoted, LPSTR out, int size) {
  // Blanks inside need no quotes: Program Manager keeps them, and trims only those at the ends,
  // which a field of the description never has.
  if (!quoted) quoted = strpbrk(text, ",()[]\"") != nullptr;
  int n = 0;
  auto put = [&](char c) {
    if (n < size) out[n] = c;
    ++n;
  };
  if (quoted) put('"');
  for (LPCSTR p = text; *p; ++p) {
    if (*p == '"') put('"');
    put(*p);
  }
  if (quoted) put('"');
  put(0);
  if (n > size) {
    if (size > 0) out[0] = 0;
    return FALSE;
  }
  return TRUE;
}

// Remembers the first command Program Manager did not carry out, for the closing message.
static void NoteRefused(LPCSTR command) {
  if (ProgmanCounts.refused) return;
  ProgmanCounts.refused = TRUE;
  lstrcpyn(ProgmanCounts.command, command, sizeof ProgmanCounts.command);
}

// Formats a command and sends it; one that does not fit its buffer is not sent, as a cut name
// would act on another group or item. A checked command that is refused, or cannot be formed,
// is noted; the answer to deletegroup is not checked, as the group need not exist.
static BOOL SendCommand(BOOL checked, int size, LPCSTR format, ...) {
  if (!programManager) return FALSE;
  char command[1024];
  va_list args;
  va_start(args, format);
  int length = wvsprintf(command, format, args);
  va_end(args);
  if (length < 0 || length >= size) {
    if (checked) NoteRefused(command);
    return FALSE;
  }
  WORD status = DdeExecute(programManager, command);
  if (checked && !(status & DDE_FACK)) NoteRefused(command);
  if ((status & DDE_FACK) && (status & DDE_APPSTATUS) == PM_NO_MENU_ENTRY)
    ProgmanCounts.noMenuEntry = TRUE;
  return TRUE;
}

// A group's name as a command's field; FALSE when it cannot be one.
static BOOL GroupField(LPCSTR name, LPSTR field) {
  if (QuoteCommandField(name, FALSE, field, PM_GROUP_COMMAND_SIZE)) return TRUE;
  NoteRefused(name);
  return FALSE;
}

HWND PmStartGroup(LPCSTR name, BOOL replace) {
  char field[PM_GROUP_COMMAND_SIZE];
  if (!GroupField(name, field)) return nullptr;
  if (lstrlen(field) + int(sizeof "[deletegroup()]") > PM_GROUP_COMMAND_SIZE) {
    NoteRefused(name);
    return nullptr;
  }
  if (!programManager) {
    HWND server = DdeConnect("PROGMAN", "PROGMAN");
    if (!server) return nullptr;
    programManager = server;
    BringWindowToTop(server);
    ShowWindow(server, SW_RESTORE);
    EnableWindow(server, FALSE);
  }
  if (replace) SendCommand(FALSE, PM_GROUP_COMMAND_SIZE, "[deletegroup(%s)]", field);
  SendCommand(TRUE, PM_GROUP_COMMAND_SIZE, "[creategroup(%s)]", field);
  return programManager;
}

void PmAddItem(LPCSTR commandLine, LPCSTR caption, LPCSTR iconFile, WORD iconIndex) {
  char line[PM_ITEM_COMMAND_SIZE], title[PM_ITEM_COMMAND_SIZE], icon[PM_ITEM_COMMAND_SIZE];
  if (!QuoteCommandField(commandLine, FALSE, line, sizeof line) ||
      !QuoteCommandField(caption, TRUE, title, sizeof title) ||
      !QuoteCommandField(iconFile ? iconFile : "", FALSE, icon, sizeof icon)) {
    NoteRefused(caption);
    return;
  }
  SendCommand(TRUE, PM_ITEM_COMMAND_SIZE, "[additem(%s,%s,%s,%d)]", line, title, icon, iconIndex);
}

void PmFinish() {
  if (!programManager) return;
  EnableWindow(programManager, TRUE);
  // A Program Manager that ends without answering its exit has still done all it was asked.
  SendCommand(FALSE, PM_GROUP_COMMAND_SIZE, "[exitprogman(1)]");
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
    else
      NoteRefused(caption);
  }
}

void BuildProgmanGroups(HWND owner) {
  ProgmanCounts = ProgmanTally{};
  WriteProgmanWindow();
  char section[TEXT_SIZE], name[MAX_DIR + 1], second[MAX_DIR + 1], field[PM_GROUP_COMMAND_SIZE];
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
      if (GroupField(name, field)) SendCommand(TRUE, PM_GROUP_COMMAND_SIZE, "[showgroup(%s,2)]", field);
    }
    for (LPCSTR line = groups; line; line = InfNextLine(line)) {
      if (!InfGetField(line, 2, second, sizeof second)) continue;
      InfGetField(line, 1, name, sizeof name);
      if (GroupField(name, field)) SendCommand(TRUE, PM_GROUP_COMMAND_SIZE, "[creategroup(%s)]", field);
      break;
    }
    PmFinish();
  }
  ProClose();
}
