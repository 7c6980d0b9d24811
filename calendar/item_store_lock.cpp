// The one lock of veltamo.cal. Several programs change the file (each running calendar, the
// imports of veltamo-ical), so each change holds this lock from reading what it changes to its
// last write. A short wait goes unsaid; a long one is told, and the calendar lets its user give up.
// Nothing waits for the user while the lock is held.
#include "veltamo.h"

namespace {

constexpr DWORD kQuietWaitMs = 3000;  // a wait this short goes unsaid

int lockDepth = 0;  // nested takes of the one holder
int heldLock = 0;  // the layer's lock; 0 while none is held (or no file was there to lock)

}  // namespace

BOOL LockDataFile(HWND owner, BOOL create, LPCSTR caption) {
  if (lockDepth > 0) {
    ++lockDepth;
    return TRUE;
  }
  DWORD wait = kQuietWaitMs;
  for (;;) {
    int lock;
    UINT code = W16LockFile(DATA_FILE_NAME, create, wait, &lock);
    if (code == 0) {
      heldLock = lock;
      break;
    }
    if (code == DOSERR_CANNOT_MAKE) {
      StoreFailure(owner, "Couldn't create Veltamo data file.", caption, MB_ICONSTOP);
      return FALSE;
    }
    if (code != DOSERR_LOCK_VIOLATION) {
      // No file there, or none that can be locked (nor, then, changed): the change finds that
      // out itself and says so in its own words.
      heldLock = 0;
      break;
    }
    if (StoreMessageSink) {  // a tool without windows waits on, once it has said why
      StoreMessageSink("Waiting for another program to finish changing the file.", "");
      wait = W16_WAIT_FOREVER;
      continue;
    }
    MessageBeep(0);
    if (MessageBox(owner, "Another program is changing veltamo.cal. Retry when it is done?", caption,
                   MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) {
      KeepItemToRetry = TRUE;
      return FALSE;
    }
  }
  lockDepth = 1;
  NoteChangesElsewhere();
  return TRUE;
}

void UnlockDataFile() {
  if (lockDepth == 0 || --lockDepth > 0) return;
  ForgetOwnChanges();
  if (heldLock) W16UnlockFile(heldLock);
  heldLock = 0;
}

BOOL ReplaceLockedDataFile(HFILE aside) {
  if (lockDepth == 0 || heldLock == 0) {
    _lclose(aside);
    return FALSE;
  }
  return W16ReplaceLockedFile(heldLock, aside) == 0;
}
