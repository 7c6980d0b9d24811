// The failure hooks of w16test (kernel.h), as the kernel's calls consult them: each counts the
// calls of its kind and answers whether this one is the call that must fail.
#pragma once
#include <w16/types.h>

namespace w16::kernel {

bool AllocationShouldFail(DWORD bytes);
bool OpenShouldFail();
bool FlushShouldFail();
bool CommitShouldFail();
bool NamelessRefused();
enum class WriteFault { None, Fail, Short, Stop };
WriteFault NextWriteFault();
void ResetFaults();

}  // namespace w16::kernel
