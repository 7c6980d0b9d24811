// ExtractIcon: the icons of another program of the layer, read from its executable (see
// program_icons.h), so that a shell can show them without running it. A shell asks at every
// paint, so the icons made are kept, a bounded number of them, each until its file changes.
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <w16/kernel.h>

#include "user/icon/icon_image.h"
#include "user/icon/program_icons.h"

namespace w16::user {
namespace {

const HICON kNoProgram = reinterpret_cast<HICON>(1);
constexpr size_t kMaxKept = 256;  // icons kept for shells: a few hundred program items

// A file open through the kernel; closed with it.
class OpenProgram : public ProgramBytes {
 public:
  HFILE handle = HFILE_ERROR;
  uint64_t size = 0;
  ~OpenProgram() override {
    if (handle != HFILE_ERROR) _lclose(handle);
  }
  uint64_t Size() const override { return size; }
  bool ReadAt(uint64_t offset, void* buffer, uint64_t n) const override {
    if (offset > 0x7FFFFFFF || n > 0xFFFFFFFFu) return false;
    if (_llseek(handle, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return false;
    return _lread(handle, buffer, static_cast<UINT>(n)) == n;
  }
};

// What tells that a file was changed or replaced since its icon was made.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const char* dosPath) {
  Identity id;
  char host[1024];
  struct stat st;
  if (W16HostPath(dosPath, host, sizeof host) && stat(host, &st) == 0)
    id = Identity{st.st_dev, st.st_ino, st.st_size,
                  static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return id;
}

struct Kept {
  Identity file;
  HICON icon;
  uint64_t used;  // when last asked for: the least recently used goes first
};
using KeptIcons = std::map<std::pair<std::string, UINT>, Kept>;

KeptIcons& Icons() {
  static KeptIcons kept;
  return kept;
}

void Drop(KeptIcons::iterator it) {
  ReleaseAdoptedIcon(it->second.icon);
  Icons().erase(it);
}

HICON Make(const ProgramIcon& icon) {
  std::vector<W16IconImage> images(icon.size());
  for (size_t i = 0; i < icon.size(); ++i) {
    images[i].colours = icon[i].colours;
    for (int y = 0; y < 32; ++y) images[i].rows[y] = icon[i].rows[y].c_str();
  }
  return IconFromImages(images.data(), images.size());
}

}  // namespace
}  // namespace w16::user

using namespace w16::user;

HICON ExtractIcon(HINSTANCE, LPCSTR name, UINT index) {
  if (name == nullptr || *name == 0) return nullptr;
  OFSTRUCT of;
  OpenProgram f;
  f.handle = OpenFile(name, &of, OF_READ);
  if (f.handle == HFILE_ERROR) return nullptr;
  LONG size = _llseek(f.handle, 0, 2);
  if (size < 0) return nullptr;
  f.size = static_cast<uint64_t>(size);

  static uint64_t clock = 0;
  KeptIcons& kept = Icons();
  std::pair<std::string, UINT> key{of.szPathName, index};
  Identity file = IdentityOf(of.szPathName);
  if (auto it = kept.find(key); it != kept.end()) {
    if (it->second.file == file) {
      it->second.used = ++clock;
      return it->second.icon;
    }
    Drop(it);  // the file changed: its icon is read again
  }

  std::vector<ProgramIcon> icons;
  if (!ReadProgramIcons(f, &icons)) return kNoProgram;
  if (index == static_cast<UINT>(-1)) return reinterpret_cast<HICON>(static_cast<uintptr_t>(icons.size()));
  if (index >= icons.size()) return nullptr;
  HICON icon = Make(icons[index]);
  if (!icon) return nullptr;
  if (kept.size() >= kMaxKept) {
    auto oldest = kept.begin();
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    Drop(oldest);
  }
  kept[key] = Kept{file, icon, ++clock};
  return icon;
}
