// The dialogs of Program Manager's File menu: New (a group or an item), an item's Properties,
// Move and Copy of an item to another group, Run, and the questions of Delete. A group is
// created and deleted as its DDE command does; a changed group is written at once.
#include <string>
#include <vector>

#include <w16/resources.h>

#include "progman.h"

namespace {

// The File menu's dialogs run modally, one at a time. An entry function resets the shared run
// record, fills in the group and item it concerns, and calls Run, which returns once a dialog
// procedure calls EndDialog; RunDialog needs no record and skips that part. On OK a procedure
// checks its fields and makes the change through ExecuteCommand or GroupChanged. When that fails,
// it shows a message and leaves the dialog open with what the user typed. GroupChanged writes the
// group file before it touches the desktop entries or the window, so its callers can still undo
// their change in memory.
enum {
  kNewGroup = 101, kNewItem = 102,
  kDescription = 110, kCommandLine = 111, kDirectory = 112, kMinimized = 113, kGroupFile = 114,
  kItemName = 120, kFromGroup = 121, kToGroup = 122,
};

// Only the first radio button has kGroup, so both buttons form one group and checking one clears
// the other; the kGroup on OK ends that group.
const W16DialogTemplate kNewObject = {
    "NEWOBJECT", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 190, 60, "New Program Object", "Helv", 8,
    {
        w16rc::GroupBox("New", -1, 6, 4, 120, 46),
        w16rc::Control("Program &Group", kNewGroup, "Button",
                       w16rc::kVisibleChild | w16rc::kTabStop | w16rc::kGroup | BS_AUTORADIOBUTTON, 14, 16, 100, 10),
        w16rc::Control("Program &Item", kNewItem, "Button", w16rc::kVisibleChild | BS_AUTORADIOBUTTON, 14, 32, 100,
                       10),
        w16rc::DefPushButton("OK", IDOK, 136, 6, 48, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 136, 24, 48, 14),
    }};

// A label has to stay directly before its edit field, because the dialog manager passes the
// label's & shortcut on to the control that follows it.
const W16DialogTemplate kGroupProperties = {
    "GROUPPROPS", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 230, 50, "Program Group Properties",
    "Helv", 8,
    {
        w16rc::LText("&Description:", -1, 6, 8, 50, 8),
        w16rc::EditText(kDescription, 60, 6, 110, 12, ES_AUTOHSCROLL),
        w16rc::LText("&Group File:", -1, 6, 28, 50, 8),
        w16rc::EditText(kGroupFile, 60, 26, 110, 12, ES_AUTOHSCROLL),
        w16rc::DefPushButton("OK", IDOK, 176, 6, 48, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 176, 24, 48, 14),
    }};

// Used for a new item as well as an existing one; ItemPropertiesProc tells them apart by
// run.index.
const W16DialogTemplate kItemProperties = {
    "ITEMPROPS", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 250, 84, "Program Item Properties",
    "Helv", 8,
    {
        w16rc::LText("&Description:", -1, 6, 8, 64, 8),
        w16rc::EditText(kDescription, 72, 6, 120, 12, ES_AUTOHSCROLL),
        w16rc::LText("&Command Line:", -1, 6, 26, 64, 8),
        w16rc::EditText(kCommandLine, 72, 24, 120, 12, ES_AUTOHSCROLL),
        w16rc::LText("&Working Directory:", -1, 6, 44, 64, 8),
        w16rc::EditText(kDirectory, 72, 42, 120, 12, ES_AUTOHSCROLL),
        w16rc::AutoCheckBox("&Run Minimized", kMinimized, 72, 62, 100, 10),
        w16rc::DefPushButton("OK", IDOK, 198, 6, 46, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 198, 24, 46, 14),
    }};

// The list box must not get LBS_SORT, since its line numbers are used as indexes into run.targets,
// and it needs LBS_NOTIFY to report the double-click that counts as OK.
const W16DialogTemplate kMoveItem = {
    "MOVEITEM", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 220, 96, "Move Program Item", "Helv", 8,
    {
        w16rc::LText("", kItemName, 6, 6, 150, 8),
        w16rc::LText("", kFromGroup, 6, 18, 150, 8),
        w16rc::LText("&To Group:", -1, 6, 32, 60, 8),
        w16rc::ListBox(kToGroup, 6, 42, 150, 48, WS_VSCROLL | LBS_NOTIFY),
        w16rc::DefPushButton("OK", IDOK, 166, 6, 48, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 166, 24, 48, 14),
    }};

const W16DialogTemplate kRun = {
    "RUN", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 220, 52, "Run", "Helv", 8,
    {
        w16rc::LText("&Command Line:", -1, 6, 6, 150, 8),
        w16rc::EditText(kCommandLine, 6, 16, 150, 12, ES_AUTOHSCROLL),
        w16rc::AutoCheckBox("Run &Minimized", kMinimized, 6, 34, 100, 10),
        w16rc::DefPushButton("OK", IDOK, 166, 6, 48, 14, w16rc::kGroup),
        w16rc::PushButton("Cancel", IDCANCEL, 166, 24, 48, 14),
    }};

// What a dialog is run on, and what its OK found.
struct DialogRun {
  // Borrowed, not owned; null when New is chosen while no group is active.
  ProgramGroup* group = nullptr;
  // Place of the item in group->items; -1 makes the item dialog add a new one.
  int index = -1;
  bool copy = false;
  // Set by NewObjectProc as its dialog closes, because the radio buttons no longer exist once Run
  // returns.
  bool newGroup = false;
  // Line n of the list box stands for targets[n], so both must be filled in the same order.
  std::vector<ProgramGroup*> targets;  // Move and Copy: the list box's groups
};
// The dialogs get 0 as their init parameter, so this variable is how the procedures learn what
// they work on.
DialogRun run;

// Returns at most 259 characters of a field without the blanks around them, so a field of blanks
// counts as empty. For " a b " first is 1 and last is 3, which gives the three characters "a b".
std::string Text(HWND dialog, int id) {
  char text[260] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  std::string s = text;
  size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

void Refuse(HWND dialog, LPCSTR text, int focus) {
  MessageBox(dialog, text, "Program Manager", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, focus));
}

BOOL CALLBACK NewObjectProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // An item needs a group to go into.
    CheckDlgButton(dialog, ActiveGroup ? kNewItem : kNewGroup, BST_CHECKED);
    // With no active group the item choice is disabled, so OK can then only lead to a new group.
    EnableWindow(GetDlgItem(dialog, kNewItem), ActiveGroup != nullptr);
    return TRUE;
  }
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    run.newGroup = IsDlgButtonChecked(dialog, kNewGroup) != 0;
    EndDialog(dialog, static_cast<int>(wParam));
    return TRUE;
  }
  return FALSE;
}

// Creates the group before closing, so a refused name or file can be corrected in the same dialog.
BOOL CALLBACK GroupPropertiesProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  // Cancel needs no return of its own: the next line leaves for everything except OK.
  if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
  if (wParam != IDOK) return TRUE;
  // An existing name is refused here, before CreateGroup runs. The file field may be empty and is
  // passed on as it is.
  std::string name = Text(dialog, kDescription), file = Text(dialog, kGroupFile);
  if (name.empty()) {
    Refuse(dialog, "Type a description for the group.", kDescription);
  } else if (FindGroup(name)) {
    Refuse(dialog, "A group of that name exists already.", kDescription);
  } else if (!ExecuteCommand(DdeCommand{"CreateGroup", {name, file}})) {
    Refuse(dialog, "The group file cannot be written.", kGroupFile);
  } else {
    EndDialog(dialog, IDOK);
  }
  return TRUE;
}

BOOL CALLBACK ItemPropertiesProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // A new item starts with empty fields, as there is nothing to show yet.
    if (run.index >= 0) {
      const ProgramItem& item = run.group->items[run.index];
      SetDlgItemText(dialog, kDescription, item.caption.c_str());
      SetDlgItemText(dialog, kCommandLine, item.commandLine.c_str());
      SetDlgItemText(dialog, kDirectory, item.defaultDir.c_str());
      CheckDlgButton(dialog, kMinimized, item.minimize ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
  if (wParam != IDOK) return TRUE;
  std::string command = Text(dialog, kCommandLine);
  if (command.empty()) {
    Refuse(dialog, "Type the command line of the program.", kCommandLine);
    return TRUE;
  }
  std::string caption = Text(dialog, kDescription), directory = Text(dialog, kDirectory);
  bool minimized = IsDlgButtonChecked(dialog, kMinimized) != 0;
  // Both branches change the group in memory and on disk, and reach EndDialog below only if that
  // worked.
  if (run.index < 0) {
    // A new item, as AddItem makes one: the caption defaults to the program's name.
    ActiveGroup = run.group;
    // AddItem's arguments count by position: the directory is the seventh and the minimize flag
    // the ninth, so the places between them must stay in the list.
    if (!ExecuteCommand(DdeCommand{"AddItem", {command, caption, "", "", "", "", directory, "",
                                              minimized ? "1" : "0"}})) {
      Refuse(dialog, "The group file cannot be written.", kCommandLine);
      return TRUE;
    }
    // The new item is expected at the end of the list, and becomes the selected one.
    run.group->selected = static_cast<int>(run.group->items.size()) - 1;
    // ArrangeItems writes the group file once more, now with the positions cleared.
    if (AutoArrange) ArrangeItems(run.group);
  } else {
    ProgramItem& item = run.group->items[run.index];
    // Kept to put the item back if the file cannot be written; otherwise the window would show a
    // change that the file lacks.
    ProgramItem before = item;
    item.commandLine = command;
    // An empty caption keeps the old one, whereas an empty directory is stored and makes
    // ItemDirectory use the program's folder. Icon and position are not in the dialog and stay as
    // they were.
    if (!caption.empty()) item.caption = caption;
    item.defaultDir = directory;
    item.minimize = minimized;
    if (!GroupChanged(run.group)) {
      item = before;
      Refuse(dialog, "The group file cannot be written.", kCommandLine);
      return TRUE;
    }
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

// The item is added to the target and saved there before it leaves its old group, so a failed
// write of the target loses nothing.
BOOL CALLBACK MoveItemProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    if (run.copy) SetWindowText(dialog, "Copy Program Item");
    std::string item = std::string(run.copy ? "Copy" : "Move") + " Program Item: " + run.group->items[run.index].caption;
    SetDlgItemText(dialog, kItemName, item.c_str());
    SetDlgItemText(dialog, kFromGroup, ("From Program Group: " + run.group->name).c_str());
    run.targets.clear();
    for (auto& g : Groups) {
      if (g.get() == run.group && !run.copy) continue;
      run.targets.push_back(g.get());
      SendDlgItemMessage(dialog, kToGroup, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g->name.c_str()));
    }
    SendDlgItemMessage(dialog, kToGroup, LB_SETCURSEL, 0, 0);
    // A move with only one group has no target, so OK stays disabled.
    EnableWindow(GetDlgItem(dialog, IDOK), !run.targets.empty());
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
  // In a 16-bit WM_COMMAND wParam is the bare control id and the notification code is the high
  // word of lParam.
  bool chosen = wParam == IDOK || (wParam == kToGroup && HIWORD(lParam) == LBN_DBLCLK);
  if (!chosen) return TRUE;
  LRESULT line = SendDlgItemMessage(dialog, kToGroup, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives a negative value when no line is selected.
  if (line < 0 || line >= static_cast<LRESULT>(run.targets.size())) return TRUE;
  ProgramGroup* to = run.targets[line];
  // A copy, not a reference: when an item is copied within its own group, push_back may move the
  // vector's elements in memory.
  ProgramItem item = run.group->items[run.index];
  item.x = item.y = -1;  // the next free cell of its new group
  to->items.push_back(item);
  if (!GroupChanged(to)) {
    to->items.pop_back();
    Refuse(dialog, "The group file cannot be written.", kToGroup);
    return TRUE;
  }
  if (!run.copy) {
    // In a move the target is never this group, so the push_back above has not shifted run.index.
    run.group->items.erase(run.group->items.begin() + run.index);
    run.group->selected = 0;
    GroupChanged(run.group);
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

BOOL CALLBACK RunProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
  if (wParam != IDOK) return TRUE;
  std::string command = Text(dialog, kCommandLine);
  if (command.empty()) return TRUE;
  bool minimized = IsDlgButtonChecked(dialog, kMinimized) != 0;
  // WinExec reports an error with a value below 32; anything else means the program was started.
  if (WinExec(command.c_str(), minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL) < 32) {
    Refuse(dialog, ("Cannot run " + command + ".").c_str(), kCommandLine);
    return TRUE;
  }
  EndDialog(dialog, IDOK);
  return TRUE;
}

// Blocks until the dialog ends and returns the value given to EndDialog, here IDOK or IDCANCEL.
int Run(const W16DialogTemplate& dialog, DLGPROC proc) {
  return DialogBoxIndirectParam(Instance, &dialog, MainWindow, proc, 0);
}

}  // namespace

// Saves a changed group and brings its menu entries and window up to date. False means that the
// file was not written and neither of those was touched, so the caller should undo its change.
bool GroupChanged(ProgramGroup* group) {
  if (!SaveGroupFile(*group)) return false;
  // The desktop's entries are numbered by the items' places: all of them again.
  RemoveDesktopEntries(*group);
  // With three items the entries end in 1, 2 and 3; after the second is deleted, the third item is
  // written as 2 and the old 3 must be gone. A menu entry that fails does not make the change
  // fail.
  for (size_t i = 0; i < group->items.size(); ++i) WriteDesktopEntry(*group, i);
  if (group->window) InvalidateRect(group->window, nullptr, TRUE);
  return true;
}

void NewObjectDialog() {
  run = DialogRun{};
  run.group = ActiveGroup;
  if (Run(kNewObject, NewObjectProc) != IDOK) return;
  if (run.newGroup) {
    Run(kGroupProperties, GroupPropertiesProc);
  } else if (run.group) {
    Run(kItemProperties, ItemPropertiesProc);
  }
}

// The index must be a valid place in group->items, as the dialog procedure does not check its
// upper end.
void ItemPropertiesDialog(ProgramGroup* group, int index) {
  run = DialogRun{};
  run.group = group;
  run.index = index;
  Run(kItemProperties, ItemPropertiesProc);
}

// Takes a valid item index, which is used unchecked; copy decides the title, whether the item's
// own group is listed and whether the original stays.
void MoveOrCopyDialog(ProgramGroup* group, int index, bool copy) {
  run = DialogRun{};
  run.group = group;
  run.index = index;
  run.copy = copy;
  Run(kMoveItem, MoveItemProc);
}

void RunDialog() { Run(kRun, RunProc); }

// Deletes the selected item of an open group. For a minimized group, or one without a valid
// selection, it asks about the group itself.
void DeleteSelected(ProgramGroup* group) {
  bool item = !IsIconicGroup(group) && group->selected >= 0 && group->selected < static_cast<int>(group->items.size());
  std::string question = item ? "Are you sure you want to delete the item '" + group->items[group->selected].caption + "'?"
                              : "Are you sure you want to delete the group '" + group->name + "'?";
  if (MessageBox(MainWindow, question.c_str(), "Delete", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  if (!item) {
    // Nothing may use the group pointer after this, since the command deletes the group.
    ExecuteCommand(DdeCommand{"DeleteGroup", {group->name}});
    return;
  }
  ProgramItem removed = group->items[group->selected];
  group->items.erase(group->items.begin() + group->selected);
  if (!GroupChanged(group)) {
    // group->selected has not changed yet, so the item returns to its old place and the order
    // stays the same.
    group->items.insert(group->items.begin() + group->selected, removed);
    GroupChanged(group);
    MessageBox(MainWindow, "The group file cannot be written.", "Program Manager", MB_OK | MB_ICONSTOP);
    return;
  }
  // Deleting the last of three items leaves selected at 2 with two items, so it becomes 1. An
  // emptied group gives -1, which the next line raises to 0.
  if (group->selected >= static_cast<int>(group->items.size())) group->selected = static_cast<int>(group->items.size()) - 1;
  if (group->selected < 0) group->selected = 0;
}
