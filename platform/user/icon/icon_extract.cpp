// ExtractIcon: the icons of another program of the layer, read from the section "w16icons" of
// its executable (see W16_FILE_ICON), so that a shell can show them without running it. The
// file is outside data: every offset and size is checked against the file before it is used.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <w16/kernel.h>

#include "user/icon/icon_image.h"

namespace w16::user {
namespace {

constexpr char kSectionName[] = "w16icons";
constexpr uint64_t kMaxSection = 4u << 20;  // far above what icons need; a bound for bad files
constexpr uint64_t kMaxStrings = 1u << 20;
constexpr unsigned kMaxSections = 4096;
const HICON kNoProgram = reinterpret_cast<HICON>(1);

struct File {
  HFILE handle = HFILE_ERROR;
  uint64_t size = 0;
  ~File() {
    if (handle != HFILE_ERROR) _lclose(handle);
  }
  bool Read(uint64_t offset, void* buffer, uint64_t n) const {
    if (offset > size || n > size - offset || offset > 0x7FFFFFFF) return false;
    if (_llseek(handle, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return false;
    return _lread(handle, buffer, static_cast<UINT>(n)) == n;
  }
};

uint64_t Get(const unsigned char* p, int bytes) {  // little-endian
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

struct Image {
  int colours = 16;
  std::string rows[32];
};
using Icon = std::vector<Image>;

// The bytes of the section, or false when the file is no 64-bit little-endian executable.
// A program without the section gives true and no bytes.
bool IconSection(const File& f, std::vector<unsigned char>* out) {
  unsigned char header[64];
  if (!f.Read(0, header, sizeof header) || std::memcmp(header, "\x7F" "ELF", 4) != 0 || header[4] != 2 ||
      header[5] != 1)
    return false;
  uint64_t shoff = Get(header + 0x28, 8);
  uint64_t entsize = Get(header + 0x3A, 2), count = Get(header + 0x3C, 2), names = Get(header + 0x3E, 2);
  if (count == 0) return true;
  if (entsize < 64 || count > kMaxSections || names >= count) return true;
  std::vector<unsigned char> table(entsize * count);
  if (!f.Read(shoff, table.data(), table.size())) return true;
  auto section = [&](uint64_t i) { return table.data() + i * entsize; };
  uint64_t stringsAt = Get(section(names) + 0x18, 8), stringsSize = Get(section(names) + 0x20, 8);
  if (stringsSize > kMaxStrings) return true;
  std::vector<char> strings(stringsSize + 1, 0);
  if (!f.Read(stringsAt, strings.data(), stringsSize)) return true;
  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* s = section(i);
    uint64_t name = Get(s, 4), type = Get(s + 4, 4), at = Get(s + 0x18, 8), size = Get(s + 0x20, 8);
    if (name >= stringsSize || std::strcmp(strings.data() + name, kSectionName) != 0) continue;
    if (type == 8 /* no bytes in the file */ || size > kMaxSection) return true;
    out->resize(size);
    if (!f.Read(at, out->data(), size)) out->clear();
    return true;
  }
  return true;
}

// The records of the section, in order; a record cut short or of another kind ends the list.
std::vector<Icon> Records(const std::vector<unsigned char>& bytes) {
  std::vector<Icon> icons;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == 0) {  // the linker may pad between the records of two files
      ++i;
      continue;
    }
    if (bytes.size() - i < w16rc::kIconRecordHeader ||
        std::memcmp(&bytes[i], w16rc::kIconRecordMagic, sizeof w16rc::kIconRecordMagic) != 0)
      break;
    size_t images = bytes[i + w16rc::kIconRecordHeader - 1];
    size_t end = i + w16rc::kIconRecordHeader + images * w16rc::kIconRecordImage;
    if (end > bytes.size()) break;
    Icon icon(images);
    const unsigned char* p = &bytes[i + w16rc::kIconRecordHeader];
    for (Image& image : icon) {
      image.colours = *p++;
      for (std::string& row : image.rows) {
        row.assign(reinterpret_cast<const char*>(p), 32);
        p += 32;
      }
    }
    icons.push_back(std::move(icon));
    i = end;
  }
  return icons;
}

HICON Make(const Icon& icon) {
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
  File f;
  f.handle = OpenFile(name, &of, OF_READ);
  if (f.handle == HFILE_ERROR) return nullptr;
  LONG size = _llseek(f.handle, 0, 2);
  if (size < 0) return nullptr;
  f.size = static_cast<uint64_t>(size);

  // Made once per file and index, as the loaded icons are: a shell asks at every paint.
  static std::map<std::pair<std::string, UINT>, HICON> made;
  std::pair<std::string, UINT> key{of.szPathName, index};
  if (index != static_cast<UINT>(-1))
    if (auto it = made.find(key); it != made.end()) return it->second;

  std::vector<unsigned char> section;
  if (!IconSection(f, &section)) return kNoProgram;
  std::vector<Icon> icons = Records(section);
  if (index == static_cast<UINT>(-1)) return reinterpret_cast<HICON>(static_cast<uintptr_t>(icons.size()));
  if (index >= icons.size()) return nullptr;
  HICON icon = Make(icons[index]);
  if (icon) made[key] = icon;
  return icon;
}
