// The DOS extended error of the last failing call, and its mapping from the host's errno.
#pragma once
#include <string>

namespace w16::kernel {

void SetDosError(unsigned code);
// Sets the DOS error and returns it, for the calls that return their error code.
unsigned DosFailure(unsigned code);
// The DOS code for an errno of a call on hostPath. ENOENT is 2 when the folder that should hold
// the name exists and 3 when it does not, as DOS tells a missing file from a missing path.
unsigned DosErrorFromErrno(int err, const std::string& hostPath = std::string());
// Sets the DOS error from errno and returns it.
unsigned SetDosErrorFromErrno(int err, const std::string& hostPath = std::string());

}  // namespace w16::kernel
