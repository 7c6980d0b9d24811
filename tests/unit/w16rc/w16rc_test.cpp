// The resource compiler: what it reads from scripts, headers and icon files, and where it stops
// with an error. The files are given from memory.
#include <gtest/gtest.h>

#include <map>
#include <windows.h>

#include "compile.h"
#include "ico_builder.h"

namespace {

using Files = std::map<std::string, std::string>;

// The script goes in as app.rc, which is why the expected messages below begin with that name.
// Only the parsed script comes back; the list of files read is dropped.
rc::Script Compile(const std::string& script, Files files = {}) {
  files["app.rc"] = script;
  rc::FileReader reader = [&files](const std::string& path, std::string& out) {
    auto it = files.find(path);
    // A path missing from the map counts as a file that cannot be opened, so a test gets that
    // error by leaving the file out.
    if (it == files.end()) return false;
    out = it->second;
    return true;
  };
  return rc::Compile("app.rc", {}, reader).script;
}

TEST(W16rcMenu, ItemsPopupsOptionsAndTexts) {
  // In the raw string \t and \a are a backslash and a letter, which the compiler has to decode;
  // the expected texts below hold the real tab character.
  rc::Script s = Compile(R"(
Main MENU DISCARDABLE
BEGIN
  POPUP "&File"
  {
    MENUITEM "&Open...\tCtrl+O", 10
    MENUITEM "&Print", 11, GRAYED CHECKED
    MENUITEM "&Find\aF3", 14
    MENUITEM SEPARATOR
    POPUP "&More", INACTIVE
    BEGIN
      MENUITEM "A", 12, MENUBREAK
      MENUITEM "B", 13, MENUBARBREAK
    END
  }
  MENUITEM "&Help", 20, HELP
  MENUITEM "\a&About", 21
END
)");
  // The size checks are ASSERTs because the lines after them index the vectors; a failed EXPECT
  // would go on and read past the end.
  ASSERT_EQ(s.menus.size(), 1u);
  const rc::MenuResource& m = s.menus[0];
  EXPECT_EQ(m.name.name, "Main");
  ASSERT_EQ(m.items.size(), 3u);
  const rc::MenuEntry& file = m.items[0];
  EXPECT_EQ(file.text, "&File");
  EXPECT_EQ(file.flags, static_cast<uint32_t>(MF_POPUP));
  // Five entries, since the separator and the nested pop-up each count as one.
  ASSERT_EQ(file.items.size(), 5u);
  EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
  EXPECT_EQ(file.items[0].id, 10u);
  // GRAYED and CHECKED stand in the script with no comma between them, and both must be taken.
  EXPECT_EQ(file.items[1].flags, static_cast<uint32_t>(MF_GRAYED | MF_CHECKED));
  EXPECT_EQ(file.items[2].text, "&Find\tF3") << "\\a in a pop-up starts the accelerator";
  EXPECT_TRUE(file.items[3].separator);
  // INACTIVE turns into MF_DISABLED and is added to the MF_POPUP that a pop-up has anyway.
  EXPECT_EQ(file.items[4].flags, static_cast<uint32_t>(MF_POPUP | MF_DISABLED));
  EXPECT_EQ(file.items[4].items[0].flags, static_cast<uint32_t>(MF_MENUBREAK));
  EXPECT_EQ(file.items[4].items[1].flags, static_cast<uint32_t>(MF_MENUBARBREAK));
  EXPECT_EQ(m.items[1].flags, static_cast<uint32_t>(MF_HELP));
  EXPECT_EQ(m.items[1].id, 20u);
  EXPECT_EQ(m.items[2].text, "&About") << "\\a on the bar: to the right end";
  // The \a leaves the text and becomes the same flag that the HELP option gives the item before
  // it.
  EXPECT_EQ(m.items[2].flags, static_cast<uint32_t>(MF_HELP));
}

TEST(W16rcDialog, HeaderStatementsAndTheirStyles) {
  rc::Script s = Compile(R"(
1 DIALOG 10, 20, 100, 50
BEGIN
END
Named DIALOG LOADONCALL MOVEABLE 32768, 0, 80, 40
STYLE WS_POPUP | DS_MODALFRAME
CAPTION "Find"
FONT 8, "Helv"
CLASS "MyDlgClass"
MENU Main
BEGIN
END
)");
  ASSERT_EQ(s.dialogs.size(), 2u);
  EXPECT_EQ(s.dialogs[0].name.number, 1u);
  // With no STYLE statement the dialog gets these three default styles.
  EXPECT_EQ(s.dialogs[0].style, static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU));
  EXPECT_EQ(s.dialogs[0].x, 10);
  EXPECT_EQ(s.dialogs[0].cy, 50);
  const rc::DialogResource& d = s.dialogs[1];
  // The value must come through as it is written; held in a signed 16-bit field it would turn into
  // -32768.
  EXPECT_EQ(d.x, 32768) << "the default position stays for the layer to place";
  // STYLE replaces the defaults, so WS_SYSMENU is gone, while CAPTION and FONT each add the bit
  // that goes with them: WS_CAPTION and DS_SETFONT.
  EXPECT_EQ(d.style, static_cast<uint32_t>(WS_POPUP | DS_MODALFRAME | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(d.caption, "Find");
  EXPECT_EQ(d.fontName, "Helv");
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.className, "MyDlgClass");
  EXPECT_EQ(d.menu, "Main");
}

TEST(W16rcDialog, EachControlStatementHasItsClassAndDefaultStyles) {
  // Every expected style below starts from these two bits, CONTROL statements included, though no
  // script line names them.
  const DWORD child = WS_CHILD | WS_VISIBLE;
  struct Case {
    const char* line;
    const char* className;
    DWORD style;
    const char* text;
  } cases[] = {
      {"LTEXT \"Name:\", 1, 2, 3, 4, 5", "Static", child | SS_LEFT | WS_GROUP, "Name:"},
      {"RTEXT \"R\", 1, 2, 3, 4, 5", "Static", child | SS_RIGHT | WS_GROUP, "R"},
      {"CTEXT \"C\", 1, 2, 3, 4, 5, SS_NOPREFIX", "Static", child | SS_CENTER | WS_GROUP | SS_NOPREFIX, "C"},
      {"PUSHBUTTON \"P\", 1, 2, 3, 4, 5", "Button", child | BS_PUSHBUTTON | WS_TABSTOP, "P"},
      {"DEFPUSHBUTTON \"OK\", IDOK, 2, 3, 4, 5", "Button", child | BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
      {"CHECKBOX \"X\", 1, 2, 3, 4, 5", "Button", child | BS_CHECKBOX | WS_TABSTOP, "X"},
      {"AUTOCHECKBOX \"X\", 1, 2, 3, 4, 5", "Button", child | BS_AUTOCHECKBOX | WS_TABSTOP, "X"},
      {"RADIOBUTTON \"X\", 1, 2, 3, 4, 5, WS_GROUP", "Button", child | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, "X"},
      {"AUTORADIOBUTTON \"X\", 1, 2, 3, 4, 5, NOT WS_TABSTOP", "Button", child | BS_AUTORADIOBUTTON, "X"},
      {"GROUPBOX \"G\", 1, 2, 3, 4, 5", "Button", child | BS_GROUPBOX, "G"},
      {"EDITTEXT 1, 2, 3, 4, 5, ES_AUTOHSCROLL", "Edit", child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ""},
      {"LISTBOX 1, 2, 3, 4, 5, LBS_SORT | WS_VSCROLL", "ListBox", child | LBS_NOTIFY | WS_BORDER | LBS_SORT | WS_VSCROLL, ""},
      {"COMBOBOX 1, 2, 3, 4, 5", "ComboBox", child | 0x0001 | WS_TABSTOP, ""},
      {"SCROLLBAR 1, 2, 3, 4, 5, SBS_VERT", "ScrollBar", child | SBS_VERT, ""},
      {"ICON \"AppIcon\", 1, 2, 3", "Static", child | SS_ICON, "AppIcon"},
      {"ICON 7, 1, 2, 3, 4, 5", "Static", child | SS_ICON, "#7"},
      {"CONTROL \"T\", 1, \"button\", BS_AUTOCHECKBOX | WS_TABSTOP, 2, 3, 4, 5", "button", child | BS_AUTOCHECKBOX | WS_TABSTOP, "T"},
      {"CONTROL \"\", 1, EDIT, WS_BORDER + ES_MULTILINE, 2, 3, 4, 5", "Edit", child | WS_BORDER | ES_MULTILINE, ""},
  };
  // Each line is compiled in a dialog of its own. The scripts have no #include, so names such as
  // IDOK and WS_GROUP must be known to the compiler beforehand.
  for (const Case& c : cases) {
    rc::Script s = Compile(std::string("D DIALOG 0, 0, 10, 10\nBEGIN\n") + c.line + "\nEND\n");
    ASSERT_EQ(s.dialogs.size(), 1u) << c.line;
    ASSERT_EQ(s.dialogs[0].controls.size(), 1u) << c.line;
    const rc::ControlResource& ctl = s.dialogs[0].controls[0];
    // A quoted class in CONTROL stays as written ("button"), while the bare word EDIT becomes
    // "Edit", the same name EDITTEXT gives.
    EXPECT_EQ(ctl.className, c.className) << c.line;
    // Styles on the line are added to the statement's defaults, and NOT takes one away:
    // AUTORADIOBUTTON with NOT WS_TABSTOP keeps the rest. The + in WS_BORDER + ES_MULTILINE equals
    // an OR, as the two share no bit.
    EXPECT_EQ(ctl.style, c.style) << c.line << std::hex << " got " << ctl.style;
    // Statements without a text give an empty one, and an icon named by number gives "#" and the
    // number: 7 becomes "#7".
    EXPECT_EQ(ctl.text, c.text) << c.line;
    EXPECT_EQ(ctl.id, c.line[0] == 'D' ? IDOK : 1) << c.line;
    // The position starts at 2 in every case, although CONTROL has its class and style between the
    // id and the position.
    EXPECT_EQ(ctl.x, 2) << c.line;
  }
}

TEST(W16rcStrings, EntriesWithAndWithoutCommasAndEscapes) {
  rc::Script s = Compile(R"(
STRINGTABLE PRELOAD
{
  1, "One"
  2 "Say ""hi""\tthere\\"
  5+3, "Eight"
}
)");
  ASSERT_EQ(s.strings.size(), 3u);
  EXPECT_EQ(s.strings[0].text, "One");
  EXPECT_EQ(s.strings[1].text, "Say \"hi\"\tthere\\");
  EXPECT_EQ(s.strings[2].id, 8u) << "+ adds";
}

TEST(W16rcAccelerators, KeysAndTheirFlags) {
  rc::Script s = Compile(R"(
Keys ACCELERATORS
BEGIN
  "^C",   1
  "a",    2
  "a",    3, VIRTKEY
  VK_F5,  4, VIRTKEY, SHIFT, CONTROL, ALT
  "x",    5, ASCII, ALT
  65,     6, VIRTKEY, NOINVERT
  VK_DELETE, 7, VIRTKEY
END
)");
  ASSERT_EQ(s.accelerators.size(), 1u);
  // "^C" is the control character, 'C' (67) less 64, so 3. A letter keeps its case as a character
  // but is raised to upper case under VIRTKEY, where 'A' is the key's code: "a" gives 'a' in the
  // second entry and 'A' in the third.
  struct Want {
    uint8_t flags;
    uint16_t key;
  } want[] = {{0, 3},
              {0, 'a'},
              {FVIRTKEY, 'A'},
              {FVIRTKEY | FSHIFT | FCONTROL | FALT, VK_F5},
              {FALT, 'x'},
              {FVIRTKEY | FNOINVERT, 65},
              {FVIRTKEY, VK_DELETE}};
  const auto& entries = s.accelerators[0].entries;
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(entries.size(), std::size(want));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].flags, want[i].flags) << i;
    EXPECT_EQ(entries[i].key, want[i].key) << i;
    // The script numbers its commands from 1 in order, so a lost or swapped entry shows here too.
    EXPECT_EQ(entries[i].cmd, i + 1) << i;
  }
}

TEST(W16rcPreprocessor, HeadersDefinesAndConditionals) {
  Files files;
  // The prototype, the typedef and the macro with a parameter are C that a resource script cannot
  // use; the compiler has to get past them and still take the numbers.
  files["app.h"] = R"(/* the program's header: C besides the numbers */
#define IDM_BASE 100
#define IDM_OPEN (IDM_BASE + 1)
#define IDM_SAVE IDM_BASE+3  // no parentheses
#define MAKEID(x) ((x) * 2)
long FAR PASCAL WndProc(HWND, UINT, UINT, LONG);
typedef struct { int a; } THING;
)";
  // This file includes nothing itself: IDM_OPEN is known only because app.rc has included app.h
  // before its rcinclude line.
  files["about.dlg"] = "About DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", IDM_OPEN, 1, 1, 8, 8\nEND\n";
  // <windows.h> is not among the files given, so the compiler must manage without reading it.
  rc::Script s = Compile(R"(#include <windows.h>
#include "app.h"
#define HAVE_SAVE
Main MENU
BEGIN
  MENUITEM "Open", IDM_OPEN   /* a comment
                                 over lines */
#ifdef HAVE_SAVE
  MENUITEM "Save", IDM_SAVE
#else
  MENUITEM "Nothing", 0
#endif
#if defined(IDM_BASE) && IDM_BASE > 50 && !defined(NOPE)
  MENUITEM "Big", 1
#elif 1
  MENUITEM "Small", 2
#endif
#ifndef HAVE_SAVE
  MENUITEM "Never", 3
#endif
#if 0
  this is not read
#endif
  MENUITEM "Both", IDM_OPEN | 0x200 - 1
END
rcinclude about.dlg
)", files);
  ASSERT_EQ(s.dialogs.size(), 1u) << "the statements of the RCINCLUDE file";
  ASSERT_EQ(s.dialogs[0].controls.size(), 1u);
  EXPECT_EQ(s.dialogs[0].controls[0].id, 101) << "with the header's names";
  ASSERT_EQ(s.menus.size(), 1u);
  const auto& items = s.menus[0].items;
  // Seven MENUITEM lines stand in the script and four survive: Open, Save, Big and Both. IDM_BASE
  // is 100 and NOPE is undefined, so the #if holds and its #elif branch is skipped although its
  // own condition is true.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].id, 101u);
  EXPECT_EQ(items[1].text, "Save");
  // IDM_SAVE expands to IDM_BASE+3, that is 100 + 3.
  EXPECT_EQ(items[1].id, 103u);
  EXPECT_EQ(items[2].text, "Big");
  // 101 | 0x200 is 613, less 1 is 612. With C's precedence the subtraction would come first and
  // give 101 | 511, which is 511.
  EXPECT_EQ(items[3].id, (0x200u | 101u) - 1) << "from left to right";
}

// ---- Icons --------------------------------------------------------------------------------

const std::vector<uint32_t> kVga16 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

rc::Script WithIcon(const std::string& bytes) {
  return Compile("AppIcon ICON \"app.ico\"\n", Files{{"app.ico", bytes}});
}

TEST(W16rcIcon, TheThirtyTwoPixelImagesOfEachDepth) {
  TestIconImage small{16, 4, kVga16, [](int, int) { return 9; }};
  // The pixel depends on both x and y, so rows or columns in the wrong order show up; the
  // transparent column at x = 0 checks the mask apart from the colours.
  TestIconImage four{32, 4, kVga16, [](int x, int y) { return x == 0 ? -1 : (x + y) % 16; }};
  TestIconImage two{32, 1, {0x000000, 0xFFFFFF}, [](int x, int y) { return y == 31 ? -1 : x % 2; }};
  // Eight bits: colours off the VGA palette go to the nearest of it.
  TestIconImage eight{32, 8, {0x000000, 0xF0F010, 0x1010E0, 0xC8C8C8}, [](int x, int) { return x % 4; }};
  // The small image comes first, so leaving it out moves the others down: images[0] is the
  // four-bit one.
  rc::Script s = WithIcon(IconFileBytes({small, four, two, eight}));
  ASSERT_EQ(s.icons.size(), 1u);
  const auto& images = s.icons[0].images;
  ASSERT_EQ(images.size(), 3u) << "the 16 x 16 image is left out";
  EXPECT_EQ(images[0].colours, 16);
  EXPECT_EQ(images[0].rows[0].substr(0, 4), ".123");
  // At y = 5 the pixels from x = 1 on are (1 + 5), (2 + 5) and (3 + 5).
  EXPECT_EQ(images[0].rows[5].substr(0, 4), ".678") << "rows top down";
  EXPECT_EQ(images[1].colours, 2);
  EXPECT_EQ(images[1].rows[0].substr(0, 4), "0F0F");
  // Only the bottom row is masked, so a mask read upside down would put the dots in row 0 instead.
  EXPECT_EQ(images[1].rows[31], std::string(32, '.'));
  // F0F010 lies 15, 15 and 16 from yellow (B), 1010E0 is nearest to blue (C), and C8C8C8 is 8 a
  // channel from light grey (7).
  EXPECT_EQ(images[2].rows[0].substr(0, 4), "0BC7");
}

TEST(W16rcIcon, ACursorFileIsReadAndWarnedAbout) {
  TestIconImage image{32, 1, {0x000000, 0xFFFFFF}, [](int, int) { return 1; }};
  std::string bytes = IconFileBytes({image});
  // The type is a 16-bit number at byte 2, low byte first, so changing this one byte is enough.
  bytes[2] = 2;  // a cursor file
  rc::Script s = Compile("Hand CURSOR hand.cur\n", Files{{"hand.cur", bytes}});
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_NE(s.warnings[0].find("app.rc:1: warning: cursor Hand"), std::string::npos) << s.warnings[0];
}

TEST(W16rcOtherResources, AreLeftOutWithAWarning) {
  rc::Script s = Compile(R"(
Logo BITMAP logo.bmp
Data RCDATA
BEGIN
  1, 2, { 3 } "x"
END
Help MENU
BEGIN
  MENUITEM "Index", 1
END
)");
  // logo.bmp is not given, so a resource that is left out must not need its file. The lines are 2
  // and 3 because the raw string opens with a line break.
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_NE(s.warnings[0].find("app.rc:2: warning: BITMAP resource Logo left out"), std::string::npos) << s.warnings[0];
  EXPECT_NE(s.warnings[1].find("app.rc:3: warning: RCDATA resource Data"), std::string::npos) << s.warnings[1];
  // Reaching this menu shows that the inner { 3 } did not end the skipping of the RCDATA block too
  // early.
  ASSERT_EQ(s.menus.size(), 1u) << "what follows is read";
  EXPECT_EQ(s.menus[0].name.name, "Help");
}

// ---- Errors -------------------------------------------------------------------------------

TEST(W16rcErrors, EachFaultIsReportedAtItsFileAndLine) {
  TestIconImage small{16, 4, kVga16, [](int, int) { return 1; }};
  std::string cut = IconFileBytes({TestIconImage{32, 4, kVga16, [](int, int) { return 1; }}});
  // Copied before cut is shortened below, so here the file is whole and only its directory is
  // wrong.
  std::string small_size = cut;  // the directory says the image is 100 bytes
  // The size field is at 14: six bytes of file header, then eight into the first entry. 100 is
  // enough for the bitmap header but not for the rows, so the error is a different one from
  // cut.ico's.
  small_size[14] = 100, small_size[15] = 0;
  // The directory still gives the full size, so the image now runs past the end of the file.
  cut.resize(cut.size() - 100);
  Files files{{"small.ico", IconFileBytes({small})},
              {"cut.ico", cut},
              {"short.ico", small_size},
              {"text.ico", "not an icon"},
              {"bad.h", "#define A 1\n#if\n#endif\n"}};
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"X\n", "app.rc:1: expected a resource type after X, found the end of the file"},
      {"X 5 a.bin\n", "app.rc:1: expected a resource type after X, found '5'"},
      {"X RCDATA\n{ 1, 2\n", "BEGIN without END"},
      {"M MENU\nBEGIN\n  MENUITEM \"A\", IDM_NONE\nEND\n", "app.rc:3: undefined name 'IDM_NONE'"},
      {"M MENU\nBEGIN\n  MENUITEM \"A\", 1\n", "BEGIN without END"},
      {"M MENU\nBEGIN\n  ITEM \"A\", 1\nEND\n", "app.rc:3: expected MENUITEM, POPUP or END, found 'ITEM'"},
      {"M MENU\nBEGIN\n  MENUITEM \"A, 1\nEND\n", "app.rc:3: string not closed on its line"},
      {"D DIALOG 0, 0, 1, 1\nBEGIN\n  BUTTON \"x\", 1, 2, 3, 4, 5\nEND\n", "app.rc:3: expected a control statement or END, found 'BUTTON'"},
      {"D DIALOG 0, 0, 1\nBEGIN\nEND\n", "app.rc:2: expected a number, found 'BEGIN'"},
      {"D DIALOG 0, 0, 1, 1\nCAPTION Find\nBEGIN\nEND\n", "app.rc:2: expected the text of CAPTION, found 'Find'"},
      {"STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND\n", "app.rc:4: string 1 defined twice"},
      {"M MENU\nBEGIN\nEND\nM MENU\nBEGIN\nEND\n", "app.rc:4: menu M defined twice"},
      {"A ACCELERATORS\nBEGIN\n \"x\", 1, ASCII, VIRTKEY\nEND\n", "app.rc:3: an accelerator is ASCII or VIRTKEY, not both"},
      {"A ACCELERATORS\nBEGIN\n \"^x\", 1, VIRTKEY\nEND\n", "app.rc:3: a \"^\" key is a character"},
      {"A ACCELERATORS\nBEGIN\n \"x\", 1, SHIFT\nEND\n", "app.rc:3: SHIFT and CONTROL apply to VIRTKEY accelerators only"},
      {"A ACCELERATORS\nBEGIN\n \"xy\", 1\nEND\n", "app.rc:3: an accelerator's key is one character"},
      {"#else\n", "app.rc:1: #else without #if"},
      {"#ifdef X\nM MENU BEGIN END\n", "#if without #endif"},
      {"#if 1 +\n#endif\n", "app.rc:1: #if expression ends too soon"},
      {"#include \"missing.h\"\n", "app.rc:1: cannot open the included file \"missing.h\""},
      {"#include \"bad.h\"\n", "bad.h:2: #if without an expression"},
      {"#frobnicate\n", "app.rc:1: unknown directive #frobnicate"},
      {"M MENU\nBEGIN\n  MENUITEM \"A\", 0x\nEND\n", "app.rc:3: a hexadecimal number needs digits"},
      {"I ICON nothere.ico\n", "app.rc:1: cannot open the icon file \"nothere.ico\""},
      {"I ICON text.ico\n", "app.rc:1: \"text.ico\": not an icon or cursor file"},
      {"I ICON small.ico\n", "app.rc:1: \"small.ico\": no 32 x 32 image"},
      {"I ICON cut.ico\n", "app.rc:1: \"cut.ico\": an image lies outside the file"},
      {"I ICON short.ico\n", "app.rc:1: \"short.ico\": an image is cut short"},
  };
  for (const Case& c : cases) {
    try {
      Compile(c.script, files);
      // ADD_FAILURE notes the failure and lets the loop go on to the remaining cases.
      ADD_FAILURE() << "no error for: " << c.script;
    } catch (const rc::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
          << c.script << "\n  gave: " << e.what() << "\n  want: " << c.error;
    }
  }
}

}  // namespace
