// Whether the host has a face for the system font. A realized font without a face measures and
// draws as blanks, which a program would show as windows without a word in them.
#include "gdi/font_found.h"

#include "gdi/font_face.h"

namespace w16::gdi {

// The face alone: the font is sized when the first frame draws with it, at the screen's
// resolution, which is not known yet.
bool SystemFontFound(std::string* family) {
  LOGFONT system{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  return HostFaceFound(system, family);
}

}  // namespace w16::gdi
