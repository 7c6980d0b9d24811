// Where a bare file name is looked for, in Windows' order: the current directory, the Windows
// directory, the system directory, the program's own directory, then PATH.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dos_path.h"

namespace w16::kernel {

DosPath WindowsDirectory();  // C:\WINDOWS
DosPath SystemDirectory();  // C:\WINDOWS\SYSTEM
bool ProgramDirectory(DosPath* out);  // the folder of the running executable
std::string DosPathVariable();  // the host PATH in DOS form, "Z:\USR\BIN;Z:\BIN"

bool IsBareName(std::string_view name);  // no drive and no directory
// The first of the search directories that holds an existing file of that name.
bool FindOnSearchPath(const std::string& name, DosPath* found);

}  // namespace w16::kernel
