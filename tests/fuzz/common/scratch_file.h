// Files for fuzz targets whose reader takes an open file: one folder per run (removed at exit,
// W16_ROOT inside it), each file opened once through the kernel and refilled for every input, so
// that an input costs neither a file search nor an open, and the working directory stays.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <w16/kernel.h>

namespace w16fuzz {

inline const std::string& Folder() {
  static const std::string* folder = [] {
    char pattern[] = "/tmp/w16-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    auto* made = new std::string(pattern);  // kept for the removal at exit
    setenv("W16_ROOT", (*made + "/root").c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return made;
  }();
  return *folder;
}

class ScratchFile {
 public:
  explicit ScratchFile(const char* name) : dosPath_("Z:" + Folder() + "/" + name) {
    handle_ = _lcreat(dosPath_.c_str(), 0);
    if (handle_ == HFILE_ERROR) std::abort();
  }
  ~ScratchFile() { _lclose(handle_); }
  HFILE Handle() const { return handle_; }
  const std::string& DosPath() const { return dosPath_; }
  // The file holds these bytes and nothing more, read from its start.
  void Fill(const void* bytes, size_t n) {
    if (_llseek(handle_, 0, 0) != 0) std::abort();
    if (n > 0 && _lwrite(handle_, bytes, static_cast<UINT>(n)) != n) std::abort();
    if (_lwrite(handle_, "", 0) != 0 || _llseek(handle_, 0, 0) != 0) std::abort();
  }
  std::string Contents() {
    LONG size = _llseek(handle_, 0, 2);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size < 0 || _llseek(handle_, 0, 0) != 0 ||
        (size > 0 && _lread(handle_, bytes.data(), static_cast<UINT>(size)) != static_cast<UINT>(size)))
      std::abort();
    return bytes;
  }

 private:
  std::string dosPath_;
  HFILE handle_;
};

}  // namespace w16fuzz
