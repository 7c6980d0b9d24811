// Conversions between the host's UTF-8 and the layer's Windows-1252 (sdl_text.cpp); apart from
// SDL so that tests can reach them.
#pragma once
#include <string>

namespace w16::host::sdl {

// Windows-1252 bytes of UTF-8 text; characters the code page lacks, and each broken UTF-8
// sequence, become '?'.
std::string Utf8ToWindows1252(const char* utf8);
// UTF-8 of Windows-1252 text, for window titles; the code page's five unused bytes become U+FFFD.
std::string Windows1252ToUtf8(const char* text);

}  // namespace w16::host::sdl
