// What USER and the drivers need of GDI beyond the public API: pixel surfaces of top-level
// windows, device contexts on them, the drawing log and PNG output. No cairo type shows here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <w16/gdi.h>

namespace w16::gdi {

struct Surface;  // 32-bit 0x00RRGGBB pixels, owned by GDI; the top byte is not meaningful

Surface* CreateSurface(int width, int height);
void ResizeSurface(Surface* s, int width, int height);  // keeps what fits, top-left
void DestroySurface(Surface* s);
const uint32_t* SurfacePixels(const Surface* s, int* width, int* height, int* stride);  // bytes
// The boxes of the surface that drawing changed since the last call (a resize changes it
// whole); at most 16, more are merged into their bounds. The list starts empty again.
std::vector<RECT> TakeChangedRects(Surface* s);
void NoteChanged(Surface* s, const RECT& box);  // the caller changed this box (it lost the pixels)
bool WritePng(const Surface* s, const char* path);
bool WritePngPixels(const uint32_t* pixels, int width, int height, int stride, const char* path);  // stride in bytes
// With an alpha channel: 0xAARRGGBB pixels, premultiplied, width * 4 bytes a row.
bool WritePngAlphaPixels(const uint32_t* pixels, int width, int height, const char* path);

// A device context for drawing on a window's part of a surface: device (0, 0) is the surface
// point origin; drawing is clipped to clip (surface coordinates). hwnd and deviceName feed the
// drawing log.
HDC CreateSurfaceDC(Surface* s, POINT origin, RECT clip, HWND hwnd);
void SetSurfaceDCClip(HDC dc, RECT clip);
void ReleaseSurfaceDC(HDC dc);  // deletes the DC and restores nothing; objects stay the caller's

// The drawing log names a window's device by its top-level caption; USER tells GDI how.
void SetDeviceNamer(std::function<std::string(HWND)> namer);
// Turn the log on (W16_DRAWLOG sets a file; tests read it in memory).
void StartDrawLog(const char* path);  // nullptr: in memory only
const std::string& DrawLogText();  // JSON Lines written so far
void ClearDrawLog();

// The screen's properties for display DCs (set by USER from the host backend).
void SetScreenCaps(int width, int height, int dpi, bool monochrome);

// FillRect and FrameRect accept a system colour index + 1 as a brush; USER names the colours.
void SetSysColorSource(COLORREF (*source)(int index));

// Draws width x height pixels (0x00RRGGBB, rows of width) at device (x, y); where opaque is
// given, only its non-zero pixels. Logged as one "icon" call.
BOOL DrawImage(HDC dc, int x, int y, int width, int height, const uint32_t* pixels,
               const uint8_t* opaque);

// USER's GrayString where the screen has no solid grey: while on, text drawn on the DC is grayed
// as Windows grayed it through a checkerboard brush, so only the text's ink on every other pixel
// reaches the device, in ink, and no background is drawn. Logged with "gray":true.
void SetTextGraying(HDC dc, bool on, COLORREF ink);

// How many rows below the cell of the selected font the glyphs of a text reach (0 when none):
// a scalable face hinted at a small size may draw a descender under its rounded cell.
int InkBelowCell(HDC dc, LPCSTR text, int count);

// The system font of the VGA display, for frames, menus and dialogs without a font.
HFONT SystemFont();

}  // namespace w16::gdi
