// The file a print job is written into. It has no name while it is written (O_TMPFILE), so that
// a job given up, or a program killed in the middle of one, leaves nothing behind; a finished
// PDF gets its name only when it is kept.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

namespace w16::drivers {

class SpoolFile {
 public:
  enum class Use {
    Keep,  // a document that will be named in its folder: the usual permissions, less the umask
    Send,  // a spool handed to another program and then dropped: private to the user (0600)
  };
  // An empty file in folder, open for reading and writing; nullptr with errno set when none can
  // be made there. Where the filesystem has no unnamed files, one to send is unlinked at once
  // and one to keep gets a hidden name (Named).
  static std::unique_ptr<SpoolFile> Create(const std::string& folder, Use use);
  // A file under a hidden name ".print-XXXXXX", locked while this object lives. The names that
  // a killed program left in the folder (unlocked and older than a minute) are removed first.
  static std::unique_ptr<SpoolFile> Named(const std::string& folder, mode_t mode);
  ~SpoolFile();  // a file that was not kept is gone
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  int Fd() const { return fd_; }
  // Gives the finished file the name target, a path in its folder, never over an existing file;
  // false with errno set (EEXIST when target is taken).
  bool KeepAs(const std::string& target);

 private:
  SpoolFile(int fd, std::string hiddenPath) : fd_(fd), hiddenPath_(std::move(hiddenPath)) {}
  int fd_;
  std::string hiddenPath_;  // empty for an unnamed file
};

}  // namespace w16::drivers
