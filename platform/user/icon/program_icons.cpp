// The icons of a program file: the section "w16icons" of a 64-bit little-endian executable, found
// through its section table, holds one record per icon (see W16_FILE_ICON). The file is outside
// data: every offset and size is checked against the file before it is read.
#include "user/icon/program_icons.h"

#include <cstring>

#include <w16/resources.h>

namespace w16::user {
namespace {

constexpr char kSectionName[] = "w16icons";
constexpr uint64_t kMaxSection = 4u << 20;  // far above what icons need; a bound for bad files
constexpr uint64_t kMaxStrings = 1u << 20;
constexpr unsigned kMaxSections = 4096;

// Whether the file holds n bytes at offset: asked before room is made for them, so a damaged
// file costs no more memory than its size.
bool Holds(const ProgramBytes& f, uint64_t offset, uint64_t n) {
  uint64_t size = f.Size();
  return offset <= size && n <= size - offset;
}

bool Read(const ProgramBytes& f, uint64_t offset, void* buffer, uint64_t n) {
  if (!Holds(f, offset, n)) return false;
  return n == 0 || f.ReadAt(offset, buffer, n);
}

uint64_t Get(const unsigned char* p, int bytes) {  // little-endian
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The bytes of the section, or false when the file is no 64-bit little-endian executable.
// A program without the section gives true and no bytes.
bool IconSection(const ProgramBytes& f, std::vector<unsigned char>* out) {
  unsigned char header[64];
  if (!Read(f, 0, header, sizeof header) || std::memcmp(header, "\x7F" "ELF", 4) != 0 || header[4] != 2 ||
      header[5] != 1)
    return false;
  uint64_t shoff = Get(header + 0x28, 8);
  uint64_t entsize = Get(header + 0x3A, 2), count = Get(header + 0x3C, 2), names = Get(header + 0x3E, 2);
  if (count == 0) return true;
  if (entsize < 64 || count > kMaxSections || names >= count || !Holds(f, shoff, entsize * count)) return true;
  std::vector<unsigned char> table(entsize * count);
  if (!Read(f, shoff, table.data(), table.size())) return true;
  auto section = [&](uint64_t i) { return table.data() + i * entsize; };
  uint64_t stringsAt = Get(section(names) + 0x18, 8), stringsSize = Get(section(names) + 0x20, 8);
  if (stringsSize > kMaxStrings || !Holds(f, stringsAt, stringsSize)) return true;
  std::vector<char> strings(stringsSize + 1, 0);
  if (!Read(f, stringsAt, strings.data(), stringsSize)) return true;
  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* s = section(i);
    uint64_t name = Get(s, 4), type = Get(s + 4, 4), at = Get(s + 0x18, 8), size = Get(s + 0x20, 8);
    if (name >= stringsSize || std::strcmp(strings.data() + name, kSectionName) != 0) continue;
    if (type == 8 /* no bytes in the file */ || size > kMaxSection || !Holds(f, at, size)) return true;
    out->resize(size);
    if (!Read(f, at, out->data(), size)) out->clear();
    return true;
  }
  return true;
}

// The records of the section, in order; a record cut short or of another kind ends the list.
std::vector<ProgramIcon> Records(const std::vector<unsigned char>& bytes) {
  std::vector<ProgramIcon> icons;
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
    ProgramIcon icon(images);
    const unsigned char* p = &bytes[i + w16rc::kIconRecordHeader];
    for (ProgramIconImage& image : icon) {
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

}  // namespace

bool ReadProgramIcons(const ProgramBytes& file, std::vector<ProgramIcon>* icons) {
  std::vector<unsigned char> section;
  if (!IconSection(file, &section)) return false;
  *icons = Records(section);
  return true;
}

}  // namespace w16::user
