// The compaction of a setup description: whitespace outside quotes, comments, blank lines and line
// ends go; each line ends with a zero byte, each section with a second one. It runs as bytes
// arrive, so InfLoad can feed it the file a buffer at a time. A semicolon inside quotes is text:
// a caption or a file name may hold one, and cutting the line there lost the fields after it.
#include "install.h"

// Each input byte writes at most one byte, except that a line feed followed by "[" writes two zero
// bytes before the "[": at most three bytes for every two read, plus the end mark.
UINT InfCompactedSize(UINT inputLength) { return inputLength + inputLength / 2 + 3; }

void InfCompactBegin(InfCompactor* c, char* out) { *c = InfCompactor{out, 0, false, false, false}; }

static void Put(InfCompactor* c, char b) { c->out[c->length++] = b; }

static void CompactByte(InfCompactor* c, BYTE b) {
  if (c->inComment) {
    if (b != '\n' && b != '\r' && b != 0 && b != 0x1A) return;
    c->inComment = false;
  }
  if (c->afterLineFeed) {
    if (b == ' ' || b == '\t' || b == '\r' || b == '\n') return;
    // The line ends only where a line that is not a comment follows, so comment and blank lines
    // leave no trace; a header is always preceded by the double zero that ends a section.
    c->afterLineFeed = false;
    if (b != ';') Put(c, 0);
    if (b == '[') Put(c, 0);
    c->quoting = false;
  }
  switch (b) {
    case '\r':
      break;
    case ' ':
    case '\t':
      if (c->quoting) Put(c, char(b));
      break;
    case '"':
      c->quoting = !c->quoting;
      Put(c, '"');
      break;
    case ';':
      if (c->quoting)
        Put(c, ';');
      else
        c->inComment = true;
      break;
    case '\n':
      c->afterLineFeed = true;
      break;
    default:
      Put(c, char(b));
  }
}

void InfCompactFeed(InfCompactor* c, const BYTE* bytes, UINT count) {
  for (UINT i = 0; i < count; ++i) {
    BYTE b = bytes[i];
    // Most bytes stand inside a line and are written as they come.
    if (b > ' ' && b != '"' && b != ';' && !c->inComment && !c->afterLineFeed)
      Put(c, char(b));
    else
      CompactByte(c, b);
  }
}

UINT InfCompactEnd(InfCompactor* c) {
  Put(c, 0);
  Put(c, 0);
  Put(c, 0x1A);
  return c->length;
}
