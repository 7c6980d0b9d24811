// Fonts from fontconfig and FreeType, sized as GDI sizes TrueType fonts: a positive height is the
// cell (ascent + descent from the face's Windows ascent and descent), a negative one the em.
// Each face file is opened twice: one FT_Face measures, the other belongs to cairo, which keeps
// its own idea of the size it last set on it.
#include "font_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_SIZES_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "../kernel/ansi_text.h"

namespace w16::gdi {

namespace {

// The cell height of a font created with height 0: the system font's.
constexpr int kDefaultCellHeight = 16;

struct HostFace {
  FT_Face measure = nullptr;
  cairo_font_face_t* cairoFace = nullptr;  // owns the drawing FT_Face
};

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

bool SameName(const char* a, const char* b) {
  return kernel::AnsiEqualNoCase(a, b);
}

// fontconfig's best file for a family, weight and slant; the faces are kept for the run.
HostFace* FindHostFace(const std::string& family, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, HostFace*> byRequest;
  static std::map<std::pair<std::string, int>, std::unique_ptr<HostFace>> byFile;
  auto key = std::make_tuple(family, bold, italic);
  if (auto it = byRequest.find(key); it != byRequest.end()) return it->second;

  HostFace* found = nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  int index = 0;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && Library()) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    auto fileKey = std::make_pair(std::string(reinterpret_cast<char*>(file)), index);
    auto& slot = byFile[fileKey];
    if (!slot) {
      FT_Face measure = nullptr, draw = nullptr;
      const char* path = fileKey.first.c_str();
      if (FT_New_Face(Library(), path, index, &measure) == 0 &&
          FT_New_Face(Library(), path, index, &draw) == 0) {
        auto face = std::make_unique<HostFace>();
        face->measure = measure;
        face->cairoFace = cairo_ft_font_face_create_for_ft_face(draw, 0);
        // cairo ends the drawing face when its font face goes, which it never does.
        slot = std::move(face);
      } else if (measure) {
        FT_Done_Face(measure);
      }
    }
    found = slot.get();
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  byRequest[key] = found;
  return found;
}

// What a realized font is found by before its face name is mapped: the name up to its end, the
// pitch and family, bold, italic and the height, in five words. The name is read a word at a
// time and what follows its end masked off, so that making, hashing and comparing a request
// take a few instructions: programs create the same fonts in every paint.
struct FontRequest {
  uint64_t words[5];

  FontRequest(const LOGFONT& lf, bool bold, bool italic) {
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
      uint64_t w;
      std::memcpy(&w, lf.lfFaceName + 8 * i, 8);
      // The high bit of each zero byte (and perhaps of bytes above one): the lowest is the end.
      uint64_t zeros = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
      if (ended) {
        w = 0;
      } else if (zeros) {
        w &= (uint64_t{1} << (std::countr_zero(zeros) - 7)) - 1;
        ended = true;
      }
      words[i] = w;
    }
    words[4] = static_cast<uint32_t>(lf.lfHeight) | uint64_t{lf.lfPitchAndFamily} << 32 |
               uint64_t{bold} << 40 | uint64_t{italic} << 48;
  }
  bool operator==(const FontRequest& o) const {
    uint64_t differ = 0;
    for (int i = 0; i < 5; ++i) differ |= words[i] ^ o.words[i];
    return differ == 0;
  }
  uint64_t Hash() const {
    uint64_t h = 0;
    for (uint64_t w : words) {
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    return h;
  }
};

// The realized font of each request made so far: open addressing with linear probing in a power
// of two of slots, at most half full.
class RequestTable {
  struct Slot {
    FontRequest request{LOGFONT{}, false, false};
    const RealFont* font = nullptr;  // nullptr: empty
  };
  template <typename Slots>
  static auto& SlotOf(Slots& slots, const FontRequest& request) {
    size_t mask = slots.size() - 1;
    for (size_t i = request.Hash() & mask;; i = (i + 1) & mask)
      if (!slots[i].font || slots[i].request == request) return slots[i];
  }

 public:
  const RealFont* Find(const FontRequest& request) const {
    return slots_.empty() ? nullptr : SlotOf(slots_, request).font;
  }
  void Add(const FontRequest& request, const RealFont* font) {
    if ((used_ + 1) * 2 > slots_.size()) {
      std::vector<Slot> grown(std::max<size_t>(16, slots_.size() * 2));
      for (const Slot& s : slots_)
        if (s.font) SlotOf(grown, s.request) = s;
      slots_.swap(grown);
    }
    Slot& slot = SlotOf(slots_, request);
    if (!slot.font) ++used_;
    slot = {request, font};
  }

 private:
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// GDI's vertical metrics of a TrueType face: the Windows ascent and descent of the OS/2 table,
// the external leading from the hhea line gap beyond them.
struct FaceUnits {
  double upem, winAscent, winDescent, lineGap, avgWidth;
};

// The average width of the TrueType fonts of Windows 3.1: lower-case letters and the blank
// weighted by their frequency in English text (the first OS/2 table's definition; newer fonts
// average every glyph instead, which comes out wider).
double WeightedAverageWidth(FT_Face face) {
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    FT_ULong ch = i < 26 ? 'a' + i : ' ';
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_SCALE, &advance) != 0)
      return 0;
    sum += static_cast<double>(advance) * kWeights[i];
  }
  return sum / 1000;
}

FaceUnits UnitsOf(FT_Face face) {
  FaceUnits u{static_cast<double>(face->units_per_EM), static_cast<double>(face->ascender),
              static_cast<double>(-face->descender), 0, 0};
  if (u.upem <= 0) u.upem = 2048;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    u.winAscent = os2->usWinAscent;
    u.winDescent = os2->usWinDescent;
  }
  if (hhea) {
    double hheaHeight = hhea->Ascender - hhea->Descender;
    u.lineGap = std::max(0.0, hhea->Line_Gap - ((u.winAscent + u.winDescent) - hheaHeight));
  }
  u.avgWidth = WeightedAverageWidth(face);
  if (u.winAscent + u.winDescent <= 0) {
    u.winAscent = u.upem * 0.9;
    u.winDescent = u.upem * 0.2;
  }
  return u;
}

void Measure(RealFont* f, const LOGFONT& lf, HostFace* host) {
  TEXTMETRIC& tm = f->metrics;
  int height = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
  FaceUnits u{2048, 1854, 434, 67, 0};  // a sans face's proportions, when none could be loaded
  if (host) u = UnitsOf(host->measure);
  double cellUnits = u.winAscent + u.winDescent;
  if (height > 0) {
    // The cell is asked for: split it between ascent and descent as the face does.
    tm.tmHeight = height;
    tm.tmAscent = static_cast<int>(std::lround(u.winAscent * height / cellUnits));
    tm.tmDescent = height - tm.tmAscent;
    f->em = height * u.upem / cellUnits;
    tm.tmInternalLeading = height - static_cast<int>(std::lround(f->em));
  } else {
    f->em = -static_cast<double>(height);
    tm.tmAscent = static_cast<int>(std::lround(u.winAscent * f->em / u.upem));
    tm.tmDescent = static_cast<int>(std::lround(u.winDescent * f->em / u.upem));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight + height;
  }
  tm.tmExternalLeading = static_cast<int>(std::lround(u.lineGap * f->em / u.upem));

  int maxWidth = 0;
  if (host) {
    FT_Face face = host->measure;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) == 0) {
      f->face = face;
      f->size = size;
      FT_Activate_Size(size);
    }
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(f->em * 64)), 72, 72);
    for (int b = 0; b < 256; ++b) {
      FT_UInt gi = FT_Get_Char_Index(face, kernel::AnsiToUnicode(static_cast<unsigned char>(b)));
      f->glyph[b] = gi;
      int advance = 0;
      if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT) == 0)
        advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
      f->advance[b] = advance;
      if (b >= 0x20) maxWidth = std::max(maxWidth, advance);
    }
  } else {
    int blank = std::max(1, tm.tmHeight / 2);
    std::fill(std::begin(f->advance), std::end(f->advance), blank);
    maxWidth = blank;
  }
  int average = static_cast<int>(std::lround(u.avgWidth * f->em / u.upem));
  if (average <= 0) {
    int sum = f->advance[0x20];
    for (int c = 'a'; c <= 'z'; ++c) sum += f->advance[c];
    average = (sum + 13) / 27;
  }
  tm.tmAveCharWidth = average;
  tm.tmMaxCharWidth = maxWidth;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  // The low bits as GDI reports them: 1 = variable pitch, 2 = vector, 4 = TrueType.
  bool fixed = host ? FT_IS_FIXED_WIDTH(host->measure) != 0
                    : f->family.find("Mono") != std::string::npos;
  BYTE family = fixed ? FF_MODERN : f->family.find("Serif") != std::string::npos ? FF_ROMAN : FF_SWISS;
  tm.tmPitchAndFamily = static_cast<BYTE>(family | 0x04 | 0x02 | (fixed ? 0 : 0x01));
  tm.tmOverhang = 0;
}

}  // namespace

const GlyphImage& RenderGlyph(const RealFont* f, unsigned char c) {
  std::unique_ptr<GlyphImage>& slot = f->images[c];
  if (slot) return *slot;
  slot = std::make_unique<GlyphImage>();
  FT_Face face = f->face;
  if (!face || !f->size || FT_Activate_Size(f->size) != 0) return *slot;
  if (FT_Load_Glyph(face, f->glyph[c], FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return *slot;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return *slot;
  GlyphImage& g = *slot;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.height);
  g.spans.resize(static_cast<size_t>(g.height) * 2);
  for (int y = 0; y < g.height; ++y) {
    uint8_t* row = &g.coverage[static_cast<size_t>(y) * g.width];
    std::memcpy(row, bitmap.buffer + y * bitmap.pitch, g.width);
    int first = 0, end = g.width;
    while (first < end && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    g.spans[y * 2] = first;
    g.spans[y * 2 + 1] = end;
  }
  return g;
}

std::string HostFamily(const LOGFONT& lf) {
  static const struct {
    const char* windows;
    const char* host;
  } kNames[] = {
      {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"},
      {"Helv", "Liberation Sans"},         {"MS Sans Serif", "Liberation Sans"},
      {"System", "Liberation Sans"},       {"Times", "Liberation Serif"},
      {"Tms Rmn", "Liberation Serif"},     {"Times New Roman", "Liberation Serif"},
      {"MS Serif", "Liberation Serif"},    {"Courier", "Liberation Mono"},
      {"Courier New", "Liberation Mono"},  {"Fixedsys", "Liberation Mono"},
      {"Terminal", "Liberation Mono"},
  };
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  for (const auto& n : kNames) {
    if (SameName(face, n.windows)) return n.host;
  }
  if (face[0]) return face;
  int family = lf.lfPitchAndFamily & 0xF0;
  if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return "Liberation Mono";
  if (family == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

bool HostFaceFound(const LOGFONT& lf, std::string* family) {
  *family = HostFamily(lf);
  return FindHostFace(*family, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0) != nullptr;
}

const RealFont* RealizeFont(const LOGFONT& lf) {
  static std::map<std::tuple<std::string, bool, bool, int>, std::unique_ptr<RealFont>> cache;
  // Programs create the same few fonts for every paint: the request as made finds its font
  // without mapping the face name again.
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  static RequestTable byRequest;
  FontRequest request(lf, bold, italic);
  if (const RealFont* known = byRequest.Find(request)) return known;
  std::string family = HostFamily(lf);
  auto key = std::make_tuple(family, bold, italic, lf.lfHeight);
  auto& slot = cache[key];
  if (slot) {
    byRequest.Add(request, slot.get());
    return slot.get();
  }
  auto font = std::make_unique<RealFont>();
  font->family = family;
  HostFace* host = FindHostFace(family, bold, italic);
  Measure(font.get(), lf, host);
  if (host && font->em > 0) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, font->em, font->em);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    font->scaled = cairo_scaled_font_create(host->cairoFace, &size, &identity, options);
    cairo_font_options_destroy(options);
  }
  slot = std::move(font);
  byRequest.Add(request, slot.get());
  return slot.get();
}

}  // namespace w16::gdi
