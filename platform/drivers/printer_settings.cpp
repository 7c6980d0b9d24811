// The printer drivers' settings in WIN.INI, the paper sizes, the documents folder and the
// host commands the CUPS driver runs.
#include "printer_settings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "kernel/ansi_text.h"

extern char** environ;

namespace w16::drivers {

PrinterSettings::PrinterSettings(LPCSTR device, LPCSTR port)
    : section_(std::string(device ? device : "") + "," + (port ? port : "")) {}

std::string PrinterSettings::Get(const char* key, const char* fallback) const {
  char buffer[260];
  GetProfileString(section_.c_str(), key, fallback, buffer, sizeof buffer);
  return buffer;
}

void PrinterSettings::Set(const char* key, const std::string& value) const {
  WriteProfileString(section_.c_str(), key, value.c_str());
}

Paper PaperOf(const PrinterSettings& settings) {
  return lstrcmpi(settings.Get("Paper").c_str(), "A4") == 0 ? Paper::A4 : Paper::Letter;
}

void SetPaper(const PrinterSettings& settings, Paper paper) {
  settings.Set("Paper", paper == Paper::A4 ? "A4" : "Letter");
}

gdi::PageGeometry GeometryOf(Paper paper) {
  gdi::PageGeometry g;
  g.dpi = 300;
  if (paper == Paper::A4) {
    g.paperWidth = 2480;  // 210 x 297 mm
    g.paperHeight = 3508;
  } else {
    g.paperWidth = 2550;  // 8.5 x 11 inches
    g.paperHeight = 3300;
  }
  // As laser printers of the time: a quarter inch at the sides, a sixth at top and bottom.
  const int side = g.dpi / 4, edge = g.dpi / 6;
  g.printable = RECT{side, edge, g.paperWidth - side, g.paperHeight - edge};
  return g;
}

bool IsFolder(const std::string& hostPath) {
  struct stat st;
  return !hostPath.empty() && stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DefaultDocumentsFolder() {
  std::string folder;
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) {
    folder = documents;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::string(home) + "/Documents";
  }
  if (IsFolder(folder)) return folder;
  char here[4096];
  return getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

std::string ToHost(const std::string& ansi) { return kernel::AnsiToUtf8(ansi); }

std::string FromHost(const std::string& utf8) {
  std::string ansi;
  if (kernel::Utf8ToAnsi(utf8, &ansi)) return ansi;
  ansi.clear();
  for (unsigned char c : utf8) {
    if (c < 0x80) ansi += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80) ansi += '?';
  }
  return ansi;
}

int RunHostCommand(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) return -1;
  int pipeFds[2] = {-1, -1};
  if (output && pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(pipeFds[1]);
    if (spawned == 0) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, n);
    }
    close(pipeFds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // posix_spawnp reports a program not found as exit code 127 of the child.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace w16::drivers
