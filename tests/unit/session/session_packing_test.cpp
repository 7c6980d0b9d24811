// The session's packing of messages and its window records, within one process: what one side
// packs, the other unpacks into atoms, blocks and texts of its own; a copy goes back to its
// origin as the origin's handle; a pointer never crosses as a number; records keep any text.
#include <gtest/gtest.h>

#include <cstring>

#include <w16/w16.h>

#include "session/session_internal.h"

namespace {

using namespace w16::session;

constexpr pid_t kPeer = 4242;

LPARAM Across(UINT msg, LPARAM lParam, pid_t to, pid_t from, bool ackOfInitiate = false) {
  Packed packed = PackLParam(msg, 0, lParam, to, ackOfInitiate);
  CommitPacked(packed);
  Reader in(packed.bytes);
  Unpacked out;
  EXPECT_TRUE(UnpackLParam(msg, from, in, &out));
  EXPECT_TRUE(in.AtEnd());
  return out.lParam;
}

std::string AtomName(WORD atom) {
  char text[256] = "";
  GlobalGetAtomName(atom, text, sizeof text);
  return text;
}

HGLOBAL Block(const char* text, UINT flags = GMEM_MOVEABLE | GMEM_DDESHARE) {
  HGLOBAL h = GlobalAlloc(flags, static_cast<DWORD>(std::strlen(text) + 1));
  std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
  GlobalUnlock(h);
  return h;
}

TEST(DdePacking, ABlockTravelsAsBytesAndComesBackAsTheOriginalHandle) {
  HGLOBAL original = Block("[creategroup(x)]");
  LPARAM there = Across(WM_DDE_EXECUTE, MAKELONG(0, original), kPeer, kPeer);
  HGLOBAL copy = HIWORD(there);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, original);
  EXPECT_TRUE(GlobalFlags(copy) & GMEM_DDESHARE);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "[creategroup(x)]");
  GlobalUnlock(copy);

  // The acknowledgement names the copy; to its origin it is the original, and the copy is freed.
  LPARAM back = Across(WM_DDE_ACK, MAKELONG(DDE_FACK, copy), kPeer, kPeer);
  EXPECT_EQ(LOWORD(back), DDE_FACK);
  EXPECT_EQ(HIWORD(back), original);
  EXPECT_EQ(GlobalSize(copy), 0u);
  EXPECT_EQ(GlobalFree(original), 0);

  // An empty block is a block there too, never a number of this process.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 0);
  HGLOBAL emptyThere = HIWORD(Across(WM_DDE_EXECUTE, MAKELONG(0, empty), kPeer + 1, kPeer + 1));
  EXPECT_NE(emptyThere, empty);
  EXPECT_TRUE(GlobalFlags(emptyThere) & GMEM_DDESHARE);
  GlobalFree(emptyThere);
  GlobalFree(empty);
}

TEST(DdePacking, AtomsTravelAsTheirNames) {
  ATOM app = GlobalAddAtom("PROGMAN"), topic = GlobalAddAtom("Topic Two");
  LPARAM initiate = Across(WM_DDE_INITIATE, MAKELONG(app, topic), kPeer, kPeer);
  EXPECT_EQ(AtomName(LOWORD(initiate)), "PROGMAN");
  EXPECT_EQ(AtomName(HIWORD(initiate)), "Topic Two");
  // An acknowledgement of an initiate carries atoms in both words.
  ATOM answer = GlobalAddAtom("ANSWER");
  LPARAM ack = Across(WM_DDE_ACK, MAKELONG(answer, 0), kPeer, kPeer, true);
  EXPECT_EQ(AtomName(LOWORD(ack)), "ANSWER");
  EXPECT_EQ(HIWORD(ack), 0);  // no atom stays none
  // Integer atoms are their number, also when they come by name ("#52"): none is made for them.
  EXPECT_EQ(Across(WM_DDE_REQUEST, MAKELONG(1, 0x0123), kPeer, kPeer), MAKELONG(1, 0x0123));
  Writer byName;
  byName.U8(1);
  byName.U8(0), byName.U16(CF_TEXT);
  byName.U8(1), byName.Bytes("#52");
  Reader in(byName.Data());
  Unpacked made;
  ASSERT_TRUE(UnpackLParam(WM_DDE_REQUEST, kPeer, in, &made));
  EXPECT_EQ(HIWORD(made.lParam), 52);
  EXPECT_TRUE(made.atoms.empty());
}

TEST(DdePacking, OtherWordsAndMessagesPassAsTheyAre) {
  HGLOBAL plain = Block("not shared", GMEM_MOVEABLE);
  EXPECT_EQ(Across(WM_DDE_EXECUTE, MAKELONG(0, plain), kPeer, kPeer), MAKELONG(0, plain));
  LPARAM wide = static_cast<LPARAM>(0x123456789ABCLL);
  EXPECT_EQ(Across(WM_USER, wide, kPeer, kPeer), wide);
  EXPECT_EQ(Across(WM_DDE_TERMINATE, 0, kPeer, kPeer), 0);
  GlobalFree(plain);
}

TEST(DdePacking, WhatNoSenderPacksIsRefused) {
  HGLOBAL shared = Block("ours");
  auto refused = [](UINT msg, const Writer& w) {
    Reader in(w.Data());
    Unpacked out;
    return !UnpackLParam(msg, kPeer, in, &out);
  };
  Writer plainDde, ddeOther, returnedStranger, returnedOurs;
  plainDde.U8(0);  // a DDE message with its words as a plain number
  plainDde.U64(MAKELONG(0, shared));
  ddeOther.U8(1);  // another message packed as DDE words
  for (int i = 0; i < 2; ++i) ddeOther.U8(0), ddeOther.U16(1);
  returnedStranger.U8(1);  // "your own block" naming none of ours
  returnedStranger.U8(0), returnedStranger.U16(0);
  returnedStranger.U8(3), returnedStranger.U16(0x7FF0);
  returnedOurs.U8(1);
  returnedOurs.U8(0), returnedOurs.U16(0);
  returnedOurs.U8(3), returnedOurs.U16(shared);
  Writer blockForNumber;  // a request's low word is a number, never a block
  blockForNumber.U8(1);
  blockForNumber.U8(2), blockForNumber.U16(7), blockForNumber.U32(1), blockForNumber.U8('x');
  blockForNumber.U8(0), blockForNumber.U16(0);
  const int blocks = w16test::LiveGlobalBlocks();
  EXPECT_TRUE(refused(WM_DDE_REQUEST, blockForNumber));
  EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks);
  EXPECT_TRUE(refused(WM_DDE_ACK, plainDde));
  EXPECT_TRUE(refused(WM_USER, ddeOther));
  EXPECT_TRUE(refused(WM_DDE_ACK, returnedStranger));
  EXPECT_FALSE(refused(WM_DDE_ACK, returnedOurs));
  GlobalFree(shared);
}

TEST(DdePacking, AMessageCutShortOrTooLongIsRefusedAndKeepsNothing) {
  HGLOBAL h = Block("abc");
  ATOM item = GlobalAddAtom("Item");
  // A data message: a block, then an atom; the receiver makes both before it sees the end.
  Packed packed = PackLParam(WM_DDE_DATA, 0, MAKELONG(h, item), kPeer, false);
  GlobalDeleteAtom(item);
  const int blocks = w16test::LiveGlobalBlocks();
  for (size_t n = 0; n < packed.bytes.size(); ++n) {
    std::string cut = packed.bytes.substr(0, n);
    Reader in(cut);
    Unpacked out;
    EXPECT_FALSE(UnpackLParam(WM_DDE_DATA, kPeer, in, &out)) << n;
    EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks) << n;
    EXPECT_EQ(GlobalFindAtom("Item"), 0) << n;
  }
  // A whole message with more after it, as another program's frame.
  Writer frame;
  frame.U8(static_cast<uint8_t>(RequestKind::Post));
  frame.U64(0x0C02);
  frame.U32(WM_DDE_DATA);
  frame.U64(0);
  Request request;
  EXPECT_TRUE(DecodeRequest(frame.Data() + packed.bytes, kPeer, &request));
  DiscardUnpacked(request.unpacked);
  EXPECT_FALSE(DecodeRequest(frame.Data() + packed.bytes + "x", kPeer, &request));
  EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks);
  EXPECT_EQ(GlobalFindAtom("Item"), 0);
  GlobalFree(h);
}

// A text travels as its bytes and arrives as a text of the receiver's; a buffer to fill as its
// size; what the receiver would write into or read from the sender's memory does not travel.
TEST(PointerPacking, TextsAndBuffersTravelAsDataAndStructuresNotAtAll) {
  const char* title = "New \xE9 title";
  Packed text = PackLParam(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title), kPeer, false);
  ASSERT_FALSE(text.refused);
  EXPECT_EQ(text.bytes.find(reinterpret_cast<const char*>(&title), 0, sizeof title), std::string::npos)
      << "the pointer itself is not in the message";
  Reader in(text.bytes);
  Unpacked there;
  ASSERT_TRUE(UnpackLParam(WM_SETTEXT, kPeer, in, &there));
  EXPECT_NE(there.lParam, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(reinterpret_cast<const char*>(there.lParam), title);
  EXPECT_TRUE(there.pointsIntoText);

  Packed none = PackLParam(WM_SETTEXT, 0, 0, kPeer, false);
  Reader noneIn(none.bytes);
  Unpacked noneThere;
  ASSERT_TRUE(UnpackLParam(WM_SETTEXT, kPeer, noneIn, &noneThere));
  EXPECT_EQ(noneThere.lParam, 0) << "no text stays none";

  char buffer[40];
  Packed ask = PackLParam(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), kPeer, false);
  Reader askIn(ask.bytes);
  Unpacked toFill;
  ASSERT_TRUE(UnpackLParam(WM_GETTEXT, kPeer, askIn, &toFill));
  EXPECT_TRUE(toFill.answerWithBuffer);
  EXPECT_EQ(toFill.text.size(), sizeof buffer);
  EXPECT_EQ(toFill.lParam, reinterpret_cast<LPARAM>(toFill.text.data()));

  MINMAXINFO info{};
  for (UINT msg : {WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_CREATE, WM_WINDOWPOSCHANGING})
    EXPECT_TRUE(PackLParam(msg, 0, reinterpret_cast<LPARAM>(&info), kPeer, false).refused) << msg;
  EXPECT_FALSE(PackLParam(WM_USER + 7, 0, 12345, kPeer, false).refused) << "a program's own message";
}

// The receiver takes a pointer message only in the form that carries its data: one that comes
// as a plain number, or in another message's form, is refused, and so is a cut one.
TEST(PointerPacking, APointerThatArrivesAsANumberIsRefused) {
  Packed plain = PackLParam(WM_USER, 0, 0x7FFF1234, kPeer, false);
  for (UINT msg : {WM_SETTEXT, WM_GETTEXT, WM_GETMINMAXINFO}) {
    Reader in(plain.bytes);
    Unpacked out;
    EXPECT_FALSE(UnpackLParam(msg, kPeer, in, &out)) << msg;
  }
  Packed text = PackLParam(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"), kPeer, false);
  for (UINT msg : {WM_GETTEXT, WM_USER + 1}) {
    Reader in(text.bytes);
    Unpacked out;
    EXPECT_FALSE(UnpackLParam(msg, kPeer, in, &out)) << msg;
  }
  for (size_t n = 0; n < text.bytes.size(); ++n) {
    std::string cut = text.bytes.substr(0, n);
    Reader in(cut);
    Unpacked out;
    EXPECT_FALSE(UnpackLParam(WM_SETTEXT, kPeer, in, &out)) << n;
  }
}

TEST(SessionRecords, KeepAnyTextAndRefuseWhatIsNotARecord) {
  Record r;
  r.module = "VELTAMO";
  r.range = 3;
  r.stamp = 123456789;
  r.windows.push_back({HandleFromValue<HWND>(0x0C02), "veltamoWClass", "Veltamo", true, true, false});
  r.windows.push_back({HandleFromValue<HWND>(0x0C04), "", "50% off\tnow\n\xE9 ", false, false, true});
  Record back;
  ASSERT_TRUE(ParseRecord(FormatRecord(r), &back));
  EXPECT_EQ(back.module, "VELTAMO");
  EXPECT_EQ(back.range, 3);
  EXPECT_EQ(back.stamp, 123456789u);
  ASSERT_EQ(back.windows.size(), 2u);
  EXPECT_EQ(back.windows[0].hwnd, r.windows[0].hwnd);
  EXPECT_EQ(back.windows[0].className, "veltamoWClass");
  EXPECT_TRUE(back.windows[0].iconic);
  EXPECT_FALSE(back.windows[0].enabled);
  EXPECT_EQ(back.windows[1].className, "");
  EXPECT_EQ(back.windows[1].title, "50% off\tnow\n\xE9 ");
  EXPECT_FALSE(back.windows[1].visible);

  for (const char* bad : {"", "w16-session 2\n", "w16-session 1\nwindow 0000 --- a b\n",
                          "w16-session 1\nwindow 0C02 -- a b\n", "w16-session 1\nwindow 0C02 --- a%4 b\n",
                          "w16-session 1\nsurprise 1\n"})
    EXPECT_FALSE(ParseRecord(bad, &back)) << bad;
}

}  // namespace
