/* The header a Windows 3.1 program of the period includes: the layer's API (<w16/...>) with the
   spellings those programs use, so that one builds unchanged as C (cc) or as C++. Written for
   this layer from what such programs use; C++-only parts of the layer stay in <w16/w16.h>. */
#ifndef W16_WINDOWS_H
#define W16_WINDOWS_H

/* Without STRICT, as the programs of the time were mostly written, every handle is one integer
   type; with STRICT each kind is its own, as in the layer's own code. */
#if !defined(STRICT) && !defined(W16_LOOSE_HANDLES)
#define W16_LOOSE_HANDLES
#endif

#if defined(__cplusplus) && defined(__clang__)
/* Functions of C linkage return procedures as the one-pointer class of <w16/types.h>. */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
#include <w16/types.h>
#include <w16/kernel.h>
#include <w16/gdi.h>
#include <w16/user.h>
#include <w16/dde.h>
#include <w16/print.h>
#if defined(__cplusplus) && defined(__clang__)
#pragma clang diagnostic pop
#endif

/* NULL as Windows' headers had it, a zero as wide as a pointer: it goes for a handle too, and
   stays whole through a variable argument list. */
#ifdef W16_LOOSE_HANDLES
#undef NULL
#define NULL 0L
#endif

/* The segmented memory model's keywords and the calling conventions mean nothing here. */
#define _export
#define __export
#define _loadds
#define __loadds
#define _far
#define __far
#define far
#define _near
#define __near
#define near
#define huge
#define _huge
#define __huge
#define _pascal
#define __pascal
#define pascal
#define _cdecl
#define __cdecl
#define cdecl
#define _based(segment)
#define VOID void

/* The pointer spellings of the small and large models are all one pointer. */
typedef char* PSTR;
typedef char* NPSTR;
typedef BYTE* PBYTE;
typedef int* PINT;
typedef WORD* PWORD;
typedef DWORD* PDWORD;
typedef LONG* PLONG;
typedef BOOL* PBOOL;
typedef BOOL* LPBOOL;
typedef void* PVOID;
typedef POINT* PPOINT;
typedef POINT* NPPOINT;
typedef RECT* PRECT;
typedef RECT* NPRECT;
typedef MSG* PMSG;
typedef MSG* NPMSG;
typedef PAINTSTRUCT* PPAINTSTRUCT;
typedef PAINTSTRUCT* NPPAINTSTRUCT;
typedef WNDCLASS* PWNDCLASS;
typedef WNDCLASS* NPWNDCLASS;
typedef TEXTMETRIC* PTEXTMETRIC;
typedef TEXTMETRIC* NPTEXTMETRIC;
typedef LOGFONT* PLOGFONT;
typedef LOGFONT* NPLOGFONT;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE HTASK;

/* The far versions of the C library's string and memory functions, which the large model's
   programs call: one pointer size here, so they are the plain ones. */
#include <string.h>
#define _fmemcpy memcpy
#define _fmemmove memmove
#define _fmemset memset
#define _fmemcmp memcmp
#define _fmemchr memchr
#define _fstrcpy strcpy
#define _fstrncpy strncpy
#define _fstrcat strcat
#define _fstrncat strncat
#define _fstrlen strlen
#define _fstrcmp strcmp
#define _fstrncmp strncmp
#define _fstrchr strchr
#define _fstrrchr strrchr
#define _fstrstr strstr

#ifndef NOMINMAX
#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif
#endif

#ifndef __cplusplus
/* A procedure instance is its procedure, whatever parameters the program declared it with. */
#define MakeProcInstance(proc, instance) (MakeProcInstance)((FARPROC)(proc), (instance))
#endif

#endif
