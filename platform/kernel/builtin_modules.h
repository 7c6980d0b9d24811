// The built-in modules as GetModuleHandle sees them.
#pragma once
#include <w16/types.h>

namespace w16::kernel {

HINSTANCE LoadedModuleHandle(LPCSTR name);  // 0 unless loaded

}  // namespace w16::kernel
