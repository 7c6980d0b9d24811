// Case-free name lookup in host folders, answered from the folders' listings kept between lookups.
// A kept listing is watched with inotify, whose events are queued by the very call that changes
// the folder (ours or another process's), so applying them before each lookup keeps it exact.
// Listings are kept by the path that leads to their folder without a symbolic link, and a path is
// followed from the host's root through kept listings only: whatever changes on the way (a folder
// renamed, replaced or removed, a link made anew) is an event of a kept listing and drops the
// listings beyond it. A mount or unmount, which inotify does not announce, drops them all. The
// way to a folder, once walked, is kept too while nothing on it changes, so that the next lookups
// there read the folder's listing alone. Where a listing cannot be kept (a folder that cannot be
// read, a filesystem whose changes may not all be announced: network, FUSE) the lookup asks the
// host, name by name, as it goes.
#include "folder_listing.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "ansi_text.h"

namespace w16::kernel {
namespace {

constexpr size_t kMaxListings = 128;  // each holds one inotify watch of the user's limited number
constexpr int kMaxLinks = 40;  // links followed in one lookup, as the host's own limit
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What a listing knows of one name: its type (DT_UNKNOWN until asked, for a name that came in an
// event) and, for a link, its target once read. Both change only with the name's own events.
struct Entry {
  unsigned char type = DT_UNKNOWN;
  bool linkRead = false;
  std::string link;
};

struct Listing {
  int watch = -1;
  bool onWay = false;  // read by a kept walk: its changes may change the walk's way
  // Host names by their case-folded Windows-1252 form; a set keeps the smallest of the names
  // that differ only in case first. Names without that form are in entries only.
  std::unordered_map<std::string, std::set<std::string>> byFolded;
  std::unordered_map<std::string, Entry> entries;  // every host name of the folder
};

std::mutex mutex;
int notifyFd = -1;
int mountsFd = -1;  // the mount table, which poll marks when a mount or unmount changed it
bool notifyTried = false;
std::map<std::string, Listing> listings;  // by the folder's path without links
std::unordered_map<int, std::string> pathOfWatch;
// Counts the listings dropped and the changes of listings that kept walks read: a walk kept
// before the count moved may lead elsewhere, or through a listing that is gone.
unsigned long wayChanges = 0;

// The listings a walk read on its way.
using Trail = std::vector<Listing*>;

// The way from the host's root to a folder, as a lookup found it. Lookups in the same folder take
// it again while nothing on the way changed, and then read the folder's listing alone.
struct Walk {
  std::string root;
  std::vector<std::string> dosNames;  // of the folder below the root, as written
  std::string real;                   // the folder's path without links
  std::string host;                   // and with the host's names
  Listing* folder = nullptr;          // its listing, once read
  unsigned long wayChanges = 0;       // the count when it was kept
};
constexpr size_t kMaxWalks = 8;  // a copy goes between a few folders
std::vector<Walk> walks;

std::string Folded(const std::string& ansi) {
  std::string out = ansi;
  for (char& c : out) c = static_cast<char>(AnsiToLower(static_cast<unsigned char>(c)));
  return out;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

void AddName(Listing& listing, const std::string& hostName, unsigned char type) {
  if (hostName == "." || hostName == "..") return;
  listing.entries[hostName] = Entry{type, false, std::string()};
  std::string ansi;
  if (Utf8ToAnsi(hostName, &ansi)) listing.byFolded[Folded(ansi)].insert(hostName);
}

void RemoveName(Listing& listing, const std::string& hostName) {
  listing.entries.erase(hostName);
  std::string ansi;
  if (!Utf8ToAnsi(hostName, &ansi)) return;
  auto it = listing.byFolded.find(Folded(ansi));
  if (it == listing.byFolded.end()) return;
  it->second.erase(hostName);
  if (it->second.empty()) listing.byFolded.erase(it);
}

bool ReadFolder(const std::string& folder, Listing* listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) AddName(*listing, entry->d_name, entry->d_type);
  closedir(dir);
  return true;
}

void DropAll() {
  for (auto& [path, listing] : listings) inotify_rm_watch(notifyFd, listing.watch);
  listings.clear();
  pathOfWatch.clear();
  walks.clear();
  ++wayChanges;
}

// Drops the listing of path and of every folder below it, whose paths may now lead elsewhere.
void DropBelow(const std::string& path) {
  for (auto it = listings.lower_bound(path); it != listings.end() && it->first.compare(0, path.size(), path) == 0;) {
    const std::string& key = it->first;
    if (key.size() > path.size() && key[path.size()] != '/' && path != "/") {
      ++it;  // "/a/bc" lies between "/a/b" and "/a/b/c" but not below "/a/b"
      continue;
    }
    inotify_rm_watch(notifyFd, it->second.watch);  // fails harmlessly when the folder is gone
    pathOfWatch.erase(it->second.watch);
    it = listings.erase(it);
    ++wayChanges;
  }
}

void ReadMountTable() {
  char buffer[4096];
  lseek(mountsFd, 0, SEEK_SET);
  while (read(mountsFd, buffer, sizeof buffer) > 0) {
  }
}

void ApplyNotifyEvents() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t n = read(notifyFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // EAGAIN: nothing more
    // A read gives every queued event that fits: when the largest could have, none was left.
    bool all = size_t(n) <= sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1;
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        DropAll();  // changes were lost: no listing can be trusted
        continue;
      }
      auto it = pathOfWatch.find(event->wd);
      if (it == pathOfWatch.end()) continue;
      std::string path = it->second;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        DropBelow(path);
        continue;
      }
      if (!event->len) continue;
      std::string name = event->name;
      Listing& listing = listings[path];
      if (listing.onWay) ++wayChanges;
      if (event->mask & (IN_DELETE | IN_MOVED_FROM)) RemoveName(listing, name);
      if (event->mask & (IN_CREATE | IN_MOVED_TO))
        AddName(listing, name, (event->mask & IN_ISDIR) ? DT_DIR : DT_UNKNOWN);
      // Only folders have listings below them; a file never replaces a folder by a rename.
      if (event->mask & IN_ISDIR) DropBelow(Join(path, name));
    }
    if (all) return;
  }
}

// Brings the kept listings up to date with what changed since the last lookup: one poll when
// nothing did.
void ApplyEvents() {
  pollfd fds[2] = {{notifyFd, POLLIN, 0}, {mountsFd, POLLPRI, 0}};
  int ready;
  do ready = poll(fds, 2, 0);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) {
    DropAll();
    return;
  }
  if (fds[1].revents & (POLLPRI | POLLERR)) {
    DropAll();
    ReadMountTable();
  }
  if (fds[0].revents & POLLIN) ApplyNotifyEvents();
}

// Local filesystems, where every change to a folder passes through this machine's kernel.
bool AnnouncesAllChanges(const std::string& folder) {
  struct statfs fs;
  if (statfs(folder.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlayfs
      return true;
    default:
      return false;
  }
}

// A forked child shares the parent's inotify queue; it must not take the parent's events.
void ForgetInChild() {
  if (notifyFd >= 0) close(notifyFd);
  if (mountsFd >= 0) close(mountsFd);
  notifyFd = mountsFd = -1;
  notifyTried = false;
  listings.clear();
  pathOfWatch.clear();
  walks.clear();
  ++wayChanges;
  mutex.unlock();
}

bool NotifyReady() {
  if (!notifyTried) {
    notifyTried = true;
    notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    mountsFd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mountsFd >= 0) ReadMountTable();
    static bool registered = false;
    if (!registered) {
      registered = true;
      pthread_atfork([] { mutex.lock(); }, [] { mutex.unlock(); }, ForgetInChild);
    }
  }
  return notifyFd >= 0 && mountsFd >= 0;
}

// The kept listing of the folder at a path without links, made now when there is none; nullptr
// when it cannot be kept.
Listing* KeptListing(const std::string& folder) {
  if (auto it = listings.find(folder); it != listings.end()) return &it->second;
  if (!AnnouncesAllChanges(folder)) return nullptr;
  if (listings.size() >= kMaxListings) DropAll();
  // Watched before it is read: a change made while reading comes as an event afterwards. Should
  // the folder at the path be replaced meanwhile, the event of its parent's listing drops it.
  int watch = inotify_add_watch(notifyFd, folder.c_str(), kWatchedEvents);
  if (watch < 0) return nullptr;
  if (pathOfWatch.count(watch)) return nullptr;  // kept under another path (a bind mount)
  Listing listing;
  listing.watch = watch;
  if (!ReadFolder(folder, &listing)) {
    inotify_rm_watch(notifyFd, watch);
    return nullptr;
  }
  pathOfWatch[watch] = folder;
  return &(listings[folder] = std::move(listing));
}

enum class Step { Folder, NoFolder, Unknown };  // Unknown: not to be answered from listings

Step Follow(std::string* real, const std::string& path, int* links, Trail* trail);

// From the folder at *real into its entry name, which exists: *real becomes the path without links
// of the folder it is, or leads to.
Step Into(std::string* real, const std::string& name, int* links, Trail* trail) {
  Listing* listing = KeptListing(*real);
  if (!listing) return Step::Unknown;
  trail->push_back(listing);
  auto found = listing->entries.find(name);
  if (found == listing->entries.end()) return Step::NoFolder;
  Entry& entry = found->second;
  std::string path = Join(*real, name);
  if (entry.type == DT_UNKNOWN) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return Step::Unknown;  // its event is on the way
    entry.type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
  }
  if (entry.type == DT_DIR) {
    *real = path;
    return Step::Folder;
  }
  if (entry.type != DT_LNK) return Step::NoFolder;
  if (!entry.linkRead) {
    char target[PATH_MAX];
    ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || n == sizeof target) return Step::Unknown;
    entry.link.assign(target, static_cast<size_t>(n));
    entry.linkRead = true;
  }
  if (++*links > kMaxLinks) return Step::Unknown;
  std::string link = entry.link;  // Follow may drop this listing
  if (link[0] == '/') real->assign(1, '/');
  return Follow(real, link, links, trail);
}

// Follows a host path, exact names, from the folder at *real (or the root for an absolute one).
Step Follow(std::string* real, const std::string& path, int* links, Trail* trail) {
  for (size_t i = 0; i < path.size();) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string name = path.substr(i, j - i);
    i = j + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      *real = ParentOf(*real);  // exact on a path without links
      continue;
    }
    Step step = Into(real, name, links, trail);
    if (step != Step::Folder) return step;
  }
  return Step::Folder;
}

// The host name in the kept listing that a DOS name matches; empty when it matches none.
std::string Match(const Listing& listing, const std::string& dosName, const std::string& written) {
  if (listing.entries.count(written)) return written;
  auto it = listing.byFolded.find(Folded(dosName));
  return it == listing.byFolded.end() ? std::string() : *it->second.begin();
}

// The kept walk to the folder of the first count names below root; nullptr when there is none
// or something on its way has changed since.
Walk* KeptWalk(const std::string& root, const std::vector<std::string>& dosNames, size_t count) {
  for (Walk& walk : walks) {
    if (walk.wayChanges == wayChanges && walk.root == root && walk.dosNames.size() == count &&
        std::equal(walk.dosNames.begin(), walk.dosNames.end(), dosNames.begin()))
      return &walk;
  }
  return nullptr;
}

Walk* Keep(Walk&& walk, const Trail& trail) {
  for (Listing* listing : trail) listing->onWay = true;
  walk.wayChanges = wayChanges;
  for (auto it = walks.begin(); it != walks.end(); ++it) {
    if (it->root == walk.root && it->dosNames == walk.dosNames) {
      walks.erase(it);
      break;
    }
  }
  if (walks.size() >= kMaxWalks) walks.erase(walks.begin());
  walks.push_back(std::move(walk));
  return &walks.back();
}

// Walks from the host's root through the first count names below root. Folder: *walk leads to
// the folder they name; NoFolder: one of them does not exist or leads to no folder, and *host is
// the lookup's answer; Unknown: the listings cannot tell.
Step WalkAnew(const std::string& root, const std::vector<std::string>& dosNames, size_t count,
              Walk* walk, Trail* trail, std::string* host) {
  walk->root = root;
  walk->real = "/";
  int links = 0;
  // A missing root: ask the host.
  if (Follow(&walk->real, root, &links, trail) != Step::Folder) return Step::Unknown;
  walk->host = root;
  for (size_t i = 0; i < count; ++i) {
    Listing* listing = KeptListing(walk->real);
    if (!listing) return Step::Unknown;
    trail->push_back(listing);
    std::string written = AnsiToUtf8(dosNames[i]);
    std::string found = Match(*listing, dosNames[i], written);
    Step step = found.empty() ? Step::NoFolder : Into(&walk->real, found, &links, trail);
    if (step == Step::Unknown) return step;
    walk->host = Join(walk->host, found.empty() ? written : found);
    if (step == Step::NoFolder) {
      // Below a name that does not exist, a file, or a link that leads nowhere, nothing exists.
      *host = walk->host;
      for (size_t k = i + 1; k < dosNames.size(); ++k) *host = Join(*host, AnsiToUtf8(dosNames[k]));
      return step;
    }
  }
  walk->dosNames.assign(dosNames.begin(), dosNames.begin() + static_cast<long>(count));
  return Step::Folder;
}

// The same lookup from kept listings; false when it cannot be answered from them.
bool ResolveFromListings(const std::string& root, const std::vector<std::string>& dosNames,
                         std::string* host, bool* exists) {
  if (!NotifyReady()) return false;
  ApplyEvents();
  size_t count = dosNames.empty() ? 0 : dosNames.size() - 1;  // the folders on the way
  Walk* walk = KeptWalk(root, dosNames, count);
  Walk fresh;
  if (!walk) {
    unsigned long before = wayChanges;
    Trail trail;
    Step step = WalkAnew(root, dosNames, count, &fresh, &trail, host);
    if (step == Step::Unknown) return false;
    *exists = false;
    if (step == Step::NoFolder) return true;
    // A drop on the way (too many listings kept) may have taken listings the walk read.
    walk = wayChanges == before ? Keep(std::move(fresh), trail) : &fresh;
  }
  *host = walk->host;
  *exists = true;
  if (dosNames.empty()) return true;
  Listing* folder = walk->folder;
  if (!folder) {
    unsigned long before = wayChanges;
    std::string real = walk->real;  // a new listing may drop the others, and the walks with them
    folder = KeptListing(real);
    if (!folder) return false;
    if (wayChanges == before) walk->folder = folder;
  }
  std::string written = AnsiToUtf8(dosNames.back());
  std::string found = Match(*folder, dosNames.back(), written);
  *exists = !found.empty();
  *host = Join(*host, *exists ? found : written);
  return true;
}

// Without kept listings: each name as written when the host has it, else looked for in its
// folder read now.
std::string ResolveByAsking(const std::string& root, const std::vector<std::string>& dosNames, bool* exists) {
  std::string host = root;
  *exists = true;
  for (const std::string& dosName : dosNames) {
    std::string written = AnsiToUtf8(dosName);
    std::string name = written;
    if (*exists) {
      struct stat st;
      Listing listing;
      if (lstat(Join(host, written).c_str(), &st) != 0) {
        std::string found = ReadFolder(host, &listing) ? Match(listing, dosName, written) : std::string();
        if (found.empty())
          *exists = false;
        else
          name = found;
      }
    }
    host = Join(host, name);
  }
  return host;
}

}  // namespace

std::string ResolveNoCase(const std::string& root, const std::vector<std::string>& dosNames, bool* exists) {
  bool whole;
  if (!exists) exists = &whole;
  std::lock_guard lock(mutex);
  std::string host;
  if (ResolveFromListings(root, dosNames, &host, exists)) return host;
  return ResolveByAsking(root, dosNames, exists);
}

void ResetFolderListings() {
  std::lock_guard lock(mutex);
  if (notifyFd >= 0) {
    DropAll();
    close(notifyFd);
  }
  if (mountsFd >= 0) close(mountsFd);
  notifyFd = mountsFd = -1;
  notifyTried = false;
}

}  // namespace w16::kernel
