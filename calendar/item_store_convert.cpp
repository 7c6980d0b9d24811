// Older month files (like Nov1992.dat): offered for conversion into veltamo.cal at each month load.
#include "veltamo.h"

// Not converted yet: no older file is looked for.
BOOL ConvertOlderMonthFile(HWND window) { return FALSE; }
