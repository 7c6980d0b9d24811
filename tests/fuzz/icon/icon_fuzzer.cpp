// Feeds arbitrary bytes to the reader of a program file's icons, from a heap copy of exactly
// their size so the address sanitizer sees a read past the end. Every icon read, written back
// into a program file and read again, is the same icon; it becomes an icon handle as ExtractIcon
// makes it, which is then let go (memory stays bounded).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "program_file.h"
#include "user/icon/icon_image.h"
#include "user/icon/program_icons.h"

using namespace w16::user;

namespace {

class Bytes : public ProgramBytes {
 public:
  Bytes(const uint8_t* data, size_t size) : copy_(new uint8_t[size]), size_(size) { std::memcpy(copy_.get(), data, size); }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* buffer, uint64_t n) const override {
    std::memcpy(buffer, copy_.get() + offset, n);  // unchecked: the reader must check
    return true;
  }

 private:
  std::unique_ptr<uint8_t[]> copy_;
  size_t size_;
};

std::string Section(const std::vector<ProgramIcon>& icons) {
  std::string section;
  for (const ProgramIcon& icon : icons) {
    std::string images;
    for (const ProgramIconImage& image : icon) {
      images += static_cast<char>(image.colours);
      for (const std::string& row : image.rows) images += row;
    }
    section += w16fixture::IconRecord("X", images);
  }
  return section;
}

bool Same(const std::vector<ProgramIcon>& a, const std::vector<ProgramIcon>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k) {
      if (a[i][k].colours != b[i][k].colours) return false;
      for (int y = 0; y < 32; ++y)
        if (a[i][k].rows[y] != b[i][k].rows[y]) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("W16_BACKEND", "headless", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ProgramIcon> icons;
  if (!ReadProgramIcons(Bytes(data, size), &icons)) return 0;
  for (const ProgramIcon& icon : icons)
    for (const ProgramIconImage& image : icon)
      for (const std::string& row : image.rows)
        if (row.size() != 32) std::abort();
  std::string file = w16fixture::ProgramFile(Section(icons));
  std::vector<ProgramIcon> again;
  if (!ReadProgramIcons(Bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()), &again) ||
      !Same(icons, again))
    std::abort();
  if (!icons.empty() && !icons[0].empty()) {
    std::vector<W16IconImage> images(icons[0].size());
    for (size_t i = 0; i < images.size(); ++i) {
      images[i].colours = icons[0][i].colours;
      for (int y = 0; y < 32; ++y) images[i].rows[y] = icons[0][i].rows[y].c_str();
    }
    HICON handle = IconFromImages(images.data(), images.size());
    if (!handle || !IconImageOf(handle)) std::abort();
    ReleaseAdoptedIcon(handle);
    if (AdoptedIconCount() != 0) std::abort();
  }
  return 0;
}
