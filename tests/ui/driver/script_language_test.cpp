// The script language and the keyboard of the scripted user: what each line means, which lines
// are refused and why, and the host events a key chord or typed text becomes.
#include <gtest/gtest.h>

#include "host/headless/headless.h"

namespace hl = w16::host::headless;
using Kind = hl::ScriptAction::Kind;

namespace {

TEST(ScriptLanguage, ReadsEachAction) {
  const std::string script =
      "# a demonstration\n"
      "wait Setup Application\n"
      "click Veltamo 100 80\n"
      "  dblclick Veltamo 5 -7   # a comment\n"
      "down \"Items \" 3 4 right\n"
      "up Items -20 400 right\n"
      "move Items 1 2\n"
      "key ALT+F P M\n"
      "type  two  blanks # kept\r\n"
      "control Install 1\n"
      "snapshot out/shot.png\n"
      "\n"
      "close Veltamo\n";
  std::vector<hl::ScriptAction> actions;
  std::string error;
  ASSERT_TRUE(hl::ParseScript(script, &actions, &error)) << error;
  ASSERT_EQ(actions.size(), 11u);

  // Fields that an action does not use are expected at their defaults: an empty caption, zeros and
  // the left button. A control action carries the control's id in x, so "control Install 1" gives
  // x = 1 and y = 0.
  struct Expected {
    Kind kind;
    int line;
    const char* caption;
    int x, y, button;
  } expected[] = {
      {Kind::Wait, 2, "Setup Application", 0, 0, hl::kLeft},
      {Kind::Click, 3, "Veltamo", 100, 80, hl::kLeft},
      {Kind::DoubleClick, 4, "Veltamo", 5, -7, hl::kLeft},
      {Kind::Down, 5, "Items ", 3, 4, hl::kRight},
      {Kind::Up, 6, "Items", -20, 400, hl::kRight},
      {Kind::Move, 7, "Items", 1, 2, hl::kLeft},
      {Kind::Key, 8, "", 0, 0, hl::kLeft},
      {Kind::Type, 9, "", 0, 0, hl::kLeft},
      {Kind::Control, 10, "Install", 1, 0, hl::kLeft},
      {Kind::Snapshot, 11, "", 0, 0, hl::kLeft},
      {Kind::Close, 13, "Veltamo", 0, 0, hl::kLeft},
  };
  // The loop runs over the parsed actions and indexes the table with the same i; the ASSERT_EQ on
  // 11 above keeps it inside both.
  for (size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE("action " + std::to_string(i));
    EXPECT_EQ(actions[i].kind, expected[i].kind);
    EXPECT_EQ(actions[i].line, expected[i].line);
    EXPECT_EQ(actions[i].caption, expected[i].caption);
    EXPECT_EQ(actions[i].x, expected[i].x);
    EXPECT_EQ(actions[i].y, expected[i].y);
    EXPECT_EQ(actions[i].button, expected[i].button);
  }
  // Blanks separate chords, and a modifier holds for its own chord only: Alt is down for F but up
  // again for M.
  ASSERT_EQ(actions[6].keys.size(), 3u);
  EXPECT_TRUE(actions[6].keys[0].alt);
  EXPECT_EQ(actions[6].keys[0].vk, 'F');
  EXPECT_EQ(actions[6].keys[2].vk, 'M');
  EXPECT_FALSE(actions[6].keys[2].alt);
  // Typed text is the rest of the line, blanks and '#' included; only the line end goes.
  EXPECT_EQ(actions[7].text, " two  blanks # kept");
  EXPECT_EQ(actions[9].text, "out/shot.png");
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
// The first script has a good line before the bad one, and "\n\nwait\n" has blank ones, to show
// that the number named is that of the faulty line.
TEST(ScriptLanguage, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"wait A\njump A 1 2\n", "line 2: unknown action \"jump\""},
      {"click Veltamo 10\n", "line 1: expected CAPTION X Y"},
      {"click 10 20\n", "line 1: expected CAPTION X Y"},
      {"click Veltamo ten 20\n", "line 1: expected CAPTION X Y"},
      {"key CTRL+\n", "line 1: unknown key \"\""},
      {"key HYPER+A\n", "line 1: unknown modifier \"HYPER\" (SHIFT, CTRL or ALT)"},
      {"key F13\n", "line 1: unknown key \"F13\""},
      {"key\n", "line 1: no key named"},
      {"type\n", "line 1: type needs the text to type"},
      {"control Install\n", "line 1: expected CAPTION ID"},
      {"\n\nwait\n", "line 3: wait needs a CAPTION"},
      {"snapshot\n", "line 1: snapshot needs a FILE"},
      {"wheel Help 10 20\n", "line 1: expected CAPTION X Y N"},
      {"wheel Help 10 20 0\n", "line 1: expected CAPTION X Y N, N a number of notches from -100 to 100 and not 0"},
      {"wheel Help 10 20 up\n", "line 1: expected CAPTION X Y N, N a number of notches from -100 to 100 and not 0"},
      {"wheel Help 10 20 right 2\n", "line 1: expected CAPTION X Y N"},
  };
  for (const Case& c : cases) {
    std::vector<hl::ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(hl::ParseScript(c.script, &actions, &error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

// "wait CAPTION ID" names a control the window must hold; a caption that ends in a number is
// written in quotes.
TEST(ScriptLanguage, AWaitMayNameAControl) {
  // A last number is taken as a control's id only when an unquoted or quoted caption stands before
  // it. So "wait 2" waits for a window called 2, and the quotes in "Disk 2" keep its number part
  // of the caption.
  struct Case {
    const char* line;
    const char* caption;
    bool byControl;
    int id;
  } cases[] = {
      {"wait Veltamo Setup 11", "Veltamo Setup", true, 11},
      {"wait \"Veltamo Setup\" 11 # the disk prompt", "Veltamo Setup", true, 11},
      {"wait \"Disk 2\"", "Disk 2", false, 0},
      {"wait 2", "2", false, 0},
      {"wait Veltamo Setup", "Veltamo Setup", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<hl::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(hl::ParseScript(c.line, &actions, &error)) << error;
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, Kind::Wait);
    EXPECT_EQ(actions[0].caption, c.caption);
    EXPECT_EQ(actions[0].byControl, c.byControl);
    // The id travels in x, as it does for a control action; byControl tells an id from an unused x
    // of 0.
    EXPECT_EQ(actions[0].x, c.id);
  }
}

// "wheel CAPTION X Y N" turns the wheel N notches at a client point; its events go one a notch.
TEST(ScriptLanguage, AWheelTurnsNotchesAtAPoint) {
  std::vector<hl::ScriptAction> actions;
  std::string error;
  // A caption of several words needs no quotes here, since the three numbers are what ends it. The
  // point may lie outside the client area, as y = -4 shows, and the sign of the last number is the
  // direction.
  ASSERT_TRUE(hl::ParseScript("wheel Veltamo Help 30 -4 -3 # down\nwheel Items 5 6 2\n", &actions, &error)) << error;
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, Kind::Wheel);
  EXPECT_EQ(actions[0].caption, "Veltamo Help");
  EXPECT_EQ(actions[0].x, 30);
  EXPECT_EQ(actions[0].y, -4);
  EXPECT_EQ(actions[0].notches, -3);
  EXPECT_EQ(actions[1].notches, 2);

  hl::Events events = hl::WheelEvents(POINT{-1000, -1000}, -3);
  // Three notches down make 1 + 3 = 4 events: one move, then three wheel events of -120 each. The
  // loop therefore starts at 1.
  ASSERT_EQ(events.size(), 4u);  // the pointer goes there first
  EXPECT_EQ(events[0].kind, w16::host::EventKind::MouseMove);
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, w16::host::EventKind::Wheel);
    EXPECT_EQ(events[i].w, -120);
    EXPECT_EQ(events[i].x, -1000);
  }
}

TEST(ScriptLanguage, CaptionsAndTextBecomeWindows1252) {
  // The two bytes C3 A9 are UTF-8 for one letter and become the single byte E9; the three bytes E2
  // 82 AC become 80. A lone E9, as in the last check, is not valid UTF-8 and passes through
  // unchanged.
  EXPECT_EQ(hl::ToWindows1252("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");  // é, €
  EXPECT_EQ(hl::ToWindows1252("\xE2\x98\x83"), "?");  // a snowman has no byte
  EXPECT_EQ(hl::ToWindows1252("Caf\xE9"), "Caf\xE9");  // already Windows-1252
}

// Writes the events as one line of text, so that a whole sequence can be compared, and read in a
// failure, at once. The chord "p" gives "down:80 char:p up:80": key events show the virtual key
// code, character events the character itself.
std::string Describe(const hl::Events& events) {
  std::string out;
  for (const w16::host::HostEvent& e : events) {
    if (!out.empty()) out += ' ';
    switch (e.kind) {
      case w16::host::EventKind::KeyDown: out += "down:" + std::to_string(e.vk); break;
      case w16::host::EventKind::KeyUp: out += "up:" + std::to_string(e.vk); break;
      case w16::host::EventKind::Char: out += std::string("char:") + static_cast<char>(e.ch); break;
      // An event that is not from the keyboard shows up as "other", so a stray one fails the
      // comparison instead of passing unseen.
      default: out += "other"; break;
    }
  }
  return out;
}

TEST(ScriptKeyboard, ChordsAndTextBecomeTheEventsOfAKeyboard) {
  // Modifiers go down in the order written and come up in reverse, around the key: CTRL+SHIFT+F3
  // presses 17, 16, 114 and releases 114, 16, 17. The character comes between the key's own down
  // and up. ENTER and TAB give key events only, and a modifier may stand alone as a chord.
  struct Case {
    const char* keys;
    const char* events;
  } chords[] = {
      {"ENTER", "down:13 up:13"},
      {"p", "down:80 char:p up:80"},
      {"SHIFT+TAB", "down:16 down:9 up:9 up:16"},
      {"SHIFT+7", "down:16 down:55 char:& up:55 up:16"},
      {"ALT+F", "down:18 down:70 up:70 up:18"},  // no text while Alt is held
      {"CTRL+SHIFT+F3", "down:17 down:16 down:114 up:114 up:16 up:17"},
      {"SPACE", "down:32 char:  up:32"},
      {"ALT", "down:18 up:18"},
  };
  for (const Case& c : chords) {
    hl::KeyChord chord;
    std::string error;
    ASSERT_TRUE(hl::ParseKeyChord(c.keys, &chord, &error)) << c.keys << ": " << error;
    EXPECT_EQ(Describe(hl::KeyEvents(chord)), c.events) << c.keys;
  }
  // Shift is pressed and released anew for each character that needs it, here B and ?. The line
  // feed becomes the Enter key, 13, and the byte E9 arrives as a character with no key events
  // around it.
  EXPECT_EQ(Describe(hl::TypeEvents("aB?\n\xE9")),
            "down:65 char:a up:65 down:16 down:66 char:B up:66 up:16 "
            "down:16 down:191 char:? up:191 up:16 down:13 up:13 char:\xE9");
}

}  // namespace
