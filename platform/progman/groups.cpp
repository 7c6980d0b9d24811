// Groups and their files. progman.ini [Groups] lists the group files, Group1=C:\WINDOWS\X.GRP
// and so on, in the order of the groups. A group file is a text file in the Windows directory
// in the shape of a profile:
//   [Group]            Name=<the group's name>, ShowCommand=<SW_ value>, Items=<count>
//   [Item1] ...        CommandLine, Caption, IconPath, IconIndex, X, Y, DefaultDir, HotKey,
//                      Minimize (0 or 1), one section per item in order
// It is written whole whenever the group changes.
#include <cctype>
#include <cstdlib>

#include "progman.h"

// Keeps the groups in memory and carries them to and from the profile files. LoadGroupList reads
// the list in progman.ini and has LoadGroupFile fill each group; SaveGroupFile and SaveGroupList
// write the two kinds of file separately, so a caller that adds or removes a group must save the
// list as well. The list owns its groups through unique_ptr: pointers from FindGroup and
// GroupOfWindow survive the adding of other groups, but not the removal of their own or a new
// LoadGroupList.
std::vector<std::unique_ptr<ProgramGroup>> Groups;

namespace {

constexpr int kMaxGroups = 40;  // as many as the Program Manager of Windows 3.1 keeps
const char kIni[] = "progman.ini";

std::string Read(const char* section, const char* key, const std::string& file) {
  // A value longer than 511 characters is cut. A missing key and an empty value look the same to
  // the caller.
  char buffer[512];
  GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file.c_str());
  return buffer;
}

int ReadInt(const char* section, const char* key, int def, const std::string& file) {
  std::string v = Read(section, key, file);
  // The default is for a missing or empty value only; text that is not a number gives 0 through
  // atoi.
  if (v.empty()) return def;
  return std::atoi(v.c_str());
}

// A value the profile would read back changed (blanks at its ends trimmed, a pair of quotes
// around it taken off, as a command line with a quoted program has) is kept in quotes of its own.
bool Write(const char* section, const char* key, const std::string& value, const std::string& file) {
  auto changed = [](char c) { return c == '"' || c == '\'' || c == ' ' || c == '\t'; };
  std::string kept = !value.empty() && (changed(value.front()) || changed(value.back())) ? "\"" + value + "\"" : value;
  return WritePrivateProfileString(section, key, kept.c_str(), file.c_str()) != FALSE;
}

std::string WindowsPath(const std::string& name) {
  char dir[144];
  GetWindowsDirectory(dir, sizeof dir);
  std::string path = dir;
  // The directory comes without a final backslash unless it is a root, so "C:\WINDOWS" gets one
  // and "C:\" does not.
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + name;
}

bool FileExists(const std::string& path) {
  OFSTRUCT of;
  // OF_EXIST closes the file again at once, so there is no handle to give back.
  return OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

ProgramGroup* FindGroup(const std::string& name) {
  for (auto& g : Groups)
    if (lstrcmpi(g->name.c_str(), name.c_str()) == 0) return g.get();
  return nullptr;
}

ProgramGroup* GroupOfWindow(HWND hwnd) {
  for (auto& g : Groups)
    if (g->window == hwnd) return g.get();
  return nullptr;
}

std::string NewGroupFileName(const std::string& name) {
  std::string stem;
  for (char c : name) {
    // DOS names have at most eight characters before the extension: "Accessories" becomes
    // "ACCESSOR".
    if (std::isalnum(static_cast<unsigned char>(c)) && stem.size() < 8)
      stem += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (stem.empty()) stem = "GROUP";
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = stem;
    if (n > 0) {
      std::string suffix = std::to_string(n);
      // The number replaces the end of a long stem to stay within eight characters: "ACCESSOR"
      // becomes "ACCESSO1", and with 10 "ACCESS10".
      candidate = stem.substr(0, 8 - suffix.size()) + suffix;
    }
    std::string path = WindowsPath(candidate + ".GRP");
    bool taken = FileExists(path);
    // A path that a listed group uses counts as taken even if its file is not on the disk.
    for (auto& g : Groups) taken = taken || lstrcmpi(g->file.c_str(), path.c_str()) == 0;
    if (!taken) return path;
  }
  return WindowsPath(stem + ".GRP");
}

bool LoadGroupFile(ProgramGroup* group) {
  const std::string& f = group->file;
  if (!FileExists(f)) return false;
  std::string name = Read("Group", "Name", f);
  // Nothing in the group has been changed up to here, so a failed load leaves it as it was.
  if (name.empty()) return false;
  group->name = name;
  group->showCommand = ReadInt("Group", "ShowCommand", SW_SHOWNORMAL, f);
  group->items.clear();
  int count = ReadInt("Group", "Items", 0, f);
  for (int i = 1; i <= count; ++i) {
    std::string section = "Item" + std::to_string(i);
    const char* s = section.c_str();
    ProgramItem item;
    item.commandLine = Read(s, "CommandLine", f);
    // An item without a command line is skipped. The sections after it are still read, and the
    // next save numbers the items without the gap.
    if (item.commandLine.empty()) continue;
    item.caption = Read(s, "Caption", f);
    item.iconPath = Read(s, "IconPath", f);
    item.iconIndex = ReadInt(s, "IconIndex", 0, f);
    // -1 means no position of its own, as in AddItem.
    item.x = ReadInt(s, "X", -1, f);
    item.y = ReadInt(s, "Y", -1, f);
    item.defaultDir = Read(s, "DefaultDir", f);
    item.hotKey = Read(s, "HotKey", f);
    item.minimize = ReadInt(s, "Minimize", 0, f) != 0;
    group->items.push_back(std::move(item));
  }
  return true;
}

bool SaveGroupFile(const ProgramGroup& group) {
  const std::string& f = group.file;
  DosDelete(f.c_str());  // written whole: no item of an older state may stay behind
  bool ok = Write("Group", "Name", group.name, f) &&
            Write("Group", "ShowCommand", std::to_string(group.showCommand), f) &&
            Write("Group", "Items", std::to_string(group.items.size()), f);
  // The first write that fails ends the loop through ok, and the caller learns of it from the
  // result.
  for (size_t i = 0; ok && i < group.items.size(); ++i) {
    const ProgramItem& item = group.items[i];
    std::string section = "Item" + std::to_string(i + 1);
    const char* s = section.c_str();
    ok = Write(s, "CommandLine", item.commandLine, f) && Write(s, "Caption", item.caption, f) &&
         Write(s, "IconPath", item.iconPath, f) && Write(s, "IconIndex", std::to_string(item.iconIndex), f) &&
         Write(s, "X", std::to_string(item.x), f) && Write(s, "Y", std::to_string(item.y), f) &&
         Write(s, "DefaultDir", item.defaultDir, f) && Write(s, "HotKey", item.hotKey, f) &&
         Write(s, "Minimize", item.minimize ? "1" : "0", f);
  }
  return ok;
}

void LoadGroupList() {
  // Frees every group, so no window, ActiveGroup or other pointer may still rely on one.
  Groups.clear();
  for (int n = 1; n <= kMaxGroups; ++n) {
    std::string file = Read("Groups", ("Group" + std::to_string(n)).c_str(), kIni);
    // A gap in the numbers does not end the list; all numbers up to kMaxGroups are tried.
    if (file.empty()) continue;
    auto group = std::make_unique<ProgramGroup>();
    group->file = file;
    // Names must be unique, as FindGroup gives the first match. Of two groups with the same name
    // the earlier is kept, and a file that cannot be loaded is passed over.
    if (LoadGroupFile(group.get()) && !FindGroup(group->name)) Groups.push_back(std::move(group));
  }
}

void SaveGroupList() {
  // A null key deletes the whole section. Otherwise, after one of three groups was deleted, only
  // Group1 and Group2 would be written and the old Group3 would stay.
  WritePrivateProfileString("Groups", nullptr, nullptr, kIni);  // the section anew
  for (size_t i = 0; i < Groups.size(); ++i)
    Write("Groups", ("Group" + std::to_string(i + 1)).c_str(), Groups[i]->file, kIni);
}
