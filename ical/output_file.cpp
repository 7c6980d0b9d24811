// Files the tool writes, whole or not at all: written as they come into a temporary file beside
// the target and renamed over it only once all of it is on the disk, so that a full disk or a
// stop leaves the old file whole; standard output takes the text as it comes. A batch of files
// (a vdir's) is made durable by one sync of the disk rather than one per file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ical.h"

namespace ical {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(temporary_.c_str());
  }
}

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  error_ = 0;
  if (path == "-") {
    fd_ = -1;
    return true;
  }
  temporary_ = path + ".XXXXXX";
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    Say(path + ": " + std::strerror(errno));
    return false;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  return true;
}

bool OutputFile::Write(const char* data, size_t size) {
  buffer_.append(data, size);
  return buffer_.size() < kBufferSize || Flush();
}

bool OutputFile::Flush() {
  if (error_ == 0 && path_ == "-") {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) error_ = errno ? errno : EIO;
  }
  for (size_t done = 0; error_ == 0 && fd_ >= 0 && done < buffer_.size();) {
    ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    else error_ = n < 0 ? errno : ENOSPC;
  }
  buffer_.clear();
  return error_ == 0;
}

bool OutputFile::Finish(bool durable) {
  if (Flush() && path_ == "-" && std::fflush(stdout) != 0) error_ = errno ? errno : EIO;
  if (fd_ >= 0) {
    if (error_ == 0 && durable && fsync(fd_) != 0) error_ = errno;
    if (close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
  }
  return error_ == 0;
}

bool OutputFile::Commit() {
  bool written = Finish(true);
  if (written && path_ != "-" && rename(temporary_.c_str(), path_.c_str()) != 0) {
    written = false;
    error_ = errno;
  }
  if (!written) Fail();
  return written;
}

void OutputFile::Fail() {
  if (path_ != "-") unlink(temporary_.c_str());
  Say((path_ == "-" ? std::string("standard output") : path_) + ": " + std::strerror(error_ ? error_ : EIO));
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  OutputFile file;
  return file.Open(path) && file.Write(text) && file.Commit();
}

FileBatch::~FileBatch() {
  for (const auto& [temporary, path] : pending_) unlink(temporary.c_str());
}

bool FileBatch::Add(const std::string& path, const std::string& text) {
  OutputFile file;
  if (!file.Open(path)) return false;
  file.Write(text);
  if (!file.Finish(false)) {
    file.Fail();
    return false;
  }
  pending_.emplace_back(file.temporary_, path);
  return true;
}

bool FileBatch::Commit(const std::string& dir) {
  // Every file's data on the disk before any takes its place, so that a stop never leaves a file
  // cut short under its name; then the names themselves.
  if (pending_.empty()) return true;
  int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool done = folder >= 0 && syncfs(folder) == 0;
  int error = errno;
  for (size_t i = 0; done && i < pending_.size(); ++i) {
    done = rename(pending_[i].first.c_str(), pending_[i].second.c_str()) == 0;
    if (done) pending_[i].first.clear();
    else error = errno;
  }
  if (done && fsync(folder) != 0) {
    done = false;
    error = errno;
  }
  if (folder >= 0) close(folder);
  std::erase_if(pending_, [](const auto& p) { return p.first.empty(); });
  if (!done) Say(dir + ": " + std::strerror(error ? error : EIO));
  return done;
}

}  // namespace ical
