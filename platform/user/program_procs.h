// Calls of a program's own procedures. Programs of the period declare them with the parameters
// of their time (WORD, LONG) and cast them to WNDPROC or DLGPROC; calling them through the layer's
// type is meant, so clang's check of the called function's type is off where the layer calls them.
#pragma once

#if defined(__clang__)
#define W16_CALLS_PROGRAM_PROCS __attribute__((no_sanitize("function")))
#else
#define W16_CALLS_PROGRAM_PROCS
#endif
