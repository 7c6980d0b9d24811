// Program Manager's menu bar as in Windows 3.1: File (New, Open, Move, Copy, Delete,
// Properties, Run, Exit Windows), Options (Auto Arrange, Minimize on Use, Save Settings on
// Exit, kept in progman.ini), Window (Cascade, Tile, Arrange Icons and the groups) and Help.
#include "progman.h"

// Builds the menu bar, refreshes each popup just before it opens, and carries out the chosen
// commands. MenuCommand is the single entry for menu choices and for the main window's Enter and
// Del keys; it finds its target through CurrentGroup and passes the work to dialogs, group
// functions or the option flags. These three flags are the live state, filled by ReadOptions at
// the start and written back to the profile at each toggle. UpdateMenuBar recognizes popups by
// their position in the bar, so it depends on the order in which BuildMenuBar appends them.
bool AutoArrange = false, MinimizeOnUse = false, SaveSettingsOnExit = true;

namespace {

const char kIni[] = "progman.ini";

// A missing key yields the fallback, and a number other than 0 counts as on.
bool ReadFlag(const char* key, bool fallback) {
  return GetPrivateProfileInt("Settings", key, fallback ? 1 : 0, kIni) != 0;
}

void WriteFlag(const char* key, bool on) { WritePrivateProfileString("Settings", key, on ? "1" : "0", kIni); }

// An id of 0 stands for a separator, whose text may be null; a real command therefore needs a
// nonzero id.
HMENU Popup(std::initializer_list<std::pair<UINT, const char*>> items) {
  HMENU popup = CreatePopupMenu();
  for (const auto& [id, text] : items) AppendMenu(popup, id == 0 ? MF_SEPARATOR : MF_STRING, id, text);
  return popup;
}

// The group of the Window menu's entry, or nullptr.
ProgramGroup* GroupOfEntry(UINT id) {
  // For an id below IDM_GROUP_FIRST the subtraction wraps to a huge index, which the range test
  // below rejects before Groups is touched. Id 312 gives index 2, the third group.
  size_t index = id - IDM_GROUP_FIRST;
  return id >= IDM_GROUP_FIRST && index < Groups.size() ? Groups[index].get() : nullptr;
}

// Accepts null. The bounds check matters because selected starts at 0 even in an empty group,
// where 0 < 0 fails. A minimized group counts as having no selected item, so Open restores it
// instead of starting a program.
bool HasSelectedItem(const ProgramGroup* g) {
  return g && !IsIconicGroup(g) && g->selected >= 0 && g->selected < static_cast<int>(g->items.size());
}

void ExitWindows() {
  if (MessageBox(MainWindow, "This will end your Windows session.", "Exit Windows",
                 MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return;
  // Goes through the WM_CLOSE case, so settings are saved as on an ordinary close. The window is
  // gone when this returns, and MainWindow is null.
  SendMessage(MainWindow, WM_CLOSE, 0, 0);
}

}  // namespace

void ReadOptions() {
  AutoArrange = ReadFlag("AutoArrange", false);
  MinimizeOnUse = ReadFlag("MinOnRun", false);
  SaveSettingsOnExit = ReadFlag("SaveSettings", true);
}

HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(Popup({{IDM_NEW, "&New..."},
                                                               {IDM_OPEN, "&Open\tEnter"},
                                                               {IDM_MOVE, "&Move...\tF7"},
                                                               {IDM_COPY, "&Copy...\tF8"},
                                                               {IDM_DELETE, "&Delete\tDel"},
                                                               {IDM_PROPERTIES, "&Properties..."},
                                                               {0, nullptr},
                                                               {IDM_RUN, "&Run..."},
                                                               {0, nullptr},
                                                               {IDM_EXITWINDOWS, "E&xit Windows..."}})),
             "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(Popup({{IDM_AUTOARRANGE, "&Auto Arrange"},
                                                               {IDM_MINONRUN, "&Minimize on Use"},
                                                               {IDM_SAVESETTINGS, "&Save Settings on Exit"}})),
             "&Options");
  // UpdateMenuBar counts on exactly three fixed entries here; adding one means changing the 3 in
  // its delete loop as well.
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(Popup({{IDM_CASCADE, "&Cascade\tShift+F5"},
                                                               {IDM_TILE, "&Tile\tShift+F4"},
                                                               {IDM_ARRANGE, "&Arrange Icons"}})),
             "&Window");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(Popup({{IDM_HELPCONTENTS, "&Contents"},
                                                               {IDM_HELPSEARCH, "&Search for Help on..."},
                                                               {IDM_HELPHOWTO, "&How to Use Help"},
                                                               {0, nullptr},
                                                               {IDM_ABOUT, "&About Program Manager..."}})),
             "&Help");
  return bar;
}

void UpdateMenuBar(HMENU popup) {
  HMENU bar = GetMenu(MainWindow);
  if (popup == GetSubMenu(bar, 0)) {
    ProgramGroup* g = CurrentGroup();
    bool item = HasSelectedItem(g);
    // Move, Copy and Properties need an item, while Open and Delete also work on a group alone,
    // such as a minimized one.
    for (UINT id : {IDM_MOVE, IDM_COPY, IDM_PROPERTIES}) EnableMenuItem(popup, id, item ? MF_ENABLED : MF_GRAYED);
    for (UINT id : {IDM_OPEN, IDM_DELETE}) EnableMenuItem(popup, id, g ? MF_ENABLED : MF_GRAYED);
  } else if (popup == GetSubMenu(bar, 1)) {
    CheckMenuItem(popup, IDM_AUTOARRANGE, AutoArrange ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(popup, IDM_MINONRUN, MinimizeOnUse ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(popup, IDM_SAVESETTINGS, SaveSettingsOnExit ? MF_CHECKED : MF_UNCHECKED);
  } else if (popup == GetSubMenu(bar, 2)) {
    // The groups below a separator, numbered, the active one checked.
    while (GetMenuItemCount(popup) > 3) DeleteMenu(popup, 3, MF_BYPOSITION);
    // The old list was removed first, so reopening the menu does not pile up entries. With two
    // groups the popup holds 3 + 1 + 2 = 6 entries, and the next opening deletes from position 3
    // until 3 remain.
    if (!Groups.empty()) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    // Stops at nine so that each entry keeps a single digit as its access key.
    for (size_t i = 0; i < Groups.size() && i < 9; ++i) {
      char text[128];
      wsprintf(text, "&%d %s", static_cast<int>(i + 1), Groups[i]->name.c_str());
      UINT id = IDM_GROUP_FIRST + static_cast<UINT>(i);
      AppendMenu(popup, MF_STRING | (Groups[i].get() == ActiveGroup ? MF_CHECKED : 0), id, text);
    }
  }
}

// ActiveGroup wins over the focus. The fallback finds a group only when the focus is on the group
// window itself, since GroupOfWindow compares handles.
ProgramGroup* CurrentGroup() {
  if (ActiveGroup) return ActiveGroup;
  HWND focus = GetFocus();
  return focus ? GroupOfWindow(focus) : nullptr;
}

void StartSelected(ProgramGroup* group) {
  if (group == nullptr) return;
  if (IsIconicGroup(group)) {
    ShowGroup(group, SW_SHOWNORMAL);
    SaveGroupFile(*group);
  } else if (HasSelectedItem(group)) {
    StartItem(group->items[group->selected]);
  }
}

// Returns true for a known id even when nothing could be done, for example Move without a selected
// item. The group is looked up once, before the switch.
bool MenuCommand(UINT id) {
  ProgramGroup* g = CurrentGroup();
  switch (id) {
    case IDM_NEW: NewObjectDialog(); break;
    case IDM_OPEN: StartSelected(g); break;
    case IDM_MOVE:
    case IDM_COPY:
      if (HasSelectedItem(g)) MoveOrCopyDialog(g, g->selected, id == IDM_COPY);
      break;
    case IDM_DELETE:
      // This may remove the group itself, so g must not be used after the call.
      if (g) DeleteSelected(g);
      break;
    case IDM_PROPERTIES:
      if (HasSelectedItem(g)) ItemPropertiesDialog(g, g->selected);
      break;
    case IDM_RUN: RunDialog(); break;
    case IDM_EXITWINDOWS: ExitWindows(); break;
    case IDM_AUTOARRANGE:
      // The assignment flips the flag and passes on its new value. Options are written at once,
      // whatever SaveSettingsOnExit says; that flag governs only the window placement at close.
      WriteFlag("AutoArrange", AutoArrange = !AutoArrange);
      if (AutoArrange)
        for (auto& group : Groups) ArrangeItems(group.get());
      break;
    case IDM_MINONRUN: WriteFlag("MinOnRun", MinimizeOnUse = !MinimizeOnUse); break;
    case IDM_SAVESETTINGS: WriteFlag("SaveSettings", SaveSettingsOnExit = !SaveSettingsOnExit); break;
    case IDM_CASCADE: CascadeChildWindows(MainWindow, 0); break;
    case IDM_TILE: TileChildWindows(MainWindow, 0); break;
    // Group icons have no stored position: PaintIcons works out their cells each time, so a
    // repaint is enough to arrange them.
    case IDM_ARRANGE:
      // The icons of the active group, as Windows 3.1 arranged them; the group icons otherwise.
      if (g && !IsIconicGroup(g)) ArrangeItems(g);
      else InvalidateRect(MainWindow, nullptr, TRUE);
      break;
    case IDM_HELPCONTENTS: WinHelp(MainWindow, "PROGMAN.HLP", HELP_INDEX, 0); break;
    case IDM_HELPSEARCH: WinHelp(MainWindow, "PROGMAN.HLP", HELP_INDEX, 0); break;
    case IDM_HELPHOWTO: WinHelp(MainWindow, "WINHELP.HLP", HELP_INDEX, 0); break;
    case IDM_ABOUT:
      MessageBox(MainWindow, "Program Manager", "About Program Manager", MB_OK | MB_ICONINFORMATION);
      break;
    default:
      if (ProgramGroup* entry = GroupOfEntry(id)) {
        // An open group gets SW_SHOW, which does not ask for a restored size, while a minimized
        // one needs SW_SHOWNORMAL to open.
        ShowGroup(entry, IsIconicGroup(entry) ? SW_SHOWNORMAL : SW_SHOW);
        ActiveGroup = entry;
        SaveGroupFile(*entry);
        break;
      }
      // Lets the window procedure pass the unknown id on to DefWindowProc.
      return false;
  }
  return true;
}
