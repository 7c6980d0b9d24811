// The drive map of the layer: C: is $W16_ROOT/drive_c (made on first use, with C:\WINDOWS and
// C:\WINDOWS\SYSTEM), Z: the host's root, and W16_DRIVE_x sets or (when empty) removes any drive.
// The host's current directory is the program's, seen through the drive that holds it.
#include "drive_map.h"

#include <cstdlib>
#include <limits.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"
#include "dos_path.h"

namespace w16::kernel {
namespace {

struct DriveState {
  bool ready = false;
  bool mapped[kDriveCount] = {};
  std::string root[kDriveCount];
  std::vector<std::string> cwd[kDriveCount];
  int current = 2;
};

// Recursive, so that path functions called during set-up, with the lock held, can ask for drives
// on the same thread.
std::recursive_mutex mutex;
DriveState state;

std::string HostCwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string DefaultRoot() {
  if (const char* root = std::getenv("W16_ROOT"); root && *root) return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::string(data) + "/w16";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.local/share/w16";
}

// A folder with its parents, as mkdir -p.
void MakeFolders(const std::string& path) {
  // Starting at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b". Failures are ignored,
  // since a parent usually exists already.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

// The real path of an existing folder, so that getcwd's answers fall under it.
std::string RealFolder(const std::string& path) {
  char buffer[PATH_MAX];
  // A folder that cannot be resolved keeps its given path, so its drive stays mapped.
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

void MakeWindowsDirectories() {
  DosPath windows{2, {"WINDOWS"}};
  // WINDOWS comes first because mkdir makes one level only. Going through HostPathOf reuses a
  // folder that exists in another case, such as "windows".
  mkdir(HostPathOf(windows).c_str(), 0755);
  DosPath system{2, {"WINDOWS", "SYSTEM"}};
  mkdir(HostPathOf(system).c_str(), 0755);
}

// Call with the mutex held. It rebuilds the whole state from the environment and the host's
// current directory, then does nothing until ResetDrives.
void EnsureReady() {
  if (state.ready) return;
  state = DriveState();
  std::string cwd = HostCwd();
  for (int d = 0; d < kDriveCount; ++d) {
    std::string name = std::string("W16_DRIVE_") + static_cast<char>('A' + d);
    const char* value = std::getenv(name.c_str());
    std::string folder;
    // A variable that is set but empty also lands here, so it suppresses the defaults for C: and
    // Z: too.
    if (value) {
      folder = value;
    } else if (d == 2) {
      folder = DefaultRoot() + "/drive_c";
    } else if (d == 25) {
      folder = "/";
    }
    if (folder.empty()) continue;
    if (folder[0] != '/') folder = cwd + "/" + folder;
    // Must precede RealFolder: realpath fails on a missing folder, and the root would then keep
    // any symbolic links of its parents.
    if (d == 2) MakeFolders(NormalHostPath(folder));
    state.mapped[d] = true;
    state.root[d] = RealFolder(NormalHostPath(folder));
  }
  // Set before the path functions below run, so that a call from them back into the drive map does
  // not start the set-up again.
  state.ready = true;
  if (state.mapped[2]) MakeWindowsDirectories();
  DosPath here;
  if (DosPathOfHost(cwd, &here)) {
    state.current = here.drive;
    for (std::string& part : here.parts) part = AnsiUpperCopy(part);
    state.cwd[here.drive] = here.parts;
  } else {
    state.current = state.mapped[2] ? 2 : 25;
  }
}

void SyncHostCwd() {
  if (!state.mapped[state.current]) return;
  DosPath path{state.current, state.cwd[state.current]};
  // Best effort: the layer's own record stays the truth when the host refuses.
  if (chdir(HostPathOf(path).c_str()) != 0) return;
}

}  // namespace

// Works on the text alone, without looking at links. A ".." at the root is dropped: "/a/../../b"
// gives "/b". Relative input comes out as if it began at the root.
std::string NormalHostPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

bool DriveMapped(int drive) {
  std::lock_guard lock(mutex);
  EnsureReady();
  return drive >= 0 && drive < kDriveCount && state.mapped[drive];
}

std::string DriveRoot(int drive) {
  std::lock_guard lock(mutex);
  EnsureReady();
  return drive >= 0 && drive < kDriveCount ? state.root[drive] : std::string();
}

bool DriveRemovable(int drive) { return drive == 0 || drive == 1; }

int CurrentDrive() {
  std::lock_guard lock(mutex);
  EnsureReady();
  return state.current;
}

// The drive must be 0 to 25, as it is used as an index. The host's directory moves to the one
// recorded for the new drive.
void SetCurrentDrive(int drive) {
  std::lock_guard lock(mutex);
  EnsureReady();
  state.current = drive;
  SyncHostCwd();
}

std::vector<std::string> CurrentDirectory(int drive) {
  std::lock_guard lock(mutex);
  EnsureReady();
  return drive >= 0 && drive < kDriveCount ? state.cwd[drive] : std::vector<std::string>();
}

void SetCurrentDirectory(int drive, const std::vector<std::string>& parts) {
  std::lock_guard lock(mutex);
  EnsureReady();
  state.cwd[drive].clear();
  for (const std::string& part : parts) state.cwd[drive].push_back(AnsiUpperCopy(part));
  // For another drive the directory is only recorded; the host follows once SetCurrentDrive
  // selects that drive.
  if (drive == state.current) SyncHostCwd();
}

void ResetDrives() {
  std::lock_guard lock(mutex);
  // The old state stays until the next call that needs the drives, which discards it and reads the
  // settings afresh.
  state.ready = false;
}

}  // namespace w16::kernel
