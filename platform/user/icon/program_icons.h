// The reader of the icons in another program's file (the section "w16icons" that W16_FILE_ICON
// fills), apart from the file: ExtractIcon reads a file through it, the fuzz target its bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace w16::user {

struct ProgramIconImage {
  int colours = 16;
  std::string rows[32];  // 32 pixel characters each
};
using ProgramIcon = std::vector<ProgramIconImage>;

// What the reader reads: a size and the bytes at an offset. The reader checks every offset and
// size against Size() before it asks, so ReadAt is only given ranges inside the file.
class ProgramBytes {
 public:
  virtual ~ProgramBytes() = default;
  virtual uint64_t Size() const = 0;
  virtual bool ReadAt(uint64_t offset, void* buffer, uint64_t n) const = 0;
};

// The file's icons in order; false when it is no 64-bit little-endian executable. A program
// without the section, or with a damaged one, gives true and the icons before the damage.
bool ReadProgramIcons(const ProgramBytes& file, std::vector<ProgramIcon>* icons);

}  // namespace w16::user
