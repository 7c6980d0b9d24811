// The commands of DDE execute, carried out on the groups and their windows:
// CreateGroup(name[,file]), ShowGroup(name,command), AddItem(commandline[,caption[,iconpath
// [,iconindex[,x,y[,defdir[,hotkey[,minimize]]]]]]]), DeleteGroup(name), Reload[(name)],
// ExitProgman([save]). Names compare without case; numbers are decimal digits. The items that
// AddItem adds go into the host desktop's menu too, and leave it with their group.
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "kernel/win_exec.h"
#include "progman.h"
#include "session/session.h"

ProgramGroup* ActiveGroup = nullptr;
bool ExitRequested = false;
bool MenuEntryFailed = false;
HWND CommandClient = nullptr;

namespace {

bool Number(const std::string& text, int* value) {
  // With five digits at most the largest value is 99999, so the sum below cannot overflow. A sign
  // is no digit: "-1" is refused, and *value is then left as it was.
  if (text.empty() || text.size() > 5) return false;
  int v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

bool Optional(const std::vector<std::string>& args, size_t i, int def, int* value) {
  // An argument left out at the end and one left empty between commas both give the default.
  if (i >= args.size() || args[i].empty()) {
    *value = def;
    return true;
  }
  return Number(args[i], value);
}

// The program's name without directory and extension: the caption an item gets by default.
std::string DefaultCaption(const std::string& commandLine) {
  std::string program = CommandProgram(commandLine);
  size_t slash = program.find_last_of("\\:/");
  if (slash != std::string::npos) program = program.substr(slash + 1);
  program = program.substr(0, program.find('.'));
  if (!program.empty()) {
    std::transform(program.begin(), program.end(), program.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    program[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(program[0])));
  }
  return program;
}

bool CreateGroup(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2 || args[0].empty()) return false;
  if (ProgramGroup* existing = FindGroup(args[0])) {
    ShowGroup(existing, SW_SHOWNORMAL);  // an existing group becomes the active one
    return true;
  }
  auto group = std::make_unique<ProgramGroup>();
  group->name = args[0];
  group->file = args.size() > 1 && !args[1].empty() ? args[1] : NewGroupFileName(args[0]);
  // Saved before it joins the list, so a group whose file cannot be written leaves no trace in
  // Groups.
  if (!SaveGroupFile(*group)) return false;
  RemoveDesktopEntries(*group);  // of an earlier group in the same file, which is gone
  // The move below empties the unique_ptr, but the group itself stays where it is on the heap.
  ProgramGroup* g = group.get();
  Groups.push_back(std::move(group));
  SaveGroupList();
  CreateGroupWindow(g);
  ShowGroup(g, SW_SHOWNORMAL);
  return true;
}

bool ShowGroupCommand(const std::vector<std::string>& args) {
  int command = 0;
  // 1 to 8 runs from SW_SHOWNORMAL to SW_SHOWNA; 0, which is SW_HIDE, is refused.
  if (args.size() != 2 || !Number(args[1], &command) || command < 1 || command > 8) return false;
  ProgramGroup* g = FindGroup(args[0]);
  if (g == nullptr) return false;
  // Comes before the save, since it sets the showCommand that the file then records.
  ShowGroup(g, command);
  return SaveGroupFile(*g);
}

bool AddItem(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 9 || args[0].empty() || ActiveGroup == nullptr) return false;
  ProgramItem item;
  item.commandLine = args[0];
  item.caption = args.size() > 1 && !args[1].empty() ? args[1] : DefaultCaption(args[0]);
  if (args.size() > 2) item.iconPath = args[2];
  int minimize = 0;
  if (!Optional(args, 3, 0, &item.iconIndex) || !Optional(args, 4, -1, &item.x) ||
      !Optional(args, 5, -1, &item.y) || !Optional(args, 8, 0, &minimize))
    return false;
  if (args.size() == 5) return false;  // a position needs both coordinates
  if (args.size() > 6) item.defaultDir = args[6];
  if (args.size() > 7) item.hotKey = args[7];
  item.minimize = minimize != 0;
  ActiveGroup->items.push_back(item);
  if (!SaveGroupFile(*ActiveGroup)) {
    ActiveGroup->items.pop_back();
    return false;
  }
  if (!WriteDesktopEntry(*ActiveGroup, ActiveGroup->items.size() - 1)) MenuEntryFailed = true;
  if (ActiveGroup->window) InvalidateRect(ActiveGroup->window, nullptr, TRUE);
  return true;
}

bool DeleteGroup(const std::vector<std::string>& args) {
  if (args.size() != 1) return false;
  ProgramGroup* g = FindGroup(args[0]);
  if (g == nullptr) return false;
  // The window goes while its group still exists, and the files are removed while g->file can
  // still be read. The erase below frees the group, after which g must not be used.
  if (g->window) DestroyWindow(g->window);
  RemoveDesktopEntries(*g);
  DosDelete(g->file.c_str());
  if (ActiveGroup == g) ActiveGroup = nullptr;
  std::erase_if(Groups, [g](const auto& p) { return p.get() == g; });
  SaveGroupList();
  if (MainWindow) InvalidateRect(MainWindow, nullptr, TRUE);
  return true;
}

bool Reload(const std::vector<std::string>& args) {
  if (args.size() > 1) return false;
  if (args.size() == 1) {
    ProgramGroup* g = FindGroup(args[0]);
    if (g == nullptr || !LoadGroupFile(g)) return false;
    if (g->window) InvalidateRect(g->window, nullptr, TRUE);
    return true;
  }
  // LoadGroupList frees every group, so the windows and ActiveGroup have to be let go before it
  // runs.
  for (auto& g : Groups)
    if (g->window) DestroyWindow(g->window);
  ActiveGroup = nullptr;
  LoadGroupList();
  for (auto& g : Groups) {
    CreateGroupWindow(g.get());
    // The last group whose showCommand activates becomes the active one. If there is none, AddItem
    // fails until a group is activated.
    ShowGroup(g.get(), g->showCommand);
  }
  return true;
}

// Program Manager ends only for the program that started it, as an installer that found none
// running expects; one that was running before (the user's, as the shell was) stays open, its
// groups saved already with every change.
bool ExitProgman(const std::vector<std::string>& args) {
  int save = 0;
  if (args.size() > 1 || !Optional(args, 0, 0, &save)) return false;
  pid_t asking = CommandClient ? w16::session::ProcessOfWindow(CommandClient) : 0;
  if (asking == 0 || asking != getppid()) return true;
  if (save) {
    SaveSettings();
    SaveGroupList();
  }
  ExitRequested = true;
  return true;
}

}  // namespace

std::string CommandProgram(const std::string& commandLine) {
  std::vector<std::string> words = w16::kernel::CommandWords(commandLine);
  return words.empty() ? std::string() : words[0];
}

bool ExecuteCommand(const DdeCommand& c) {
  const char* name = c.name.c_str();
  if (lstrcmpi(name, "CreateGroup") == 0) return CreateGroup(c.args);
  if (lstrcmpi(name, "ShowGroup") == 0) return ShowGroupCommand(c.args);
  if (lstrcmpi(name, "AddItem") == 0) return AddItem(c.args);
  if (lstrcmpi(name, "DeleteGroup") == 0) return DeleteGroup(c.args);
  if (lstrcmpi(name, "Reload") == 0) return Reload(c.args);
  if (lstrcmpi(name, "ExitProgman") == 0) return ExitProgman(c.args);
  return false;
}

bool ExecuteCommands(const std::string& text) {
  std::vector<DdeCommand> commands;
  // The whole text is parsed before anything runs, so a syntax error changes nothing. A command
  // that fails later stops the rest, but those before it stay done.
  if (!ParseDdeCommands(text, &commands)) return false;
  for (const DdeCommand& c : commands)
    if (!ExecuteCommand(c)) return false;
  return true;
}
