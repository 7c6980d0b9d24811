// The copy engine's fixture: a fresh layer on temporary folders for every test.
#include "copy_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gives each test its own folder tree under /tmp, names it to the layer through W16_ROOT and the
// drive variables, and removes it afterwards. Copy hands CopyEntries the plain function Record,
// which has no fixture pointer, so the calls it logs and the answers it gives live in statics that
// SetUp resets. InfCurrent points into the fixture's own description text.
std::vector<CallbackCall> CopyTest::calls;
std::function<WORD(WORD, WORD, LPSTR)> CopyTest::answer;

std::ostream& operator<<(std::ostream& out, const CallbackCall& c) {
  return out << "{" << c.kind << ", " << c.value << ", \"" << c.text << "\"}";
}

// The call is logged before it is answered, so a replaced answer already finds its own call in the
// list. Null text is logged as an empty string, but the answer gets the null itself.
static WORD CALLBACK Record(WORD kind, WORD value, LPSTR text) {
  CopyTest::calls.push_back({kind, value, text ? text : ""});
  return CopyTest::answer(kind, value, text);
}

void CopyTest::SetUp() {
  char pattern[] = "/tmp/w16-copy-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root = pattern;
  for (const char* d : {"/root", "/diskA", "/diskB"}) std::filesystem::create_directories(root + d);
  setenv("W16_ROOT", (root + "/root").c_str(), 1);
  setenv("W16_DRIVE_A", (root + "/diskA").c_str(), 1);
  setenv("W16_DRIVE_B", (root + "/diskB").c_str(), 1);
  w16test::ResetKernel();
  calls.clear();
  answer = [](WORD, WORD, LPSTR) -> WORD { return 1; };  // copy, go on, report
  strcpy(SourceDir, "A:\\");
  strcpy(DestinationDir, "C:\\VELTAMO");
  UseDescription("[disks]\n1=.,\"Disk 1\"\n2=.\\DISK2,\"Disk 2\"\nb=B:\\ELEVEN,\"Disk 11\"\n");
}

void CopyTest::TearDown() {
  InfCurrent = nullptr;
  // A copy that ended, even on a failure, must have given up its use of the shared buffer.
  EXPECT_EQ(CopyBuffer.users, 0);
  std::filesystem::remove_all(root);
}

void CopyTest::UseDescription(const std::string& file) {
  // This replaces the old text, so InfCurrent must be set again and line pointers from before are
  // stale.
  description = CompactText(file);
  InfCurrent = description.data();
}

std::string CopyTest::Host(const char* dosPath) {
  char host[1024];
  EXPECT_TRUE(W16HostPath(dosPath, host, sizeof host)) << dosPath;
  return host;
}

void CopyTest::MakeDir(const char* dosPath) { std::filesystem::create_directories(Host(dosPath)); }

void CopyTest::WriteFile(const char* dosPath, const std::string& content, WORD date, WORD time) {
  HFILE file = _lcreat(dosPath, 0);
  ASSERT_NE(file, HFILE_ERROR) << dosPath;
  EXPECT_EQ(_lwrite(file, content.data(), UINT(content.size())), content.size());
  // A zero date leaves the file's own time, and then the time argument is ignored.
  if (date) {
    EXPECT_EQ(DosSetFileTime(file, date, time), 0u);
  }
  _lclose(file);
}

std::string CopyTest::ReadFile(const char* dosPath) {
  std::ifstream in(Host(dosPath), std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t CopyTest::FilesIn(const char* dosPath) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Host(dosPath)))
    count += entry.is_regular_file();
  return count;
}

void CopyTest::FileTime(const char* dosPath, WORD* date, WORD* time) {
  HFILE file = _lopen(dosPath, READ);
  ASSERT_NE(file, HFILE_ERROR) << dosPath;
  EXPECT_EQ(DosGetFileTime(file, date, time), 0u);
  _lclose(file);
}

WORD CopyTest::Copy(const char* source, const char* destination) {
  return CopyEntries(source, destination, Record);
}

std::vector<WORD> CopyTest::Kinds() const {
  std::vector<WORD> kinds;
  for (const CallbackCall& c : calls) kinds.push_back(c.kind);
  return kinds;
}
