// Whether the host has a face for the system font. A realized font without a face measures and
// draws as blanks, which a program would show as windows without a word in them.
#include "gdi/font_found.h"

#include "gdi/font_face.h"

namespace w16::gdi {

bool SystemFontFound(std::string* family) {
  LOGFONT system{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  const RealFont* font = RealizeFont(system);
  *family = font->family;
  return font->face != nullptr;
}

}  // namespace w16::gdi
