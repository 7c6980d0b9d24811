// The basic types, handles and macros of the Win16-style API, with Win64 widths where a pointer
// must travel in a message parameter. Atoms and global memory handles stay 16-bit, as DDE packs them.
// The public headers compile as C99 and as C++; the API has C linkage, so programs in either
// language link with the layer.
#pragma once
#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define W16_BEGIN_C_API extern "C" {
#define W16_END_C_API }
#else
#define W16_BEGIN_C_API
#define W16_END_C_API
#endif

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT
#define CONST const

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int BOOL;
typedef int16_t SHORT;
// LONG is as wide as a pointer: the programs of the period pass pointers in LONG parameters
// (lParam, SetWindowLong). Records on disk use the fixed-width types, never LONG.
typedef intptr_t LONG;
typedef LONG* LPLONG;
typedef DWORD* LPDWORD;
typedef unsigned int UINT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef int* LPINT;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif

// 16-bit handles: global memory and atoms.
typedef uint16_t HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef uint16_t ATOM;
typedef int HFILE;

#ifdef W16_LOOSE_HANDLES
// As programs of the period written without STRICT saw them (<windows.h> asks for it): every
// handle one integer type, as wide as a pointer, so that a handle goes where another is asked,
// into a WORD and back, and HANDLE values are taken as instances. Same width and passing as the
// opaque handles below, so both kinds of programs call the same layer.
typedef uintptr_t W16_LOOSE_HANDLE;
#define W16_DECLARE_HANDLE(name) typedef W16_LOOSE_HANDLE name
#else
// Opaque handles: distinct types so that a window is never passed where a font is expected.
#define W16_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  typedef struct name##__* name
#endif
W16_DECLARE_HANDLE(HWND);
W16_DECLARE_HANDLE(HINSTANCE);
W16_DECLARE_HANDLE(HDC);
W16_DECLARE_HANDLE(HMENU);
W16_DECLARE_HANDLE(HICON);
W16_DECLARE_HANDLE(HCURSOR);
W16_DECLARE_HANDLE(HFONT);
W16_DECLARE_HANDLE(HPEN);
W16_DECLARE_HANDLE(HBRUSH);
W16_DECLARE_HANDLE(HBITMAP);
W16_DECLARE_HANDLE(HRGN);
W16_DECLARE_HANDLE(HRSRC);
W16_DECLARE_HANDLE(HACCEL);
typedef HINSTANCE HMODULE;
#ifdef W16_LOOSE_HANDLES
typedef W16_LOOSE_HANDLE HGDIOBJ;
#else
typedef void* HGDIOBJ;
#endif

#ifdef __cplusplus
// Handle values travel through WPARAM/LPARAM and the session as integers.
template <class H> inline uintptr_t HandleValue(H h) { return reinterpret_cast<uintptr_t>(h); }
template <class H> inline H HandleFromValue(uintptr_t v) { return reinterpret_cast<H>(v); }

#ifdef W16_LOOSE_HANDLES
// Without STRICT a procedure declared with any parameters is taken where one is asked, as
// FARPROC took it then, and one kind of procedure goes where another is asked. One pointer,
// passed and returned as the plain pointer the layer takes.
template <class P> struct W16AnyProc {
  P proc;
  W16AnyProc() = default;
  // Through void (*)(), which compilers take as "any function" without a warning.
  template <class F> W16AnyProc(F* f) : proc(reinterpret_cast<P>(reinterpret_cast<void (*)()>(f))) {}
  template <class Q>
  W16AnyProc(const W16AnyProc<Q>& other) : proc(reinterpret_cast<P>(reinterpret_cast<void (*)()>(other.proc))) {}
  W16AnyProc(long value) : proc(reinterpret_cast<P>(value)) {}  // NULL, or a procedure kept in a LONG
  operator P() const { return proc; }
};
typedef W16AnyProc<void(CALLBACK*)()> FARPROC;
typedef W16AnyProc<LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM)> WNDPROC;
typedef W16AnyProc<BOOL(CALLBACK*)(HWND, UINT, WPARAM, LPARAM)> DLGPROC;
#else
// Returning nothing, as GCC takes void (*)() for "any function" and warns on other casts.
typedef void(CALLBACK* FARPROC)();
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
#endif
#else
// In C, procedures are kept without a prototype, as Windows 3.1 kept them: a window procedure
// declared with UINT or LONG parameters is taken as it is, and a procedure instance is one.
typedef int(CALLBACK* FARPROC)();
typedef LRESULT(CALLBACK* WNDPROC)();
typedef BOOL(CALLBACK* DLGPROC)();
#endif

typedef DWORD COLORREF;

typedef struct POINT POINT;
struct POINT {
  int x;
  int y;
};
typedef POINT* LPPOINT;
typedef struct RECT RECT;
struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

#define LOWORD(l) ((WORD)((DWORD)(uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | ((WORD)((BYTE)(hi))) << 8))
#ifdef __cplusplus
#define MAKEPOINT(l) (POINT{(int)(SHORT)LOWORD(l), (int)(SHORT)HIWORD(l)})
#else
#define MAKEPOINT(l) ((POINT){(int)(SHORT)LOWORD(l), (int)(SHORT)HIWORD(l)})
#endif

// Resources named by number travel as a pointer whose high bits are zero.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
