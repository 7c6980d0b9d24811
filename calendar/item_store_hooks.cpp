// The two things a program other than the calendar sets in the item store: which data file it
// works on, and where the store's failure messages go (a command-line tool prints them).
#include "veltamo.h"

LPCSTR DataFileName = "veltamo.cal";
STOREMESSAGESINK StoreMessageSink = nullptr;

void StoreFailure(HWND owner, LPCSTR text, LPCSTR caption, UINT icon) {
  if (StoreMessageSink) {
    StoreMessageSink(text, caption);
    return;
  }
  MessageBeep(0);
  MessageBox(owner, text, caption, MB_OK | icon);
}
