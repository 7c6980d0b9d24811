// The drive map: which host folder each DOS drive letter stands for, the current drive and the
// current directory of every drive. Read from the W16_* settings on first use.
#pragma once
#include <string>
#include <vector>

namespace w16::kernel {

constexpr int kDriveCount = 26;  // 0 = A: ... 25 = Z:

bool DriveMapped(int drive);
// The host folder of a mapped drive, absolute, without a trailing slash ("/" for the host root).
std::string DriveRoot(int drive);
bool DriveRemovable(int drive);  // A: and B:, the floppy drives

int CurrentDrive();
void SetCurrentDrive(int drive);
// The current directory of a drive as upper-case DOS names below its root.
std::vector<std::string> CurrentDirectory(int drive);
void SetCurrentDirectory(int drive, const std::vector<std::string>& parts);

// Lexically normalised absolute host path: "." and ".." folded, no doubled or trailing slash.
std::string NormalHostPath(const std::string& path);

void ResetDrives();

}  // namespace w16::kernel
