// Program Manager of the layer: the DDE server for application and topic "PROGMAN", its groups
// of program items kept in group files, and its windows. The functions of each file are listed
// under one heading.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <w16/w16.h>

// ---- The command strings of DDE execute (dde_commands.cpp) ---------------------------------
struct DdeCommand {
  std::string name;  // as written; compared without case
  std::vector<std::string> args;  // quotes removed, blanks around unquoted ones trimmed
};
// "[name(arg,...)][name]...": false, with nothing in commands, when the text is malformed.
bool ParseDdeCommands(const std::string& text, std::vector<DdeCommand>* commands);

// ---- Groups and their files (groups.cpp) ----------------------------------------------------
struct ProgramItem {
  std::string commandLine, caption, iconPath, defaultDir, hotKey;
  int iconIndex = 0;
  int x = -1, y = -1;  // -1: placed in the next free cell
  bool minimize = false;
};
struct ProgramGroup {
  std::string name;
  std::string file;  // DOS path of the group file
  int showCommand = SW_SHOWNORMAL;
  std::vector<ProgramItem> items;
  HWND window = nullptr;
  int selected = 0;  // the item the keyboard and the File menu act on
  RECT normalRect{};  // the window's place before it was maximized
};
extern std::vector<std::unique_ptr<ProgramGroup>> Groups;
ProgramGroup* FindGroup(const std::string& name);
ProgramGroup* GroupOfWindow(HWND hwnd);
std::string NewGroupFileName(const std::string& name);  // in the Windows directory, unused yet
bool LoadGroupFile(ProgramGroup* group);  // false when the file is missing or not a group file
bool SaveGroupFile(const ProgramGroup& group);
void LoadGroupList();  // progman.ini [Groups]
void SaveGroupList();

// ---- Carrying out commands (commands.cpp) -----------------------------------------------------
// Each command in order; false at the first that fails (the rest are not carried out).
bool ExecuteCommands(const std::string& text);
bool ExecuteCommand(const DdeCommand& command);
// The program a command line starts: its first word, which may be quoted to hold blanks.
std::string CommandProgram(const std::string& commandLine);
extern ProgramGroup* ActiveGroup;  // where AddItem puts its item
extern bool ExitRequested;  // ExitProgman was carried out: end after the acknowledgement
// A command carried out since this was cleared could not put its item into the desktop's menu.
extern bool MenuEntryFailed;
extern HWND CommandClient;  // the client whose execute is being carried out; none for our own

// ---- The DDE server (dde_server.cpp) ---------------------------------------------------------
// The main window's DDE messages; true when msg was one of them.
bool DdeServerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void EndConversations();  // WM_DDE_TERMINATE to every client

// ---- Windows (main_window.cpp, group_window.cpp) ---------------------------------------------
extern HWND MainWindow;
extern HINSTANCE Instance;
LRESULT CALLBACK PROGMANWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GROUPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool RegisterGroupClass(HINSTANCE instance);
HWND CreateGroupWindow(ProgramGroup* group);
void ShowGroup(ProgramGroup* group, int command);  // a ShowWindow command for the group
bool IsIconicGroup(const ProgramGroup* group);  // shown as an icon of the main window
void SaveSettings();  // progman.ini [Settings] Window, from the main window's placement
void StartItem(const ProgramItem& item);  // WinExec in its directory
// The DOS folder an item's program starts in: its default directory, else its program's folder;
// empty for a bare program name (it starts where Program Manager is).
std::string ItemDirectory(const ProgramItem& item);
// The item's icon: from its icon file when it names one, else from its program; the stock
// application icon when neither holds one.
HICON ItemIcon(const ProgramItem& item);
HFONT CreateIconTitleFont(HDC dc);  // the normal-weight font of icon titles; the caller deletes it

// ---- The menu bar (menu_bar.cpp) -----------------------------------------------------------
// File, Options, Window and Help as in Windows 3.1; the Window menu lists the groups.
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_MOVE 103
#define IDM_COPY 104
#define IDM_DELETE 105
#define IDM_PROPERTIES 106
#define IDM_RUN 107
#define IDM_EXITWINDOWS 108
#define IDM_AUTOARRANGE 201
#define IDM_MINONRUN 202
#define IDM_SAVESETTINGS 203
#define IDM_CASCADE 301
#define IDM_TILE 302
#define IDM_ARRANGE 303
#define IDM_GROUP_FIRST 310  // the Window menu's groups, in the order of Groups
#define IDM_HELPCONTENTS 401
#define IDM_HELPSEARCH 402
#define IDM_HELPHOWTO 403
#define IDM_ABOUT 404
HMENU BuildMenuBar();
void UpdateMenuBar(HMENU popup);  // WM_INITMENUPOPUP: checks, greyed items, the group list
bool MenuCommand(UINT id);  // false for an id that is not a menu command
// The options of the Options menu, kept in progman.ini [Settings] as AutoArrange, MinOnRun and
// SaveSettings ("1" or "0").
extern bool AutoArrange, MinimizeOnUse, SaveSettingsOnExit;
void ReadOptions();
// The group the File menu acts on: the active one, its window or its icon; nullptr for none.
ProgramGroup* CurrentGroup();
void ArrangeItems(ProgramGroup* group);  // the items in rows, in their order
void StartSelected(ProgramGroup* group);  // Open: the selected item, or the group from its icon

// ---- The dialogs of the File menu (file_dialogs.cpp) ----------------------------------------
void NewObjectDialog();
void ItemPropertiesDialog(ProgramGroup* group, int index);  // index -1: a new item
void MoveOrCopyDialog(ProgramGroup* group, int index, bool copy);
void RunDialog();
void DeleteSelected(ProgramGroup* group);  // the selected item, or the group itself when empty
// Writes a changed group: its file and the desktop's menu entries of all its items.
bool GroupChanged(ProgramGroup* group);

// ---- The groups in the host desktop's menu (desktop_entries.cpp) ---------------------------
// A desktop entry and its icon for the index-th item of the group; none when its program is not
// found. False, said on stderr, when they could not be written (nothing of them is left then).
bool WriteDesktopEntry(const ProgramGroup& group, size_t index);
void RemoveDesktopEntries(const ProgramGroup& group);  // of every item of the group

extern const W16Program kProgmanProgram;
