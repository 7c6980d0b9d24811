// The groups in the host desktop's menu: each item added over DDE also gets a desktop entry in
// $XDG_DATA_HOME/applications, with its caption, its icon as a PNG file and a command line that
// starts its program as StartItem does: the layer's host file of the program, in the item's
// folder, with the layer's drives. The command line comes from another program, so every
// argument is quoted as the desktop entry format asks, and none of it reaches a shell as code:
// the layer's settings go through a fixed script as its arguments, so that no character of a
// path can be taken for a setting, an option or a word of the script.
// The files of a group are named veltamo-progman-<file>-<tag>-<n>: <file> the group file's
// name, <tag> a hash of that file's host path (another layer root has other groups), <n> the
// item's number; deleting or replacing the group removes them.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/win_exec.h"
#include "progman.h"

namespace fs = std::filesystem;

namespace {

const char kPrefix[] = "veltamo-progman-";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
fs::path DataHome() {
  std::string data = Variable("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return data;
  return fs::path(Variable("HOME")) / ".local" / "share";
}

fs::path ApplicationsFolder() { return DataHome() / "applications"; }
fs::path IconFolder() { return DataHome() / "icons" / "hicolor" / "32x32" / "apps"; }

std::string HostPath(const std::string& dosPath) {
  char host[4096];
  return W16HostPath(dosPath.c_str(), host, sizeof host) ? host : "";
}

std::string Utf8(const std::string& ansi) {
  std::string out(ansi.size() * 3 + 1, '\0');
  out.resize(static_cast<size_t>(W16AnsiToUtf8(ansi.c_str(), out.data(), static_cast<int>(out.size()))));
  return out;
}

// "veltamo-progman-<file>-<tag>-": what every file of the group's items starts with.
std::string GroupPrefix(const ProgramGroup& group) {
  std::string file = group.file.substr(group.file.find_last_of("\\:") + 1);
  std::string stem;
  for (char c : file.substr(0, file.find('.')))
    if (std::isalnum(static_cast<unsigned char>(c))) stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (stem.empty()) stem = "group";
  std::string where = HostPath(group.file);
  if (where.empty()) where = group.file;
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : where) hash = (hash ^ c) * 16777619u;
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", hash);
  return std::string(kPrefix).append(stem).append("-").append(tag).append("-");
}

// A value of the desktop entry format: backslashes and line ends escaped, other control
// characters made blanks, a leading blank kept.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) out += ' ';
    else out += c;
  }
  if (!out.empty() && out[0] == ' ') out.replace(0, 1, "\\s");
  return out;
}

// One argument of an Exec line: in double quotes, with the characters that stay special there
// escaped, and % doubled, as no field code is meant.
std::string ExecArgument(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Exports the NAME=VALUE words before "--", then runs the words after it: the launcher of an
// entry whose program needs the layer's settings. It is the same text in every entry; what
// varies comes only as its arguments.
const char kLauncher[] = "while [ \"$1\" != -- ]; do export \"$1\"; shift; done; shift; exec \"$@\"";

// The host file of the item's program, or empty when it cannot be found on the layer's drives.
std::string ProgramFile(const ProgramItem& item) {
  std::string program = CommandProgram(item.commandLine);
  if (program.empty() || HasControl(item.commandLine) || w16::kernel::FindProgramFile(program, &program) != 0 ||
      access(program.c_str(), X_OK) != 0)
    return {};
  return program;
}

// The Exec line that starts the program with the item's arguments. The layer's own settings of
// where its drives are go along, so that the program sees the drives this Program Manager sees;
// empty when one of them cannot.
std::string ExecLine(const ProgramItem& item, const std::string& program) {
  std::vector<std::string> words = w16::kernel::CommandWords(item.commandLine);
  std::vector<std::string> command;
  std::vector<std::string> names{"W16_ROOT"};
  for (char drive = 'A'; drive <= 'Z'; ++drive) names.push_back(std::string("W16_DRIVE_") + drive);
  for (const std::string& name : names) {
    std::string value = Variable(name.c_str());
    if (value.empty()) continue;
    if (HasControl(value)) return {};  // no Exec argument can carry it
    if (command.empty()) command = {"/bin/sh", "-c", kLauncher, "veltamo-progman"};
    command.push_back(name + "=" + value);
  }
  if (!command.empty()) command.push_back("--");
  command.push_back(program);
  for (size_t i = 1; i < words.size(); ++i) command.push_back(Utf8(words[i]));
  std::string line;
  for (const std::string& word : command) {
    if (!line.empty()) line += ' ';
    line += ExecArgument(word);
  }
  return line;
}

// The window class the layer's windows of that program have on the host (the name of its file,
// as the desktop backend gives it), so that a dock groups them with the entry.
std::string WindowClassOf(const std::string& program) {
  std::error_code error;
  fs::path real = fs::canonical(program, error);
  return (error ? fs::path(program) : real).filename().string();
}

// The host folder the item's program starts in: its default directory or its program's folder,
// else this program's own current folder, as StartItem has it.
std::string StartFolder(const ProgramItem& item) {
  std::string dir = ItemDirectory(item);
  std::string host = dir.empty() ? "" : HostPath(dir);
  if (host.empty()) {
    std::error_code error;
    host = fs::current_path(error).string();
  }
  return host;
}

// A file is written whole under another name, then renamed: a menu never reads half an entry,
// and a full or read-only folder keeps nothing of it. False, with errno, when it failed.
template <class Write>
bool WriteWhole(const fs::path& path, Write write) {
  fs::path part = path;
  part += ".part";
  bool written = write(part);
  int error = errno;
  struct stat st;
  if (written && (stat(part.c_str(), &st) != 0 || st.st_size == 0)) {
    written = false;  // a full disk can leave a writer that saw no error with nothing written
    error = ENOSPC;
  }
  if (written && std::rename(part.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(part.c_str());
    errno = error ? error : EIO;
  }
  return written;
}

bool WriteText(const fs::path& path, const std::string& text) {
  return WriteWhole(path, [&text](const fs::path& part) {
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int error = errno;
    if (std::fclose(f) != 0) return false;
    errno = error;
    return ok;
  });
}

void RemoveStartingWith(const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) fs::remove(entry.path(), error);
  }
}

}  // namespace

bool WriteDesktopEntry(const ProgramGroup& group, size_t index) {
  if (index >= group.items.size()) return true;
  const ProgramItem& item = group.items[index];
  std::string program = ProgramFile(item), exec = program.empty() ? "" : ExecLine(item, program);
  if (exec.empty()) return true;  // nothing the desktop could start
  std::string base = GroupPrefix(group) + std::to_string(index + 1);
  fs::path entry = ApplicationsFolder() / (base + ".desktop"), icon = IconFolder() / (base + ".png");
  std::error_code error;
  fs::create_directories(ApplicationsFolder(), error);
  if (!error) fs::create_directories(IconFolder(), error);
  if (error) errno = error.value();

  std::string groupName = EntryValue(Utf8(group.name));
  std::string text = "# An item of a Program Manager group, written by veltamo-progman, which\n"
                     "# removes it with the group.\n"
                     "[Desktop Entry]\nType=Application\n";
  auto key = [&text](const char* name, const std::string& value) {
    text.append(name).append("=").append(value).append("\n");
  };
  key("Name", EntryValue(Utf8(item.caption)));
  key("Comment", std::string("Program Manager group ").append(groupName));
  key("Exec", EntryValue(exec));
  key("Path", EntryValue(StartFolder(item)));
  key("Terminal", "false");
  key("StartupWMClass", EntryValue(WindowClassOf(program)));
  key("Icon", EntryValue(icon.string()));
  HICON image = ItemIcon(item);
  bool written = !error &&
                 WriteWhole(icon, [image](const fs::path& part) { return W16WriteIconPng(image, part.c_str(), 1, 32) != 0; }) &&
                 WriteText(entry, text);
  if (written) return true;
  // Neither half of an item stays: an icon without its entry is litter, an entry without its
  // icon a blank in the menu.
  std::string why = std::strerror(errno);
  fs::remove(icon, error);
  fs::remove(entry, error);
  std::fprintf(stderr, "veltamo-progman: the desktop's menu entry of \"%s\" could not be written in %s: %s\n",
               Utf8(item.caption).c_str(), ApplicationsFolder().c_str(), why.c_str());
  return false;
}

void RemoveDesktopEntries(const ProgramGroup& group) {
  std::string prefix = GroupPrefix(group);
  RemoveStartingWith(ApplicationsFolder(), prefix);
  RemoveStartingWith(IconFolder(), prefix);
}
