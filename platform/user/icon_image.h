// Icons as USER holds them: 32 x 32 pixels with a mask, made from a template's pixel rows.
// Loaded icons are shared (LoadIcon of the same name returns the same handle), as in Windows.
#pragma once
#include <cstdint>

#include <w16/resources.h>
#include <w16/user.h>

namespace w16::user {

struct IconImage {
  COLORREF pixels[32 * 32];
  bool opaque[32 * 32];
};

const W16IconTemplate* StockIconTemplate(LPCSTR name);  // IDI_ values, or nullptr
const IconImage* IconImageOf(HICON icon);  // nullptr for a handle that is no icon

}  // namespace w16::user
