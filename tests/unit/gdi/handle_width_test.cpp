// Handles of GDI objects and DCs fit 16 bits, as programs keep them in WORDs and give them back,
// and stay apart from the system colours that stand for brushes; deleted ones stay refused.
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"

namespace {

uintptr_t Value(const void* h) { return reinterpret_cast<uintptr_t>(h); }

TEST(GdiHandleWidth, HandlesFitAWordAndComeBackThroughOne) {
  Canvas c(8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  for (const void* h : {static_cast<const void*>(red), static_cast<const void*>(pen),
                        static_cast<const void*>(font), static_cast<const void*>(c.dc()),
                        static_cast<const void*>(GetStockObject(WHITE_BRUSH))}) {
    EXPECT_LE(Value(h), 0xFFFFu);
    EXPECT_GT(Value(h), 0x20u) << "a small value is a system colour + 1 where a brush is asked";
  }
  WORD kept = static_cast<WORD>(Value(red));
  RECT all = {0, 0, 8, 8};
  EXPECT_TRUE(FillRect(c.dc(), &all, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(kept))));
  EXPECT_EQ(c.At(3, 3), RGB(255, 0, 0));
  WORD dcWord = static_cast<WORD>(Value(c.dc()));
  EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(static_cast<uintptr_t>(dcWord)), RGB(1, 2, 3)), 0u);
  EXPECT_EQ(GetTextColor(c.dc()), RGB(1, 2, 3));
  DeleteObject(red);
  DeleteObject(pen);
  DeleteObject(font);
}

TEST(GdiHandleWidth, DeletedHandlesStayRefusedWhileNewObjectsTakeTheirSlots) {
  std::vector<HBRUSH> old;
  for (int i = 0; i < 20; ++i) old.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  for (HBRUSH b : old) ASSERT_TRUE(DeleteObject(b));
  // Seven rounds of new objects through the same free slots: none is handed an old handle.
  for (int round = 0; round < 7; ++round) {
    std::vector<HBRUSH> fresh;
    for (int i = 0; i < 20; ++i) fresh.push_back(CreateSolidBrush(RGB(0, i, 0)));
    for (HBRUSH b : old) EXPECT_FALSE(DeleteObject(b)) << "round " << round;
    for (HBRUSH b : fresh) ASSERT_TRUE(DeleteObject(b));
  }
  EXPECT_EQ(w16test::LiveGdiObjects(), 0);
}

}  // namespace
