// Realized fonts: a LOGFONT mapped to a host face (fontconfig), sized by GDI's height rules
// (FreeType), with its metrics, the integer advance of every Windows-1252 byte and a cairo
// font to draw with. Realized fonts are cached and live for the run, so CreateFont is cheap.
#pragma once
#include <cairo.h>

#include <string>

#include <w16/gdi.h>

namespace w16::gdi {

struct RealFont {
  TEXTMETRIC metrics{};        // tmDigitizedAspect* are the device's, filled by the caller
  int advance[256] = {};       // pixels, by Windows-1252 byte
  unsigned long glyph[256] = {};  // glyph index of each byte in the face
  cairo_scaled_font_t* scaled = nullptr;  // nullptr when no face could be loaded
  double em = 0;               // the em size in pixels the face is drawn at
  std::string family;          // the host family chosen, e.g. "Liberation Sans"
};

// Never nullptr: a font whose face cannot be loaded still measures (as blanks).
const RealFont* RealizeFont(const LOGFONT& logFont);

// The host family a Windows face name (and pitch/family, when the name is empty) maps to.
std::string HostFamily(const LOGFONT& logFont);

}  // namespace w16::gdi
