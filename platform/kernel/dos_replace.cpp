// DosReplaceFile: renames a file over an existing one in a single step, so that a reader finds the
// old file or the new one and never neither; programs write a new version beside a file with it.
#include <cerrno>
#include <cstdio>
#include <climits>

#include <w16/kernel.h>

#include "dos_error.h"

using namespace w16::kernel;

UINT DosReplaceFile(LPCSTR from, LPCSTR to) {
  char source[PATH_MAX], target[PATH_MAX];
  if (!from || !to || !W16HostPath(from, source, sizeof source) || !W16HostPath(to, target, sizeof target)) {
    SetDosError(DOSERR_PATH_NOT_FOUND);
    return DOSERR_PATH_NOT_FOUND;
  }
  if (std::rename(source, target) != 0) return SetDosErrorFromErrno(errno, source);
  return 0;
}
