// Font sizes as GDI gives them, metrics of the selected font, and text whose measured extent is
// where its pixels land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "canvas.h"
#include "gdi/font_face.h"

namespace {

HFONT MakeFont(int height, int weight, const char* face, BYTE italic = 0) {
  return CreateFont(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

TEXTMETRIC MetricsOf(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  SelectObject(dc, old);
  return tm;
}

}  // namespace

TEST(GdiFontHeight, PositiveIsCellHeightNegativeIsCharacterHeight) {
  Canvas c(8, 8);
  for (const char* face : {"Arial", "Helvetica", "Times New Roman", "Courier"}) {
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      for (int h : {11, 14, 18, 22, 25, 28}) {
        HFONT cell = MakeFont(h, weight, face);
        TEXTMETRIC tm = MetricsOf(c.dc(), cell);
        EXPECT_EQ(tm.tmHeight, h) << face << " " << weight;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmInternalLeading, 0) << face << " " << h;
        EXPECT_LT(tm.tmInternalLeading, h / 3 + 1) << face << " " << h;
        DeleteObject(cell);

        HFONT character = MakeFont(-h, weight, face);
        tm = MetricsOf(c.dc(), character);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h) << face << " " << weight;
        EXPECT_GT(tm.tmHeight, h);
        DeleteObject(character);
      }
    }
  }
}

TEST(GdiFontHeight, TheSystemFontIsTheVgaOne) {
  Canvas c(8, 8);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));  // a new DC holds the system font
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_GE(tm.tmAveCharWidth, 6);
  EXPECT_LE(tm.tmAveCharWidth, 8);
  EXPECT_EQ(w16::gdi::SystemFont(), GetStockObject(SYSTEM_FONT));
  // A height of 0 gives a usable default size rather than nothing.
  HFONT zero = MakeFont(0, FW_NORMAL, "Arial");
  EXPECT_GT(MetricsOf(c.dc(), zero).tmHeight, 8);
  DeleteObject(zero);
}

TEST(GdiFontHeight, MetricsFollowTheRequest) {
  Canvas c(8, 8);
  HFONT italic = MakeFont(18, FW_BOLD, "Arial", 1);
  TEXTMETRIC tm = MetricsOf(c.dc(), italic);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_EQ(tm.tmDigitizedAspectY, 96);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  HFONT mono = MakeFont(18, FW_NORMAL, "Courier New");
  TEXTMETRIC m = MetricsOf(c.dc(), mono);
  EXPECT_EQ(m.tmPitchAndFamily & 0xF0, FF_MODERN);
  HGDIOBJ old = SelectObject(c.dc(), mono);
  // A fixed-pitch face: every character has the same width.
  EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "iiii", 4)), LOWORD(GetTextExtent(c.dc(), "WWWW", 4)));
  char face[LF_FACESIZE];
  EXPECT_EQ(GetTextFace(c.dc(), sizeof face, face), 11);
  EXPECT_STREQ(face, "Courier New");
  SelectObject(c.dc(), old);
  DeleteObject(italic);
  DeleteObject(mono);
}

TEST(GdiText, ExtentIsWhereThePixelsLand) {
  for (int h : {11, 14, 25}) {
    Canvas c(300, 60);
    HFONT font = MakeFont(h, FW_NORMAL, "Arial");
    HGDIOBJ old = SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    const char* text = "Wednesday HIM";
    DWORD extent = GetTextExtent(c.dc(), text, static_cast<int>(std::strlen(text)));
    EXPECT_EQ(HIWORD(extent), h);
    TextOut(c.dc(), 10, 20, text, static_cast<int>(std::strlen(text)));
    RECT ink = c.InkBox();
    // The ink of the first and last letters lies within a pixel or two of the cell's edges
    // (a glyph's side bearing), and inside the cell's rows.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12) << h;
    EXPECT_LE(ink.right, 10 + LOWORD(extent) + 1) << h;
    EXPECT_GE(ink.right, 10 + LOWORD(extent) - 3) << h;
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + h);
    // Text extents add up: measured in two parts it is as wide as in one.
    EXPECT_EQ(LOWORD(extent),
              LOWORD(GetTextExtent(c.dc(), text, 9)) + LOWORD(GetTextExtent(c.dc(), text + 9, 4)));
    SelectObject(c.dc(), old);
    DeleteObject(font);
  }
}

TEST(GdiText, OpaqueModeFillsTheCellAndTransparentDoesNot) {
  Canvas c(100, 40);
  SetBkColor(c.dc(), kRed);
  DWORD extent = GetTextExtent(c.dc(), "12", 2);
  TextOut(c.dc(), 5, 5, "12", 2);  // OPAQUE is the default
  int w = LOWORD(extent), h = HIWORD(extent);
  EXPECT_EQ(c.At(5, 5), kRed);
  EXPECT_EQ(c.At(5 + w - 1, 5 + h - 1), kRed);
  EXPECT_EQ(c.At(5 + w, 5), kWhite);
  EXPECT_EQ(c.At(5, 5 + h), kWhite);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOut(c.dc(), 50, 5, "12", 2);
  EXPECT_EQ(c.At(50, 5), kWhite);
}

TEST(GdiText, ExtTextOutOpaqueRectangleAndClipping) {
  Canvas c(100, 40);
  SetBkMode(c.dc(), TRANSPARENT);
  SetBkColor(c.dc(), kRed);
  RECT r{10, 10, 30, 20};
  ASSERT_TRUE(ExtTextOut(c.dc(), 12, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWW", 8, nullptr));
  RECT ink = c.InkBox();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.right, 30);
  EXPECT_EQ(ink.bottom, 20);
  EXPECT_EQ(c.At(10, 10), kRed);
}

TEST(GdiText, AlignmentMovesTheCell) {
  Canvas c(200, 60);
  SetBkColor(c.dc(), kRed);
  int w = LOWORD(GetTextExtent(c.dc(), "Wide", 4));
  SetTextAlign(c.dc(), TA_RIGHT | TA_BOTTOM);
  TextOut(c.dc(), 150, 40, "Wide", 4);
  RECT ink = c.InkBox();
  EXPECT_EQ(ink.right, 150);
  EXPECT_EQ(ink.left, 150 - w);
  EXPECT_EQ(ink.bottom, 40);
  EXPECT_EQ(ink.top, 40 - 16);
}

TEST(GdiFontFaces, WindowsNamesMapToTheirHostFamilies) {
  struct Case {
    const char* face;
    BYTE pitchAndFamily;
    const char* family;
  } cases[] = {
      {"Arial", 0, "Liberation Sans"},         {"helvetica", 0, "Liberation Sans"},
      {"Helv", 0, "Liberation Sans"},          {"MS Sans Serif", 0, "Liberation Sans"},
      {"Times", 0, "Liberation Serif"},        {"Tms Rmn", 0, "Liberation Serif"},
      {"Times New Roman", 0, "Liberation Serif"}, {"Courier", 0, "Liberation Mono"},
      {"Courier New", 0, "Liberation Mono"},   {"", FF_ROMAN, "Liberation Serif"},
      {"", FIXED_PITCH, "Liberation Mono"},    {"", 0, "Liberation Sans"},
  };
  for (const Case& k : cases) {
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, k.face, LF_FACESIZE - 1);
    lf.lfPitchAndFamily = k.pitchAndFamily;
    EXPECT_EQ(w16::gdi::HostFamily(lf), k.family) << k.face;
  }
}

TEST(GdiFontFaces, RealizedFontsAreFoundByTheWholeRequest) {
  auto request = [](const char* face, int height = 12, int weight = FW_NORMAL, BYTE italic = 0,
                    BYTE pitchAndFamily = 0) {
    LOGFONT lf{};
    std::memcpy(lf.lfFaceName, face, std::min<size_t>(std::strlen(face), LF_FACESIZE));
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfPitchAndFamily = pitchAndFamily;
    return lf;
  };
  // Names of every length around the word boundaries, each against itself with its last
  // character changed: each finds a font of its own name. The longest fills the field, unended.
  const std::string longest = "DejaVu Sans Condensed Bold Oblique";
  for (size_t length : {1, 7, 8, 9, 15, 16, 17, 24, 25, 31, 32}) {
    std::string name = longest.substr(0, length), other = name;
    other.back() = '#';
    const w16::gdi::RealFont* a = w16::gdi::RealizeFont(request(name.c_str()));
    const w16::gdi::RealFont* b = w16::gdi::RealizeFont(request(other.c_str()));
    EXPECT_EQ(a->family, name);
    EXPECT_EQ(b->family, other);
    EXPECT_NE(a, b) << name;
  }
  // What follows the name's end is not part of it.
  LOGFONT ended = request("Arial");
  std::memcpy(ended.lfFaceName + 6, "Courier", 8);
  EXPECT_EQ(w16::gdi::RealizeFont(ended), w16::gdi::RealizeFont(request("Arial")));
  // Height, boldness, italics and, without a name, the pitch and family tell fonts apart; a
  // weight below semibold is not bold.
  const w16::gdi::RealFont* plain = w16::gdi::RealizeFont(request("Arial"));
  EXPECT_EQ(w16::gdi::RealizeFont(request("Arial", 12, FW_MEDIUM)), plain);
  for (const LOGFONT& lf : {request("Arial", -12), request("Arial", 13), request("Arial", 12, FW_BOLD),
                            request("Arial", 12, FW_NORMAL, 1)})
    EXPECT_NE(w16::gdi::RealizeFont(lf), plain) << lf.lfHeight << " " << lf.lfWeight;
  EXPECT_NE(w16::gdi::RealizeFont(request("", 12, FW_NORMAL, 0, FF_ROMAN))->family,
            w16::gdi::RealizeFont(request("", 12, FW_NORMAL, 0, FIXED_PITCH))->family);
}

TEST(GdiText, Windows1252BytesDrawTheirCharacters) {
  Canvas c(60, 30);
  SetBkMode(c.dc(), TRANSPARENT);
  // The euro sign (0x80) and e acute (0xE9) are real glyphs, not the missing-glyph box: the euro
  // is as wide as a digit in this face, and both leave ink.
  for (const char* text : {"\x80", "\xe9"}) {
    Canvas one(30, 30);
    SetBkMode(one.dc(), TRANSPARENT);
    EXPECT_GT(LOWORD(GetTextExtent(one.dc(), text, 1)), 0);
    TextOut(one.dc(), 5, 5, text, 1);
    EXPECT_NE(one.InkBox().right, 0) << static_cast<int>(static_cast<unsigned char>(text[0]));
  }
  EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "\x80", 1)), LOWORD(GetTextExtent(c.dc(), "0", 1)));
}
