// The documents folder from the XDG user directories and the paper from libpaper's settings,
// read as the desktop's own tools read them.
#include "host_desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "host_command.h"
#include "kernel/ansi_text.h"

namespace w16::drivers {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A value of user-dirs.dirs: "$HOME/Name" or "/abs/path" in double quotes, with the shell's
// backslash escapes; empty when the line holds no such value.
std::string UserDirValue(const std::string& quoted, const std::string& home) {
  if (quoted.size() < 2 || quoted.front() != '"') return "";
  std::string value;
  for (size_t i = 1; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') break;
    if (c == '\\' && i + 1 < quoted.size()) c = quoted[++i];
    value += c;
  }
  if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) return home + value.substr(5);
  return value.rfind('/', 0) == 0 ? value : "";
}

// XDG_DOCUMENTS_DIR as xdg-user-dir finds it: the last definition in the file, else the
// environment's.
std::string XdgDocumentsDir(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::string found;
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    found = UserDirValue(line.substr(start + key.size()), home);
  }
  return found.empty() ? Environment("XDG_DOCUMENTS_DIR") : found;
}

// The first word of the first line that is not a comment, as libpaper reads its file.
std::string PaperOfFile(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return "";
}

}  // namespace

std::string DefaultDocumentsFolder() {
  std::string home = WithoutTrailingSlashes(Environment("HOME"));
  if (!home.empty()) {
    // A user directory set to the home folder itself is one the user switched off.
    std::string documents = WithoutTrailingSlashes(XdgDocumentsDir(home));
    if (documents != home && IsFolder(documents)) return documents;
    if (IsFolder(home + "/Documents")) return home + "/Documents";
  }
  char here[4096];
  return getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

void NotifyPrinted(const std::string& path) {
  // The session bus as D-Bus finds it: its address, else the runtime folder's socket.
  std::string runtime = Environment("XDG_RUNTIME_DIR");
  struct stat bus;
  bool reachable = !Environment("DBUS_SESSION_BUS_ADDRESS").empty() ||
                   (!runtime.empty() && stat((runtime + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode));
  if (!reachable) return;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == 0 ? "/" : path.substr(0, slash), file = path.substr(slash + 1);
  std::string folderName = folder.substr(folder.find_last_of('/') + 1);
  if (folderName.empty()) folderName = folder;
  // The outer shell ends at once (RunHostCommand waits only for it); the inner one asks the bus
  // whether a notification service runs or can be started (else notify-send would wait for an
  // answer that never comes), then waits for the user's choice, for an hour at most, and opens
  // what was chosen. Names travel as arguments, never as script text.
  const char* script =
      "( ask() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
      "--method org.freedesktop.DBus.$1 $2 2>/dev/null; }; "
      "case \"$(ask NameHasOwner org.freedesktop.Notifications)\" in *true*) ;; "
      "*) case \"$(ask ListActivatableNames)\" in *\\'org.freedesktop.Notifications\\'*) ;; *) exit 0 ;; esac ;; esac; "
      "choice=$(timeout 3600 notify-send --app-name=\"$1\" --icon=document-print --action=open=Open "
      "--action=folder=\"Show in Folder\" --wait -- \"$2\" \"$3\") || exit 0; "
      "case \"$choice\" in open) exec xdg-open \"$4\" ;; folder) exec xdg-open \"$5\" ;; esac "
      ") </dev/null >/dev/null 2>&1 &";
  RunHostCommand({"sh", "-c", script, "sh", "PDF Printer", "Printed to PDF", file + " in " + folderName, path, folder});
}

std::optional<Paper> PaperNamed(std::string_view name) {
  std::string upper = kernel::AnsiUpperCopy(name);
  if (upper == "ISO_A4_210X297MM") return Paper::A4;
  if (upper == "NA_LETTER_8.5X11IN") return Paper::Letter;
  std::string base = upper.substr(0, upper.find('.'));
  if (base == "A4") return Paper::A4;
  if (base == "LETTER") return Paper::Letter;
  return std::nullopt;
}

Paper SystemPaper() {
  std::string name = Environment("PAPERSIZE");
  if (name.empty()) {
    std::string file = Environment("PAPERCONF");
    name = PaperOfFile(file.empty() ? "/etc/papersize" : file);
  }
  return PaperNamed(name).value_or(Paper::Letter);
}

}  // namespace w16::drivers
