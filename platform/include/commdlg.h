/* The common dialogs of Windows 3.1 programs: File Open and File Save As. */
#pragma once
#include <windows.h>
#include <w16/commdlg.h>
