// The one buffer that every file copy goes through: as large as can be had up to 61440 bytes,
// allocated by its first user and freed by its last, so nested copies share one block.
#include "install.h"

CopyBufferState CopyBuffer;

BOOL AcquireCopyBuffer() {
  if (CopyBuffer.users > 0) {
    ++CopyBuffer.users;
    return TRUE;
  }
  for (UINT size = COPY_BUFFER_SIZE; size > 0; size /= 2) {
    HGLOBAL handle = GlobalAlloc(GMEM_FIXED, size);
    if (!handle) continue;
    CopyBuffer = CopyBufferState{handle, static_cast<BYTE*>(GlobalLock(handle)), size, 1};
    return TRUE;
  }
  return FALSE;
}

void ReleaseCopyBuffer() {
  if (CopyBuffer.users == 0 || --CopyBuffer.users > 0) return;
  GlobalUnlock(CopyBuffer.handle);
  GlobalFree(CopyBuffer.handle);
  CopyBuffer = CopyBufferState{};
}
