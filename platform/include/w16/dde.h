// DDE messages and their packing, as Windows 3.x defines them for a program and Program Manager.
#pragma once
#include "types.h"

W16_BEGIN_C_API

#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)

// The status word of WM_DDE_ACK, in its low word of lParam.
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_APPSTATUS 0x00FF  // the server's own return code
// Our Program Manager's return code on a positive acknowledgement: the command was carried out,
// but the item's entry in the host desktop's menu could not be written.
#define PM_NO_MENU_ENTRY 0x0001

W16_END_C_API
