// Print jobs' files: O_TMPFILE and linkat through /proc/self/fd where the filesystem has them,
// else hidden names guarded by a lock, so that the next job can tell a dead writer's file.
#include "spool_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace w16::drivers {

namespace {

constexpr char kHiddenPrefix[] = ".print-";

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

mode_t Umask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Hidden files of jobs whose program died: nobody holds their lock, and they are not brand new
// (a live job takes its lock right after making the file).
void RemoveLeftovers(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    if (std::string(entry->d_name).rfind(kHiddenPrefix, 0) != 0) continue;
    std::string path = folder + "/" + entry->d_name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 60 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

}  // namespace

std::unique_ptr<SpoolFile> SpoolFile::Create(const std::string& folder, Use use) {
  mode_t mode = use == Use::Send ? 0600 : 0666;
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd >= 0) {
    // Keeping the file needs its /proc name; without /proc it cannot be named later.
    if (use == Use::Send || access(FdPath(fd).c_str(), F_OK) == 0)
      return std::unique_ptr<SpoolFile>(new SpoolFile(fd, ""));
    close(fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return nullptr;  // the folder itself refuses (missing, read-only, full, no permission)
  }
  std::unique_ptr<SpoolFile> named = Named(folder, mode & ~Umask());
  if (named && use == Use::Send) {
    unlink(named->hiddenPath_.c_str());
    named->hiddenPath_.clear();
  }
  return named;
}

std::unique_ptr<SpoolFile> SpoolFile::Named(const std::string& folder, mode_t mode) {
  RemoveLeftovers(folder);
  std::string pattern = folder + "/" + kHiddenPrefix + "XXXXXX";
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX) != 0 || fchmod(fd, mode) != 0) {
    int error = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = error;
    return nullptr;
  }
  return std::unique_ptr<SpoolFile>(new SpoolFile(fd, pattern));
}

SpoolFile::~SpoolFile() {
  if (!hiddenPath_.empty()) unlink(hiddenPath_.c_str());
  close(fd_);
}

bool SpoolFile::KeepAs(const std::string& target) {
  if (hiddenPath_.empty())
    return linkat(AT_FDCWD, FdPath(fd_).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  // A hard link never replaces an existing file; the hidden name then goes.
  if (link(hiddenPath_.c_str(), target.c_str()) == 0) {
    unlink(hiddenPath_.c_str());
    hiddenPath_.clear();
    return true;
  }
  if (errno == EEXIST) return false;
  // A filesystem without hard links: renaming onto a name that is free.
  if (access(target.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  if (rename(hiddenPath_.c_str(), target.c_str()) != 0) return false;
  hiddenPath_.clear();
  return true;
}

}  // namespace w16::drivers
