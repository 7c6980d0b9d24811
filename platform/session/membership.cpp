// This program's membership of the session: the folder (W16_SESSION, else
// $XDG_RUNTIME_DIR/w16, else /tmp/w16-$UID, else one in the user's cache folder; private to the
// user or refused), the claimed range of window handles, the socket and the record, and leaving
// at exit.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "session_internal.h"

namespace w16::session {
namespace {

struct Membership {
  bool tried = false;
  bool joined = false;
  std::string folder;
  int range = -1;
};

Membership& M() {
  static Membership* m = new Membership;  // lives past static destructors: the listener uses it
  return *m;
}

// Whether the folder is ours and private, made when missing; said on stderr when it is not.
bool FolderIsPrivate(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "w16: cannot create the session folder %s\n", folder.c_str());
    return false;
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0) {
    std::fprintf(stderr, "w16: the session folder %s is not a folder private to this user\n", folder.c_str());
    return false;
  }
  return true;
}

// Where the programs of this user and machine meet when the usual folder cannot be had (another
// user made /tmp/w16-UID, or opened it to others): the same for all of them, as each makes the
// same choice. The machine's name keeps apart the sessions of a home shared between machines.
std::string FallbackFolder() {
  std::string cache;
  if (const char* c = std::getenv("XDG_CACHE_HOME"); c && c[0] == '/') {
    cache = c;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    cache = std::string(home) + "/.cache";
  } else {
    return {};
  }
  mkdir(cache.c_str(), 0700);  // the usual mode of a cache folder; an existing one is left as it is
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) std::strcpy(host, "localhost");
  return cache + "/w16-session-" + host;
}

// W16_SESSION when set (used as it is, or not at all); else $XDG_RUNTIME_DIR/w16, else
// /tmp/w16-UID, else the fallback folder. Empty when none is private to this user.
std::string ChooseFolder() {
  if (const char* s = std::getenv("W16_SESSION"); s && *s) return FolderIsPrivate(s) ? s : "";
  std::string usual;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    usual = std::string(run) + "/w16";
  else
    usual = "/tmp/w16-" + std::to_string(getuid());
  if (FolderIsPrivate(usual)) return usual;
  std::string fallback = FallbackFolder();
  if (fallback.empty() || !FolderIsPrivate(fallback)) return "";
  std::fprintf(stderr, "w16: the programs meet in %s instead\n", fallback.c_str());
  return fallback;
}

std::string RangeFile(int k) { return M().folder + "/range-" + std::to_string(k); }

pid_t RangeHolder(int k) {
  FILE* f = std::fopen(RangeFile(k).c_str(), "r");
  if (!f) return 0;
  long pid = 0;
  if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
  std::fclose(f);
  return static_cast<pid_t>(pid);
}

// The first range that no live program holds; a range file is created exclusively, so two
// programs starting together cannot take the same one.
int ClaimRange() {
  for (int k = 0; k < kRangeCount; ++k) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      int fd = open(RangeFile(k).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) {
        std::string pid = std::to_string(getpid()) + "\n";
        bool ok = write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
        close(fd);
        if (ok) return k;
        unlink(RangeFile(k).c_str());
        return -1;
      }
      if (errno != EEXIST) return -1;
      pid_t holder = RangeHolder(k);
      // A holder being written has no pid yet: leave it to its program.
      if (holder == 0 || ProcessAlive(holder)) break;
      RemovePeerFiles(holder, k);
    }
  }
  return -1;
}

void Leave() {
  if (!M().joined) return;
  M().joined = false;
  RemovePeerFiles(getpid(), M().range);
}

}  // namespace

bool ProcessAlive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

bool Joined() { return M().joined; }
const std::string& Folder() { return M().folder; }
int OwnRange() { return M().range; }

std::string PeerFile(pid_t pid, const char* suffix) {
  return M().folder + "/" + std::to_string(pid) + suffix;
}

void RemovePeerFiles(pid_t pid, int range) {
  unlink(PeerFile(pid, ".rec").c_str());
  unlink(PeerFile(pid, ".rec.tmp").c_str());
  unlink(PeerFile(pid, ".sock").c_str());
  if (range >= 0 && RangeHolder(range) == pid) unlink(RangeFile(range).c_str());
}

int RangeOf(HWND hwnd) {
  uintptr_t v = HandleValue(hwnd);
  if (v < kRangeFirst) return -1;
  uintptr_t k = (v - kRangeFirst) / kRangeSize;
  return k < static_cast<uintptr_t>(kRangeCount) ? static_cast<int>(k) : -1;
}

bool Join() {
  Membership& m = M();
  if (m.tried) return m.joined;
  m.tried = true;
  host::Backend();  // chosen now, on the program's thread: the listener only wakes it
  m.folder = ChooseFolder();
  if (m.folder.empty()) {
    std::fprintf(stderr, "w16: no session folder private to this user; running alone\n");
    return false;
  }
  m.range = ClaimRange();
  if (m.range < 0) {
    std::fprintf(stderr, "w16: the session %s is full; running alone\n", m.folder.c_str());
    return false;
  }
  if (!StartListener(PeerFile(getpid(), ".sock"))) {
    std::fprintf(stderr, "w16: cannot open a socket in the session %s; running alone\n", m.folder.c_str());
    RemovePeerFiles(getpid(), m.range);
    return false;
  }
  m.joined = true;
  std::atexit(Leave);
  RefreshOwnRecord(true);
  return true;
}

void HandleRange(uintptr_t* first, uintptr_t* last) {
  if (Join()) {
    *first = kRangeFirst + static_cast<uintptr_t>(OwnRange()) * kRangeSize;
    *last = *first + kRangeSize - 2;
  } else {
    *first = kRangeFirst;  // alone: every handle is ours
    *last = 0xFFF0;
  }
}

}  // namespace w16::session
