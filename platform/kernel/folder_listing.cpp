// Case-free name lookup in host folders, with the folders' listings kept between lookups. A kept
// listing is watched with inotify, whose events are queued by the very call that changes the
// folder (ours or another process's), so applying them before each lookup keeps the listing
// exact. Folders on filesystems whose changes may not all be announced (network, FUSE) are read
// anew each time.
#include "folder_listing.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>

#include "ansi_text.h"

namespace w16::kernel {
namespace {

constexpr size_t kMaxListings = 128;  // each holds one inotify watch of the user's limited number
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Host names of one folder by their case-folded Windows-1252 form; a set keeps the smallest of
// the names that differ only in case first.
using Names = std::unordered_map<std::string, std::set<std::string>>;

struct Listing {
  int watch = -1;
  Names names;
};

struct FolderId {
  dev_t dev;
  ino_t ino;
  bool operator<(const FolderId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

std::mutex mutex;
int notifyFd = -1;
bool notifyTried = false;
std::map<FolderId, Listing> listings;
std::unordered_map<int, FolderId> folderOfWatch;

std::string Folded(const std::string& ansi) {
  std::string out = ansi;
  for (char& c : out) c = static_cast<char>(AnsiToLower(static_cast<unsigned char>(c)));
  return out;
}

void AddName(Names& names, const char* hostName) {
  std::string ansi;
  if (Utf8ToAnsi(hostName, &ansi)) names[Folded(ansi)].insert(hostName);
}

void RemoveName(Names& names, const char* hostName) {
  std::string ansi;
  if (!Utf8ToAnsi(hostName, &ansi)) return;
  auto it = names.find(Folded(ansi));
  if (it == names.end()) return;
  it->second.erase(hostName);
  if (it->second.empty()) names.erase(it);
}

// Reads a folder; with an expected identity, only when the folder read is that one.
bool ReadFolder(const std::string& folder, Names* names, const FolderId* expected = nullptr) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  struct stat st;
  if (expected && (fstat(dirfd(dir), &st) != 0 || st.st_dev != expected->dev ||
                   st.st_ino != expected->ino)) {
    closedir(dir);
    return false;
  }
  while (dirent* entry = readdir(dir)) AddName(*names, entry->d_name);
  closedir(dir);
  return true;
}

void DropAll() {
  for (auto& [id, listing] : listings) inotify_rm_watch(notifyFd, listing.watch);
  listings.clear();
  folderOfWatch.clear();
}

void Drop(int watch) {
  auto it = folderOfWatch.find(watch);
  if (it == folderOfWatch.end()) return;
  listings.erase(it->second);
  folderOfWatch.erase(it);
  inotify_rm_watch(notifyFd, watch);  // fails harmlessly when the folder is gone
}

// Brings every kept listing up to date with the changes announced since the last lookup.
void ApplyEvents() {
  alignas(inotify_event) char buffer[16384];
  for (bool more = true; more;) {
    ssize_t n = read(notifyFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // EAGAIN: nothing more
    // A read takes every queued event that fits; with room left for one more, none was left.
    more = size_t(n) > sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1;
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        DropAll();  // changes were lost: no listing can be trusted
        continue;
      }
      auto it = folderOfWatch.find(event->wd);
      if (it == folderOfWatch.end()) continue;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        Drop(event->wd);
        continue;
      }
      if (!event->len) continue;
      Names& names = listings[it->second].names;
      if (event->mask & (IN_CREATE | IN_MOVED_TO)) AddName(names, event->name);
      if (event->mask & (IN_DELETE | IN_MOVED_FROM)) RemoveName(names, event->name);
    }
  }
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
  notifyFd = -1;
  notifyTried = false;
  listings.clear();
  folderOfWatch.clear();
  mutex.unlock();
}

bool NotifyReady() {
  if (!notifyTried) {
    notifyTried = true;
    notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    static bool registered = false;
    if (!registered) {
      registered = true;
      pthread_atfork([] { mutex.lock(); }, [] { mutex.unlock(); }, ForgetInChild);
    }
  }
  return notifyFd >= 0;
}

// The kept listing of a folder, made now when there is none; nullptr when it cannot be kept.
// A caller that has just taken the folder's own stat gives it, sparing the host a second one.
const Names* KeptListing(const std::string& folder, const struct stat* known = nullptr) {
  if (!NotifyReady()) return nullptr;
  ApplyEvents();
  struct stat st;
  if (known)
    st = *known;
  else if (stat(folder.c_str(), &st) != 0)
    return nullptr;
  if (!S_ISDIR(st.st_mode)) return nullptr;
  FolderId id{st.st_dev, st.st_ino};
  if (auto it = listings.find(id); it != listings.end()) return &it->second.names;
  if (!AnnouncesAllChanges(folder)) return nullptr;
  if (listings.size() >= kMaxListings) DropAll();
  // Watched before it is read: a change made while reading comes as an event afterwards.
  // The folder read must be the one stat saw and the watch is on, should the path have been
  // replaced meanwhile.
  int watch = inotify_add_watch(notifyFd, folder.c_str(), kWatchedEvents);
  if (watch < 0) return nullptr;
  Names names;
  if (folderOfWatch.count(watch) || !ReadFolder(folder, &names, &id)) {
    if (!folderOfWatch.count(watch)) inotify_rm_watch(notifyFd, watch);
    return nullptr;
  }
  folderOfWatch[watch] = id;
  auto kept = listings.insert_or_assign(id, Listing{watch, std::move(names)}).first;
  return &kept->second.names;
}

std::string Smallest(const Names& names, const std::string& dosName) {
  auto it = names.find(Folded(dosName));
  return it == names.end() ? std::string() : *it->second.begin();
}

}  // namespace

bool FindInKeptListing(const std::string& folder, const struct stat& folderStat,
                       const std::string& dosName, const std::string& written, std::string* found) {
  std::lock_guard lock(mutex);
  const Names* kept = KeptListing(folder, &folderStat);
  if (!kept) return false;
  auto it = kept->find(Folded(dosName));
  if (it == kept->end())
    found->clear();
  else
    *found = it->second.count(written) ? written : *it->second.begin();
  return true;
}

std::string FindNoCase(const std::string& folder, const std::string& dosName) {
  std::lock_guard lock(mutex);
  if (const Names* kept = KeptListing(folder)) return Smallest(*kept, dosName);
  Names names;
  if (!ReadFolder(folder, &names)) return std::string();
  return Smallest(names, dosName);
}

void ResetFolderListings() {
  std::lock_guard lock(mutex);
  if (notifyFd >= 0) {
    DropAll();
    close(notifyFd);
  }
  notifyFd = -1;
  notifyTried = false;
}

}  // namespace w16::kernel
