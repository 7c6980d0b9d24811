// The single-line "Edit" control's state and what its painting and its message handling share:
// the text, the selection (anchor and caret), the first visible character and the limit.
#pragma once
#include <string>

#include <w16/user.h>

namespace w16::controls {

struct EditState {
  std::string text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;  // the moving end, where the caret is drawn
  int first = 0;  // the first character shown (horizontal scrolling)
  int limit = 30000;
  bool focus = false;
  bool modified = false;
  bool selecting = false;  // the left button is down and the mouse extends the selection
  HFONT font = nullptr;

  int SelStart() const { return anchor < caret ? anchor : caret; }
  int SelEnd() const { return anchor < caret ? caret : anchor; }
};

// The text area inside the control (a margin of one pixel each side).
RECT EditTextArea(HWND hwnd);
// What is displayed: the text, or stars for ES_PASSWORD.
std::string EditShownText(HWND hwnd, const EditState& s);
// Pixel x (client coordinates) of character position pos, given the scroll.
int EditXOfPos(HWND hwnd, HDC dc, const EditState& s, int pos);
// The character position nearest to client x.
int EditPosOfX(HWND hwnd, HDC dc, const EditState& s, int x);
// Scrolls (ES_AUTOHSCROLL) so that the caret shows.
void EditScrollToCaret(HWND hwnd, EditState& s);
// Whether text fits the area without scrolling (for fields without ES_AUTOHSCROLL).
bool EditTextFits(HWND hwnd, const EditState& s, const std::string& text);
void EditPaint(HWND hwnd, EditState& s);

}  // namespace w16::controls
