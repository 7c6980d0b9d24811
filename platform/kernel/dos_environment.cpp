// The environment as a DOS program reads it: PATH with the host's directories in DOS form (those
// that no drive holds are left out), and TEMP and TMP where the host keeps temporary files.
#include <cstdlib>
#include <mutex>
#include <string>

#include <w16/kernel.h>

#include "dos_path.h"
#include "search_path.h"

using namespace w16::kernel;

LPSTR GetDOSEnvironment() {
  static std::mutex mutex;
  static std::string block;  // kept for the caller, who reads it through the pointer
  std::lock_guard lock(mutex);
  block.clear();
  block += "PATH=" + DosPathVariable() + '\0';
  const char* tmp = std::getenv("TMPDIR");
  DosPath temp;
  if (DosPathOfHost(tmp && *tmp ? tmp : "/tmp", &temp)) {
    block += "TEMP=" + temp.ToString() + '\0';
    block += "TMP=" + temp.ToString() + '\0';
  }
  block += '\0';
  return block.data();
}
