// Whether the host has a face for the system font, asked once at a program's start.
#pragma once
#include <string>

namespace w16::gdi {

// False when fontconfig gives no face for the system font; family is the host family it maps to.
bool SystemFontFound(std::string* family);

}  // namespace w16::gdi
