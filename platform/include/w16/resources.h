// A program's resources as C++ data in the shape of a resource script: menu templates, dialog
// templates in dialog units with their controls, icons as pixel rows. String tables are the
// W16StringEntry arrays of W16Program (kernel.h). A program links one W16ResourceTable;
// w16rc (tools/w16rc) writes one, with accelerator tables, from a period program's script.
#pragma once
#include <cstddef>
#include <initializer_list>

#include "types.h"
#include "user.h"

// A resource is named by a string ("AboutBox") or by a number (11), as MAKEINTRESOURCE passes it.
struct W16ResId {
  const char* name = nullptr;
  UINT number = 0;
  constexpr W16ResId(const char* n) : name(n) {}
  constexpr W16ResId(int n) : number(static_cast<UINT>(n)) {}
  // Whether a name as the API receives it (a string or MAKEINTRESOURCE) means this resource;
  // names compare without case, and "#11" means the number 11, as in Windows.
  bool Matches(LPCSTR requested) const;
};

// ---- Menus -------------------------------------------------------------------------------
// Written as aggregates, so that nested lists live as long as the table:
//   {"&Exit", 13}                                  MENUITEM "&Exit", 13
//   {"&Print", 0, MF_POPUP, {{"&Month", 15}, ...}}  POPUP "&Print" { ... }
//   {nullptr, 0, MF_SEPARATOR}                     MENUITEM SEPARATOR
struct W16MenuItem {
  const char* text;
  UINT id;
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_HELP, MF_MENUBARBREAK
  std::initializer_list<W16MenuItem> items = {};  // a pop-up's entries
};
struct W16MenuTemplate {
  W16ResId id;
  std::initializer_list<W16MenuItem> items;
};


// ---- Dialogs -----------------------------------------------------------------------------
// One control of a dialog template: CONTROL "text", id, "class", style, x, y, cx, cy.
// Positions and sizes are dialog units. The style holds the window styles (WS_TABSTOP,
// WS_GROUP, WS_BORDER, ...) and the class's own; WS_CHILD is always added.
struct W16DialogControl {
  const char* className;  // "Button", "Static", "Edit", "ListBox", "ScrollBar" or a program's
  const char* text;  // for SS_ICON statics: the icon's name ("#1000" for a number)
  int id;
  DWORD style;
  int x, y, cx, cy;
};

struct W16DialogTemplate {
  W16ResId id;
  DWORD style;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE ...
  int x, y, cx, cy;
  const char* caption;
  const char* fontName;  // nullptr: the system font
  int pointSize;
  std::initializer_list<W16DialogControl> controls;
  const char* menu = nullptr;
  const char* className = nullptr;  // nullptr: the dialog class
};

// The statements of a resource script, each making one control with its default styles.
namespace w16rc {
constexpr DWORD kVisibleChild = 0x50000000L;  // WS_CHILD | WS_VISIBLE
constexpr DWORD kTabStop = 0x00010000L;
constexpr DWORD kGroup = 0x00020000L;
constexpr DWORD kBorder = 0x00800000L;
constexpr W16DialogControl Control(const char* text, int id, const char* cls, DWORD style, int x,
                                   int y, int cx, int cy) {
  return W16DialogControl{cls, text, id, style, x, y, cx, cy};
}
constexpr W16DialogControl LText(const char* text, int id, int x, int y, int cx, int cy,
                                 DWORD style = 0) {
  return Control(text, id, "Static", kVisibleChild | kGroup | 0x00 | style, x, y, cx, cy);
}
constexpr W16DialogControl CText(const char* text, int id, int x, int y, int cx, int cy,
                                 DWORD style = 0) {
  return Control(text, id, "Static", kVisibleChild | kGroup | 0x01 | style, x, y, cx, cy);
}
constexpr W16DialogControl RText(const char* text, int id, int x, int y, int cx, int cy,
                                 DWORD style = 0) {
  return Control(text, id, "Static", kVisibleChild | kGroup | 0x02 | style, x, y, cx, cy);
}
constexpr W16DialogControl Icon(const char* icon, int id, int x, int y, int cx = 0, int cy = 0,
                                DWORD style = 0) {
  return Control(icon, id, "Static", kVisibleChild | 0x03 | style, x, y, cx, cy);
}
constexpr W16DialogControl EditText(int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return Control("", id, "Edit", kVisibleChild | kTabStop | kBorder | style, x, y, cx, cy);
}
constexpr W16DialogControl PushButton(const char* text, int id, int x, int y, int cx, int cy,
                                      DWORD style = 0) {
  return Control(text, id, "Button", kVisibleChild | kTabStop | 0x00 | style, x, y, cx, cy);
}
constexpr W16DialogControl DefPushButton(const char* text, int id, int x, int y, int cx, int cy,
                                         DWORD style = 0) {
  return Control(text, id, "Button", kVisibleChild | kTabStop | 0x01 | style, x, y, cx, cy);
}
constexpr W16DialogControl CheckBox(const char* text, int id, int x, int y, int cx, int cy,
                                    DWORD style = 0) {
  return Control(text, id, "Button", kVisibleChild | kTabStop | 0x02 | style, x, y, cx, cy);
}
constexpr W16DialogControl AutoCheckBox(const char* text, int id, int x, int y, int cx, int cy,
                                        DWORD style = 0) {
  return Control(text, id, "Button", kVisibleChild | kTabStop | 0x03 | style, x, y, cx, cy);
}
constexpr W16DialogControl GroupBox(const char* text, int id, int x, int y, int cx, int cy,
                                    DWORD style = 0) {
  return Control(text, id, "Button", kVisibleChild | 0x07 | style, x, y, cx, cy);
}
constexpr W16DialogControl ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return Control("", id, "ListBox", kVisibleChild | kTabStop | kBorder | style, x, y, cx, cy);
}
}  // namespace w16rc

// ---- Icons -------------------------------------------------------------------------------
// One image: 32 rows of 32 characters. '0'-'9' and 'A'-'F' are the 16 colours of the VGA
// palette (0 black, 1 dark red, 2 dark green, 3 olive, 4 dark blue, 5 purple, 6 teal, 7 light
// grey, 8 dark grey, 9 red, A green, B yellow, C blue, D magenta, E cyan, F white); '.' is
// transparent (the mask shows the screen). A two-colour image uses '0', 'F' and '.' only.
struct W16IconImage {
  int colours;  // 16 or 2
  const char* rows[32];
};
struct W16IconTemplate {
  W16ResId id;
  std::initializer_list<W16IconImage> images;  // LoadIcon takes the one fitting the screen
};
// One image as W16WriteIconPng (user.h) writes an icon: for the pictures a build makes of a
// program's own icon.
bool W16WriteIconImagePng(const W16IconImage& image, const char* hostPath, int scale, int size);
// The same image smaller than it is (size 1 to 31, as menus and panels ask for 16 and 24): each
// pixel the area-weighted mean (a box filter) of the 32-pixel picture under it, colours weighted
// by their opacity, so that an edge becomes partly transparent rather than darker.
bool W16WriteReducedIconImagePng(const W16IconImage& image, const char* hostPath, int size);

// ---- Icons in the program file -----------------------------------------------------------
// Other programs (Program Manager) take a program's icons from its file, without running it,
// as a shell reads a program's resources. W16_FILE_ICON(kIcon) puts a copy of a constexpr
// template into the section "w16icons" of the executable, one record per icon in the order of
// the script: the magic, the icon's name (a string id, or "#" and its number) in 32 bytes
// with a zero after it, the number of images, then per image its colour count and 32 rows of
// 32 pixel characters ('.' where a row was short). ExtractIcon reads them back.
namespace w16rc {
constexpr char kIconRecordMagic[8] = {'W', '1', '6', 'I', 'C', 'O', 'N', '1'};
constexpr size_t kIconRecordNameSize = 32;
constexpr size_t kIconRecordHeader = sizeof kIconRecordMagic + kIconRecordNameSize + 1;
constexpr size_t kIconRecordImage = 1 + 32 * 32;
constexpr size_t IconRecordSize(const W16IconTemplate& t) {
  return kIconRecordHeader + t.images.size() * kIconRecordImage;
}
template <size_t N>
struct IconRecord {
  char bytes[N];
};
template <size_t N>
constexpr IconRecord<N> MakeIconRecord(const W16IconTemplate& t) {
  IconRecord<N> r{};
  size_t i = 0;
  for (char c : kIconRecordMagic) r.bytes[i++] = c;
  char name[kIconRecordNameSize] = {};
  size_t n = 0;
  if (t.id.name) {
    for (const char* p = t.id.name; *p && n + 1 < kIconRecordNameSize; ++p) name[n++] = *p;
  } else {
    char digits[12] = {};
    size_t d = 0;
    for (UINT v = t.id.number; d == 0 || v; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    name[n++] = '#';
    while (d) name[n++] = digits[--d];
  }
  for (char c : name) r.bytes[i++] = c;
  r.bytes[i++] = static_cast<char>(t.images.size());
  for (const W16IconImage& image : t.images) {
    r.bytes[i++] = static_cast<char>(image.colours);
    for (const char* row : image.rows) {
      bool ended = row == nullptr;
      for (int x = 0; x < 32; ++x) {
        ended = ended || row[x] == 0;
        r.bytes[i++] = ended ? '.' : row[x];
      }
    }
  }
  return r;
}
}  // namespace w16rc
#define W16_FILE_ICON(icon)                                                        \
  [[gnu::used, gnu::retain, gnu::section("w16icons")]] constexpr auto icon##InFile = \
      w16rc::MakeIconRecord<w16rc::IconRecordSize(icon)>(icon)

// ---- Accelerators ------------------------------------------------------------------------
//   {FVIRTKEY | FCONTROL, 'N', 101}   "N", 101, VIRTKEY, CONTROL
//   {0, 3, 102}                       "^C", 102
struct W16AcceleratorTemplate {
  W16ResId id;
  std::initializer_list<ACCEL> entries;
};

// ---- The table -------------------------------------------------------------------------
struct W16ResourceTable {
  std::initializer_list<const W16MenuTemplate*> menus;
  std::initializer_list<const W16DialogTemplate*> dialogs;
  std::initializer_list<const W16IconTemplate*> icons;
  std::initializer_list<const W16AcceleratorTemplate*> accelerators = {};
};
