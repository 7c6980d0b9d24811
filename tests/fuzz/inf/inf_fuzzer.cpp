// Feeds arbitrary bytes to the description loader as an open file, checks that the loaded text
// is the compaction of those bytes and that its index answers every section and value search as
// the plain scans do, then runs every lookup over a copy of exactly the compacted length, so the
// address sanitizer sees any read past its end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inf_text.h"
#include "install.h"
#include "scratch_file.h"

// Every lookup that a name and a key taken from the text itself can reach.
static void QueryAll(const std::vector<char>& text) {
  SetupDescription d = text.data();
  char out[128], small[4], tiny[1];
  int sections = 0;
  for (size_t i = 0; i < text.size() && sections < 64; ++i) {
    if (text[i] != '[' || (i > 0 && text[i - 1] != 0)) continue;
    ++sections;
    std::string name;
    for (size_t j = i + 1; j < text.size() && text[j] && text[j] != ']' && name.size() < 60; ++j)
      name += text[j];
    int lines = 0;
    for (LPCSTR line = InfFindSection(d, name.c_str()); line && lines < 256;
         line = InfNextLine(line), ++lines) {
      InfCountLines(line);
      for (int n = 0; n <= 3; ++n) {
        InfGetField(line, n, out, sizeof out);
        InfGetField(line, n, small, sizeof small);
        InfGetField(line, n, tiny, sizeof tiny);
      }
      std::string key(line, strcspn(line, "="));
      if (key.size() > 60) key.resize(60);
      InfGetValue(d, name.c_str(), key.c_str(), out, sizeof out);
      InfGetValue(d, name.c_str(), key.c_str(), small, sizeof small);
      InfGetField(out, 2, small, sizeof small);
      InfLookup((name + "." + key).c_str(), out, sizeof out);
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static w16fuzz::ScratchFile file("FUZZ.INF");
  file.Fill(data, size);
  SetupDescription loaded = InfLoadFile(file.Handle());
  if (size > INF_MAX_FILE) {
    if (loaded) abort();  // too long for the reader: refused, never read wrapped
    return 0;
  }
  if (!loaded) abort();

  UINT input = size ? UINT(size - 1) : 0;
  std::vector<char> text(InfCompactedSize(input));
  InfCompactor c;
  InfCompactBegin(&c, text.data());
  InfCompactFeed(&c, data, input);
  text.resize(InfCompactEnd(&c));
  if (memcmp(loaded, text.data(), text.size()) != 0) abort();
  if (!InfIndexOf(loaded)) abort();
  std::vector<std::string> names = SectionNames(text, 512);
  std::string differences = IndexScanDifferences(loaded, text, names) +
                            ValueScanDifferences(loaded, text, names, KeyNames(text, 64));
  if (!differences.empty()) {
    fprintf(stderr, "the index answers otherwise than the scan:\n%s", differences.c_str());
    abort();
  }
  InfFree(loaded);

  InfCurrent = text.data();
  QueryAll(text);
  // The input's first bytes as a name that the text need not hold.
  const char* bytes = reinterpret_cast<const char*>(data);
  std::string name(bytes, strnlen(bytes, size < 80 ? size : 80));
  char out[128];
  InfLookup(name.c_str(), out, sizeof out);
  InfFindSection(nullptr, name.c_str());
  InfCurrent = nullptr;
  return 0;
}
