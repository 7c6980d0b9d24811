// A top-level window's class icon handed to the host, so that the desktop (its taskbar, its
// window switcher) shows the program's own icon beside its title.
#include "host/host.h"
#include "user/icon/icon_image.h"
#include "user/user_internal.h"

namespace w16::user {

void GiveHostIcon(Window* w) {
  const IconImage* image = w->host && w->cls ? IconImageOf(w->cls->wc.hIcon) : nullptr;
  if (image == nullptr) return;
  uint32_t argb[32 * 32];
  for (int i = 0; i < 32 * 32; ++i) argb[i] = image->opaque[i] ? 0xFF000000u | image->pixels[i] : 0;
  host::Backend().setIcon(w->host, argb, 32, 32);
}

}  // namespace w16::user
