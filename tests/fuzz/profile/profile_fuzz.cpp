// Feeds arbitrary bytes to the profile reader as a file's text, looks names up in it, writes a
// key and checks that the rewritten text reads back the value and keeps the other sections.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using w16::kernel::ProfileText;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ProfileText profile = ProfileText::Parse(bytes);
  std::vector<std::string> sections = profile.Sections();
  std::vector<std::string> keys;
  std::string value;
  for (const std::string& section : sections) {
    profile.Keys(section, &keys);
    for (const std::string& key : keys) {
      if (!profile.Find(section, key, &value)) std::abort();  // a listed key must be found
    }
  }
  profile.Set("Fuzz Section", "FuzzKey", "fuzz value");
  ProfileText reread = ProfileText::Parse(profile.Serialize());
  if (!reread.Find("fuzz section", "fuzzkey", &value) || value != "fuzz value") std::abort();
  if (reread.Sections().size() < sections.size()) std::abort();
  profile.DeleteSection("Fuzz Section");
  return 0;
}
