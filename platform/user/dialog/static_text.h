// Text as the controls draw it: the '&' prefix that underlines an access key, word wrapping for
// statics and message boxes, the access key of a control's text, and disabled text.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <w16/user.h>

namespace w16::user {

// The text as shown: "&&" becomes '&', a single '&' goes away.
std::string StripPrefix(const char* text);
// The upper-case access key after a single '&', or 0.
char AccessKey(const char* text);
// Width in pixels of the text as shown, in the DC's font.
int PrefixTextWidth(HDC dc, const char* text);
// Calls draw with colour, or, when not enabled, draws as Windows drew disabled text and glyphs:
// with the solid grey of COLOR_GRAYTEXT where the screen has one, else grayed by GrayString.
void DrawEnabledOrGray(HDC dc, bool enabled, COLORREF colour,
                       const std::function<void(COLORREF)>& draw);
// Draws the text at (x, y), the top of its cell, underlining the access key. Transparent.
void DrawPrefixText(HDC dc, int x, int y, const char* text);
// Breaks text into lines no wider than width at spaces; '\n' (and "\r\n") break too. A word
// wider than the line is broken at the character that no longer fits.
std::vector<std::string> WrapText(HDC dc, const std::string& text, int width);
// The same with the width of each character given: the text's width is the sum of its
// characters' (the layer's text has no kerning), so each character is measured about once and
// a line of any length lays out in time proportional to it.
std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(unsigned char)>& charWidth);
// Line height of the DC's font (tmHeight + tmExternalLeading) and its average width.
int LineHeight(HDC dc);
int TextWidth(HDC dc, const std::string& text);

}  // namespace w16::user
