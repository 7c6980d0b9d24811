// File Open and File Save As as Windows 3.1 showed them: "File Name:" over the files of the
// chosen type, "Directories:" with the current path over its folders ("[..]", "[name]"), "List
// Files of Type:" and "Drives:" below, OK and Cancel (Help with OFN_SHOWHELP) on the right.
#include <w16/commdlg.h>
#include <w16/kernel.h>
#include <w16/resources.h>
#include <w16/user.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg/file_result.h"

namespace w16::commdlg {

namespace {

enum {
  kFileName = 1152, kFiles = 1120, kPath = 1088, kFolders = 1121, kTypes = 1136, kDrives = 1137,
  kHelp = 1038, kReadOnly = 1040,
};

using namespace w16rc;
constexpr DWORD kSortedList = LBS_SORT | LBS_NOTIFY | WS_VSCROLL;
const W16DialogTemplate kTemplate = {
    "FileOpen", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 36, 24, 264, 134, "Open",
    nullptr, 0,
    {
        LText("File &Name:", -1, 6, 6, 76, 9),
        EditText(kFileName, 6, 16, 90, 12, ES_AUTOHSCROLL),
        ListBox(kFiles, 6, 32, 90, 68, kSortedList),
        LText("&Directories:", -1, 110, 6, 92, 9),
        LText("", kPath, 110, 18, 92, 9),
        ListBox(kFolders, 110, 32, 92, 68, kSortedList),
        LText("List Files of &Type:", -1, 6, 104, 90, 9),
        Control("", kTypes, "ComboBox", kVisibleChild | kTabStop | CBS_DROPDOWNLIST | WS_VSCROLL, 6, 114, 90, 36),
        LText("Dri&ves:", -1, 110, 104, 92, 9),
        Control("", kDrives, "ComboBox", kVisibleChild | kTabStop | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 110, 114, 92, 68),
        DefPushButton("OK", IDOK, 208, 6, 50, 14),
        PushButton("Cancel", IDCANCEL, 208, 24, 50, 14),
        PushButton("&Help", kHelp, 208, 46, 50, 14),
        AutoCheckBox("&Read Only", kReadOnly, 208, 68, 50, 12),
    }};

DWORD lastError = 0;

struct FileDialog {
  OPENFILENAME* ofn;
  bool save;
  std::vector<std::string> patterns;  // of each type, as "*.txt;*.doc"
  std::string pattern;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string CurrentDirectory() {
  char buffer[260] = "";
  DosGetCurrentDir(0, buffer, sizeof buffer);
  return buffer;
}

bool MatchesPattern(const std::string& patterns, const char* name) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(start, end - start);
    if (!one.empty() && DosMatchWildcard(one.c_str(), name)) return true;
    start = end + 1;
  }
  return false;
}

void Fill(HWND dialog, FileDialog& d) {
  std::string dir = CurrentDirectory();
  SetDlgItemText(dialog, kPath, Lower(dir).c_str());
  HWND files = GetDlgItem(dialog, kFiles), folders = GetDlgItem(dialog, kFolders);
  SendMessage(files, LB_RESETCONTENT, 0, 0);
  SendMessage(folders, LB_RESETCONTENT, 0, 0);
  // The way up, below a drive's root, whether or not the search gives "..".
  if (dir.size() > 3) SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
  FIND_T find;
  if (DosFindFirst("*.*", _A_SUBDIR, &find)) {
    do {
      std::string name = find.name;
      if (name == "." || name == "..") continue;
      if (find.attrib & _A_SUBDIR)
        SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("[" + Lower(name) + "]").c_str()));
      else if (!(find.attrib & _A_VOLID) && MatchesPattern(d.pattern, find.name))
        SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Lower(name).c_str()));
    } while (DosFindNext(&find));
  }
  HWND drives = GetDlgItem(dialog, kDrives);
  std::string current = Lower(dir.substr(0, 2));
  SendMessage(drives, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
}

void Init(HWND dialog, FileDialog& d) {
  OPENFILENAME& ofn = *d.ofn;
  SetWindowText(dialog, ofn.lpstrTitle ? ofn.lpstrTitle : d.save ? "Save As" : "Open");
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
    const char* dir = ofn.lpstrInitialDir;
    if (dir[0] && dir[1] == ':') DosSetDrive(static_cast<UINT>(std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1));
    DosChangeDir(dir);
  }
  HWND types = GetDlgItem(dialog, kTypes);
  for (const char* p = ofn.lpstrFilter; p && *p;) {
    const char* patterns = p + std::strlen(p) + 1;
    SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
    d.patterns.emplace_back(patterns);
    p = patterns + std::strlen(patterns) + 1;
  }
  if (d.patterns.empty()) d.patterns.emplace_back("*.*");
  int index = std::clamp(static_cast<int>(ofn.nFilterIndex) - 1, 0, static_cast<int>(d.patterns.size()) - 1);
  SendMessage(types, CB_SETCURSEL, index, 0);
  d.pattern = d.patterns[index];
  HWND drives = GetDlgItem(dialog, kDrives);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string root = std::string(1, letter) + ":\\";
    if (DosIsDirectory(root.c_str())) SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.substr(0, 2).c_str()));
  }
  bool named = ofn.lpstrFile && *ofn.lpstrFile && !HasWildcard(ofn.lpstrFile);
  SetDlgItemText(dialog, kFileName, named ? ofn.lpstrFile : d.pattern.c_str());
  if (!(ofn.Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dialog, kHelp), SW_HIDE);
  if (ofn.Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dialog, kReadOnly), SW_HIDE);
  CheckDlgButton(dialog, kReadOnly, (ofn.Flags & OFN_READONLY) ? 1 : 0);
  Fill(dialog, d);
}

void ChangeDirectory(HWND dialog, FileDialog& d, const std::string& dir) {
  if (dir.size() >= 2 && dir[1] == ':') DosSetDrive(static_cast<UINT>(std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1));
  if (dir.size() > 2 || dir[1] != ':') DosChangeDir(dir.c_str());
  SetDlgItemText(dialog, kFileName, d.pattern.c_str());
  Fill(dialog, d);
}

// OK: a pattern lists those files, a directory is entered, a file name ends the dialog when
// the flags' checks pass.
void Ok(HWND dialog, FileDialog& d) {
  char typed[260] = "";
  GetDlgItemText(dialog, kFileName, typed, sizeof typed);
  std::string text = typed;
  if (text.empty()) return;
  if (HasWildcard(text)) {
    d.pattern = text;
    Fill(dialog, d);
    return;
  }
  if (DosIsDirectory(text.c_str())) {
    ChangeDirectory(dialog, d, text);
    return;
  }
  OPENFILENAME& ofn = *d.ofn;
  std::string path = FullDosPath(CurrentDirectory(), text, ofn.lpstrDefExt);
  std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  FIND_T find;
  bool exists = DosFindFirst(path.c_str(), _A_RDONLY | _A_HIDDEN | _A_SYSTEM, &find);
  if (exists) DosFindClose(&find);
  const char* caption = ofn.lpstrTitle ? ofn.lpstrTitle : d.save ? "Save As" : "Open";
  if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !DosIsDirectory(folder.c_str())) {
    MessageBox(dialog, (path + "\nPath does not exist.\nPlease verify the correct path was given.").c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if ((ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBox(dialog, (path + "\nFile not found.\nPlease verify the correct filename was given.").c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (d.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && exists &&
      MessageBox(dialog, (path + " already exists.\nDo you want to replace it?").c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  if (IsDlgButtonChecked(dialog, kReadOnly)) ofn.Flags |= OFN_READONLY;
  else ofn.Flags &= ~OFN_READONLY;
  ofn.nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(dialog, kTypes, CB_GETCURSEL, 0, 0) + 1);
  lastError = StoreResult(ofn, path);
  EndDialog(dialog, lastError == 0);
}

BOOL CALLBACK FileDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<FileDialog*>(GetWindowLong(dialog, GWL_USERDATA));
  if (msg == WM_INITDIALOG) {
    SetWindowLong(dialog, GWL_USERDATA, static_cast<LONG>(lParam));
    Init(dialog, *reinterpret_cast<FileDialog*>(lParam));
    return TRUE;
  }
  if (!d || msg != WM_COMMAND) return FALSE;
  int code = HIWORD(lParam);
  switch (LOWORD(wParam)) {
    case IDOK: Ok(dialog, *d); return TRUE;
    case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
    case kFiles: {
      int cur = static_cast<int>(SendDlgItemMessage(dialog, kFiles, LB_GETCURSEL, 0, 0));
      char name[16] = "";
      if (cur >= 0 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        SendDlgItemMessage(dialog, kFiles, LB_GETTEXT, cur, reinterpret_cast<LPARAM>(name));
        SetDlgItemText(dialog, kFileName, name);
      }
      if (cur >= 0 && code == LBN_DBLCLK) Ok(dialog, *d);
      return TRUE;
    }
    case kFolders: {
      int cur = static_cast<int>(SendDlgItemMessage(dialog, kFolders, LB_GETCURSEL, 0, 0));
      char entry[20] = "";
      if (cur < 0 || code != LBN_DBLCLK) return TRUE;
      SendDlgItemMessage(dialog, kFolders, LB_GETTEXT, cur, reinterpret_cast<LPARAM>(entry));
      std::string name(entry + 1, std::strlen(entry) - 2);  // without the brackets
      ChangeDirectory(dialog, *d, name);
      return TRUE;
    }
    case kTypes:
      if (code == CBN_SELCHANGE) {
        int cur = static_cast<int>(SendDlgItemMessage(dialog, kTypes, CB_GETCURSEL, 0, 0));
        d->pattern = d->patterns[static_cast<size_t>(std::max(0, cur))];
        SetDlgItemText(dialog, kFileName, d->pattern.c_str());
        Fill(dialog, *d);
      }
      return TRUE;
    case kDrives:
      if (code == CBN_SELCHANGE) {
        char drive[4] = "";
        int cur = static_cast<int>(SendDlgItemMessage(dialog, kDrives, CB_GETCURSEL, 0, 0));
        SendDlgItemMessage(dialog, kDrives, CB_GETLBTEXT, cur, reinterpret_cast<LPARAM>(drive));
        if (drive[0]) ChangeDirectory(dialog, *d, drive);
      }
      return TRUE;
  }
  return FALSE;
}

BOOL Run(OPENFILENAME* ofn, bool save) {
  lastError = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::string before = CurrentDirectory();
  FileDialog d{ofn, save, {}, {}};
  int chosen = DialogBoxIndirectParam(W16GetInstance(), &kTemplate, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&d));
  if (chosen < 0 && lastError == 0) lastError = CDERR_INITIALIZATION;
  if (ofn->Flags & OFN_NOCHANGEDIR) {
    DosSetDrive(static_cast<UINT>(before[0] - 'A' + 1));
    DosChangeDir(before.c_str());
  }
  return chosen == TRUE;
}

}  // namespace

}  // namespace w16::commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return w16::commdlg::Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return w16::commdlg::Run(ofn, true); }
DWORD CommDlgExtendedError() { return w16::commdlg::lastError; }
