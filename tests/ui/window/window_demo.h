// The window demonstration program: a main window with a class icon and a caption, a child
// window, text in two fonts and a grid. It records the messages its windows get, so that tests
// can check their order and contents.
#pragma once
#include <w16/w16.h>

#include <vector>

namespace demo {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

extern std::vector<Seen> seen;  // every message of both windows, in order
extern HWND mainWindow, childWindow;
extern int paintCount;
extern int sendDepth, deepestSend;  // of the re-entrant message below
extern const W16Program kProgram;

constexpr int kMinWidth = 300, kMinHeight = 200;
constexpr UINT kRecurse = WM_USER + 1;  // wParam n: sends itself n - 1, answers n + that
constexpr int kQuitCode = 3;
constexpr RECT kChildRect = {320, 8, 440, 58};
constexpr int kTitleX = 10, kTitleY = 6;
extern const char kTitleText[];

}  // namespace demo

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
