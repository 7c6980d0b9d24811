// DDE messages between processes. Global atoms and global memory are per process in the layer,
// so the words of lParam that name them travel as what they name: an atom as its string, a
// GMEM_DDESHARE block as its bytes (a new block on the other side, remembered there with its
// origin), and such a copy, when it comes back to its origin (the acknowledgement of an
// execute), as the origin's own handle. Which word is what follows the message, as Windows
// 3.x defines it. A message that points into the sender goes to pointer_packing.cpp; other
// messages carry lParam as it is.
#include <algorithm>
#include <cstring>
#include <map>

#include <w16/dde.h>
#include <w16/kernel.h>

#include "session_internal.h"

namespace w16::session {
namespace {

enum class Word { Raw, Atom, Block };  // in order: each may carry what the one before may
enum class Part : uint8_t { Raw = 0, Atom = 1, Block = 2, Returned = 3 };

struct Copy {
  pid_t origin;
  HGLOBAL theirs;
};
// Blocks that came from other processes: our handle -> where it came from.
std::map<HGLOBAL, Copy>& Copies() {
  static auto* copies = new std::map<HGLOBAL, Copy>;
  return *copies;
}

bool IsDde(UINT msg) { return msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST; }

void Layout(UINT msg, bool ackOfInitiate, Word* lo, Word* hi) {
  *lo = *hi = Word::Raw;
  switch (msg) {
    case WM_DDE_INITIATE: *lo = *hi = Word::Atom; break;
    case WM_DDE_ACK:
      *lo = ackOfInitiate ? Word::Atom : Word::Raw;
      *hi = ackOfInitiate ? Word::Atom : Word::Block;  // an item atom unless it is a block of theirs
      break;
    case WM_DDE_ADVISE:
    case WM_DDE_DATA:
    case WM_DDE_POKE:
      *lo = Word::Block;
      *hi = Word::Atom;
      break;
    case WM_DDE_REQUEST:
    case WM_DDE_UNADVISE: *hi = Word::Atom; break;
    case WM_DDE_EXECUTE: *hi = Word::Block; break;
    default: break;
  }
}

bool PackAtom(WORD value, Writer& out, Packed* packed, bool moved) {
  if (value < 0xC000) return false;  // 0 or an integer atom: the number is the atom
  char name[256];
  if (GlobalGetAtomName(value, name, sizeof name) == 0) return false;
  out.U8(static_cast<uint8_t>(Part::Atom));
  out.Bytes(name);
  if (moved) packed->movedAtoms.push_back(value);
  return true;
}

bool PackBlock(WORD value, pid_t to, Writer& out, Packed* packed) {
  HGLOBAL h = value;
  auto it = Copies().find(h);
  if (it != Copies().end() && it->second.origin == to) {
    out.U8(static_cast<uint8_t>(Part::Returned));
    out.U16(it->second.theirs);
    packed->returnedBlocks.push_back(h);
    return true;
  }
  if (!(GlobalFlags(h) & GMEM_DDESHARE) && it == Copies().end()) return false;
  DWORD size = GlobalSize(h);
  const void* p = GlobalLock(h);  // an empty block too travels as its (no) bytes
  if (p == nullptr) return false;
  std::string bytes(static_cast<const char*>(p), size);
  GlobalUnlock(h);
  out.U8(static_cast<uint8_t>(Part::Block));
  out.U16(h);
  out.Bytes(bytes);
  return true;
}

void PackWord(Word kind, WORD value, pid_t to, bool moved, Writer& out, Packed* packed) {
  bool done = false;
  if (kind == Word::Atom) done = PackAtom(value, out, packed, moved);
  // A word that may be a block (the high word of an acknowledgement) is an atom when it is none.
  if (kind == Word::Block) done = PackBlock(value, to, out, packed) || PackAtom(value, out, packed, moved);
  if (done) return;
  out.U8(static_cast<uint8_t>(Part::Raw));
  out.U16(value);
}

// Whether a word of that kind may come as that part: a number anywhere, an atom where an atom
// or a block may stand, a block only where the message carries one.
bool Fits(Word kind, uint8_t part) {
  if (part == static_cast<uint8_t>(Part::Raw)) return true;
  if (part == static_cast<uint8_t>(Part::Atom)) return kind != Word::Raw;
  return kind == Word::Block;
}

bool UnpackWord(Word kind, pid_t from, bool borrowed, Reader& in, WORD* value, Unpacked* made) {
  uint8_t part;
  if (!in.U8(&part) || !Fits(kind, part)) return false;
  switch (static_cast<Part>(part)) {
    case Part::Raw: return in.U16(value);
    case Part::Returned:  // our own handle, back home: it must name a block we share
      return in.U16(value) && (GlobalFlags(*value) & GMEM_DDESHARE) != 0;
    case Part::Atom: {
      std::string name;
      if (!in.Bytes(&name) || name.empty() || name.size() > 255 || name.find('\0') != std::string::npos)
        return false;
      ATOM a = borrowed ? GlobalFindAtom(name.c_str()) : 0;
      if (a == 0) {
        a = GlobalAddAtom(name.c_str());
        if (a >= 0xC000) made->atoms.push_back(a);  // "#52" is the number, no atom of the table
      }
      *value = a;
      return true;
    }
    case Part::Block: {
      uint16_t theirs;
      std::string bytes;
      if (!in.U16(&theirs) || !in.Bytes(&bytes)) return false;
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
      void* p = h ? GlobalLock(h) : nullptr;
      if (p == nullptr) {
        if (h) GlobalFree(h);
        *value = 0;
        return true;
      }
      std::memcpy(p, bytes.data(), bytes.size());
      GlobalUnlock(h);
      Copies()[h] = Copy{from, theirs};
      made->blocks.push_back(h);
      *value = h;
      return true;
    }
  }
  return false;
}

}  // namespace

Packed PackLParam(UINT msg, WPARAM wParam, LPARAM lParam, pid_t to, bool ackOfInitiate) {
  Packed packed;
  Writer out;
  PointerShape shape = PointerShapeOf(msg);
  if (shape == PointerShape::Refused) {
    packed.refused = true;
  } else if (shape != PointerShape::None) {
    PackPointer(shape, wParam, lParam, out);
  } else if (!IsDde(msg)) {
    out.U8(static_cast<uint8_t>(Form::Plain));
    out.U64(static_cast<uint64_t>(lParam));
  } else {
    Word lo, hi;
    Layout(msg, ackOfInitiate, &lo, &hi);
    // The atoms of an initiate stay the sender's; in every other DDE message they pass to the
    // receiver, which deletes them.
    bool moved = msg != WM_DDE_INITIATE;
    out.U8(static_cast<uint8_t>(Form::Dde));
    PackWord(lo, LOWORD(lParam), to, moved, out, &packed);
    PackWord(hi, HIWORD(lParam), to, moved, out, &packed);
  }
  packed.bytes = out.Data();
  return packed;
}

void CommitPacked(const Packed& packed) {
  for (ATOM a : packed.movedAtoms) GlobalDeleteAtom(a);
  for (HGLOBAL h : packed.returnedBlocks) {
    Copies().erase(h);
    GlobalFree(h);
  }
}

bool UnpackLParam(UINT msg, pid_t from, Reader& in, Unpacked* out) {
  uint8_t form;
  if (!in.U8(&form)) return false;
  // A pointer message arrives as a text or a buffer, never as a number that the window would take
  // for a pointer; and no other message gets a pointer of ours it does not expect. DDE words
  // travel only as DDE words, as the sender packs them.
  PointerShape shape = PointerShapeOf(msg);
  if (static_cast<Form>(form) == Form::Plain) {
    uint64_t v;
    if (IsDde(msg) || shape != PointerShape::None || !in.U64(&v)) return false;
    out->lParam = static_cast<LPARAM>(v);
    return true;
  }
  if (static_cast<Form>(form) == Form::Text || static_cast<Form>(form) == Form::Buffer) {
    Form expected = shape == PointerShape::TextIn ? Form::Text : Form::Buffer;
    if (shape == PointerShape::None || shape == PointerShape::Refused || static_cast<Form>(form) != expected)
      return false;
    return UnpackPointer(static_cast<Form>(form), in, out);
  }
  if (static_cast<Form>(form) != Form::Dde || !IsDde(msg)) return false;
  // The receiver cannot tell an acknowledgement of an initiate from another: either layout goes.
  Word lo1, hi1, lo2, hi2;
  Layout(msg, false, &lo1, &hi1);
  Layout(msg, true, &lo2, &hi2);
  Word loKind = std::max(lo1, lo2), hiKind = std::max(hi1, hi2);
  WORD lo = 0, hi = 0;
  bool borrowed = msg == WM_DDE_INITIATE;
  if (!UnpackWord(loKind, from, borrowed, in, &lo, out) || !UnpackWord(hiKind, from, borrowed, in, &hi, out)) {
    DiscardUnpacked(*out);  // a message cut short leaves nothing behind
    out->atoms.clear();
    out->blocks.clear();
    return false;
  }
  out->lParam = MAKELONG(lo, hi);
  return true;
}

void DiscardUnpacked(const Unpacked& made) {
  for (ATOM a : made.atoms) GlobalDeleteAtom(a);
  for (HGLOBAL h : made.blocks) {
    Copies().erase(h);
    GlobalFree(h);
  }
}

}  // namespace w16::session
