// The DOS extended error code. It is the one piece of kernel state kept per thread: each thread's
// last failure is its own, as each task's was under DOS.
#include "dos_error.h"

#include <cerrno>
#include <sys/stat.h>

#include <w16/kernel.h>

namespace w16::kernel {
namespace {

// Failures reach this per-thread code through SetDosError, usually by way of DosFailure, and
// DosGetExtendedError reads it back. DosErrorFromErrno only translates and stores nothing, so a
// caller can adjust its answer before recording it. Success does not clear the code here, so it
// means something only after a call has failed.
thread_local unsigned lastError = 0;

bool FolderExists(const std::string& hostPath) {
  // A name without a slash has no folder to check and counts as found; "/x" has its slash at 0, so
  // the root itself is tested.
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string folder = slash == 0 ? "/" : hostPath.substr(0, slash);
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetDosError(unsigned code) { lastError = code; }

unsigned DosFailure(unsigned code) {
  SetDosError(code);
  return code;
}

// The errno comes in by value, so the stat in FolderExists cannot change the value being
// translated.
unsigned DosErrorFromErrno(int err, const std::string& hostPath) {
  switch (err) {
    case ENOENT:
      // With no path given there is no folder to look at, and the answer is file not found.
      return hostPath.empty() || FolderExists(hostPath) ? DOSERR_FILE_NOT_FOUND
                                                        : DOSERR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return DOSERR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
      return DOSERR_ACCESS_DENIED;
    case EBADF:
      return DOSERR_INVALID_HANDLE;
    case ENOMEM:
      return DOSERR_NOT_ENOUGH_MEMORY;
    case ENODEV:
    case ENXIO:
      return DOSERR_INVALID_DRIVE;
    case EXDEV:
      return DOSERR_NOT_SAME_DEVICE;
    case EROFS:
      return DOSERR_WRITE_PROTECT;
    case EIO:
      return DOSERR_WRITE_FAULT;
    case EBUSY:
    case ETXTBSY:
      return DOSERR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DOSERR_DISK_FULL;
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ESTALE:
      return DOSERR_NETWORK;
    default:
      // An errno not listed still yields an error code, so a failure is not mistaken for the 0 of
      // success.
      return DOSERR_ACCESS_DENIED;
  }
}

unsigned SetDosErrorFromErrno(int err, const std::string& hostPath) {
  return DosFailure(DosErrorFromErrno(err, hostPath));
}

}  // namespace w16::kernel

UINT DosGetExtendedError() { return w16::kernel::lastError; }
