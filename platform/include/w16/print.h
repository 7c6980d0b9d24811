// Printer drivers as programs see them: the entry a driver module exports for its setup dialog.
#pragma once
#include "types.h"

W16_BEGIN_C_API

#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// DEVICEMODE(parent window, driver module, device name, port): shows the driver's setup dialog.
typedef void(CALLBACK* LPFNDEVMODE)(HWND, HINSTANCE, LPSTR, LPSTR);

W16_END_C_API
