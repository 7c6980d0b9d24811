// Realized fonts: a LOGFONT mapped to a host face (fontconfig), sized by GDI's height rules
// (FreeType), with its metrics, the integer advance of every Windows-1252 byte and a cairo
// font to draw with. Realized fonts are cached and live for the run, so CreateFont is cheap.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <w16/gdi.h>

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace w16::gdi {

// A glyph's coverage, 8 bits a pixel, placed relative to the pen on the baseline.
struct GlyphImage {
  int left = 0, top = 0;  // offset of the first pixel from the pen position; top is up
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // rows of width
  // Per row, the first column and the end of the columns with any coverage (first == end for
  // an empty row), so that blending skips the blank margins of a glyph's box.
  std::vector<int> spans;  // two a row
};

struct RealFont {
  TEXTMETRIC metrics{};  // the request's weight, style and the device's aspect are the caller's
  int advance[256] = {};       // pixels, by Windows-1252 byte
  unsigned long glyph[256] = {};  // glyph index of each byte in the face
  cairo_scaled_font_t* scaled = nullptr;  // nullptr when no face could be loaded
  double em = 0;               // the em size in pixels the face is drawn at
  std::string family;          // the host family chosen, e.g. "Liberation Sans"
  FT_FaceRec_* face = nullptr;  // the measuring face, and this font's size on it
  FT_SizeRec_* size = nullptr;
  mutable std::unique_ptr<GlyphImage> images[256];  // rendered on first use
};

// The rendered glyph of a Windows-1252 byte (empty when the font has no face).
const GlyphImage& RenderGlyph(const RealFont* font, unsigned char c);

// Never nullptr: a font whose face cannot be loaded still measures (as blanks).
const RealFont* RealizeFont(const LOGFONT& logFont);

// The host family a Windows face name (and pitch/family, when the name is empty) maps to.
std::string HostFamily(const LOGFONT& logFont);

// Whether the host has a face for the font, found without sizing it; family is the host family.
bool HostFaceFound(const LOGFONT& logFont, std::string* family);

}  // namespace w16::gdi
