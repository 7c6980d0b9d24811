// Feeds the reader of the days hidden after 2009 arbitrary companion files (behind the
// signature, so that every input reaches the lines), and checks what a record gets from them:
// hidden bits of the five occurrences only, for the one item the line names.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scratch_file.h"
#include "veltamo.h"

namespace {

void Quiet(LPCSTR, LPCSTR) {}  // a damaged file is told; the unit tests check the words

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16fuzz::ScratchFile companion("veltamo.hid");
  static const std::string dataPath = "Z:" + w16fuzz::Folder() + "/veltamo.cal";
  StoreMessageSink = Quiet;
  std::string bytes = "Veltamo hidden days 1\r\n";
  bytes.append(reinterpret_cast<const char*>(data), size);
  companion.Fill(bytes.data(), bytes.size());
  ReadLaterHidden(nullptr, dataPath.c_str());
  // The weekly item of the seed, and a record no line can name (a single item).
  ItemRecord weekly{}, single{};
  weekly.repeating = 1;
  weekly.weekdays[2] = 1;
  for (BYTE& m : weekly.months) m = 1;
  for (BYTE& k : weekly.weeks) k = 1;
  lstrcpy(weekly.text, "Team meeting");
  MakeSingleRecord(&single, 11, 3, 2031, "Team meeting", 0);
  FillLaterHidden(&weekly);
  FillLaterHidden(&single);
  for (int i = 0; i < LATER_YEARS * 12; ++i)
    if (weekly.laterHidden[i] > ALL_OCCURRENCES || single.laterHidden[i] != 0) std::abort();
  return 0;
}
