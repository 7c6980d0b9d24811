// The DOS directory and drive services: make, remove, test and change directories, the current
// drive and directory, and the free space of a drive.
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "disk_geometry.h"
#include "dos_error.h"
#include "dos_path.h"
#include "drive_map.h"

using namespace w16::kernel;

namespace {

// Each call turns a program's path or drive number into a checked drive and parts, asks the host
// about the matching folder, and hands failures to DosFailure, which both records and returns the
// code. The current drive and each drive's current directory are state shared by the calls here:
// relative paths start from them, and DosIsDirectory changes them briefly to make its test. Free
// space is first fitted into a DOS geometry and then multiplied back, so the result is what a DOS
// program would compute.
bool IsHostDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// A drive number of the DOS calls (0 = current, 1 = A:) as a drive index, or -1.
int DriveIndex(UINT drive) {
  int index = drive == 0 ? CurrentDrive() : static_cast<int>(drive) - 1;
  return index >= 0 && index < kDriveCount && DriveMapped(index) ? index : -1;
}

}  // namespace

namespace w16::kernel {

DiskGeometry GeometryOfFreeSpace(unsigned long long freeBytes) {
  DiskGeometry g{1, 512, 0};
  unsigned long long clusters = freeBytes / 512;
  // 40 MB free is 81920 clusters of one sector, too many for a WORD; doubling to two sectors gives
  // 40960, which fits. At 64 sectors the loop stops and the count is capped instead, so the
  // product stays at most 32768 x 65535 = 2147450880, still positive in a LONG.
  while (clusters > 0xFFFF && g.sectorsPerCluster < 64) {
    g.sectorsPerCluster *= 2;
    clusters = freeBytes / (512ull * g.sectorsPerCluster);
  }
  g.freeClusters = static_cast<WORD>(clusters > 0xFFFF ? 0xFFFF : clusters);
  return g;
}

LONG FreeBytesOf(const DiskGeometry& g) {
  WORD clusterBytes = static_cast<WORD>(g.sectorsPerCluster * g.bytesPerSector);
  return static_cast<LONG>(static_cast<uint32_t>(clusterBytes) * g.freeClusters);
}

}  // namespace w16::kernel

UINT DosMakeDir(LPCSTR path) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) return DosFailure(error);
  if (dos.parts.empty()) return DosFailure(DOSERR_ACCESS_DENIED);  // the root exists
  std::string host = HostPathOf(dos);
  struct stat st;
  // lstat also finds a link whose target is gone, so such a name counts as taken.
  if (lstat(host.c_str(), &st) == 0) return DosFailure(DOSERR_ACCESS_DENIED);
  if (mkdir(host.c_str(), 0777) != 0) {
    // ENOENT from mkdir means a folder above the new one is missing, so it is reported as a path
    // error directly.
    return DosFailure(errno == ENOENT ? DOSERR_PATH_NOT_FOUND : DosErrorFromErrno(errno, host));
  }
  return 0;
}

UINT DosRemoveDir(LPCSTR path) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) return DosFailure(error);
  if (dos.parts.empty()) return DosFailure(DOSERR_ACCESS_DENIED);
  std::vector<std::string> upper;
  for (const std::string& part : dos.parts) upper.push_back(AnsiUpperCopy(part));
  // The comparison ignores the case the program typed only because the parts were upper-cased
  // first; it relies on CurrentDirectory giving upper-case names.
  if (CurrentDirectory(dos.drive) == upper) return DosFailure(DOSERR_CURRENT_DIRECTORY);
  std::string host = HostPathOf(dos);
  if (rmdir(host.c_str()) != 0) {
    return DosFailure(errno == ENOENT || errno == ENOTDIR ? DOSERR_PATH_NOT_FOUND
                                                      : DosErrorFromErrno(errno, host));
  }
  return 0;
}

UINT DosChangeDir(LPCSTR path) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) return DosFailure(error);
  if (!IsHostDirectory(HostPathOf(dos))) return DosFailure(DOSERR_PATH_NOT_FOUND);
  // Only the directory of the path's own drive changes; the current drive stays as it was.
  SetCurrentDirectory(dos.drive, dos.parts);
  return 0;
}

// Tests by really changing to the directory and then restoring the saved directory and drive. A
// failed change leaves its DOS error set.
BOOL DosIsDirectory(LPCSTR path) {
  if (!path) return FALSE;
  int drive = CurrentDrive();
  bool withDrive = path[0] && path[1] == ':';
  // Clearing bit 0x20 makes a letter upper case: 'c' (0x63) becomes 'C' (0x43), index 2.
  int target = withDrive ? (path[0] & ~0x20) - 'A' : drive;
  if (target < 0 || target >= kDriveCount || !DriveMapped(target)) return FALSE;
  std::vector<std::string> before = CurrentDirectory(target);
  if (withDrive) SetCurrentDrive(target);
  bool changed = DosChangeDir(path) == 0;
  SetCurrentDirectory(target, before);
  if (withDrive) SetCurrentDrive(drive);
  return changed;
}

UINT DosGetDrive() { return static_cast<UINT>(CurrentDrive()) + 1; }

UINT DosSetDrive(UINT drive) {
  // Zero means the current drive to DriveIndex, but here it names no drive to switch to.
  if (drive == 0 || DriveIndex(drive) < 0) return DosFailure(DOSERR_INVALID_DRIVE);
  SetCurrentDrive(static_cast<int>(drive) - 1);
  return 0;
}

UINT DosGetCurrentDir(UINT drive, LPSTR buffer, int size) {
  int index = DriveIndex(drive);
  if (index < 0) return DosFailure(DOSERR_INVALID_DRIVE);
  std::string text = DosPath{index, CurrentDirectory(index)}.ToString();
  // The size includes the terminating null: "C:\DOS" has 6 characters and needs 7.
  if (!buffer || static_cast<int>(text.size()) >= size) return DosFailure(DOSERR_INVALID_FUNCTION);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

LONG DosGetDiskFree(UINT drive) {
  int index = DriveIndex(drive);
  if (index < 0) return -1;
  struct statvfs fs;
  std::string here = HostPathOf(DosPath{index, CurrentDirectory(index)});
  // The drive's root answers when the current directory can't be queried, for example because it
  // was removed on the host.
  if (statvfs(here.c_str(), &fs) != 0 && statvfs(DriveRoot(index).c_str(), &fs) != 0) return -1;
  unsigned long long freeBytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return FreeBytesOf(GeometryOfFreeSpace(freeBytes));
}
