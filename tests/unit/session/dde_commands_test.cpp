// The command strings of DDE execute, as Program Manager reads them: a table of texts and what
// they parse into, or that they are refused.
#include <gtest/gtest.h>

#include "progman.h"

// Runs ParseDdeCommands on each row and compares both its result and the whole output vector,
// through this equality: names match by exact case, arguments by order and count.
bool operator==(const DdeCommand& a, const DdeCommand& b) { return a.name == b.name && a.args == b.args; }

namespace {

struct Case {
  const char* text;
  bool ok;
  // Empty in the refused rows, since a refusal must also leave no commands behind.
  std::vector<DdeCommand> commands;
};

TEST(DdeCommands, ParseIntoNamesAndArguments) {
  const Case cases[] = {
      {"[creategroup(Veltamo)]", true, {{"creategroup", {"Veltamo"}}}},
      {"[additem(C:\\VELTAMO\\VELTAMO.EXE,\"Veltamo Calendar\",,0)]", true,
       {{"additem", {"C:\\VELTAMO\\VELTAMO.EXE", "Veltamo Calendar", "", "0"}}}},
      {"[AddItem( a.exe , \"x, (y)]\" , icon.ico )]", true, {{"AddItem", {"a.exe", "x, (y)]", "icon.ico"}}}},
      {"[showgroup(Main,2)]\r\n  [Reload] [exitprogman()]", true,
       {{"showgroup", {"Main", "2"}}, {"Reload", {}}, {"exitprogman", {}}}},
      {"[ deletegroup ( My Group ) ]", true, {{"deletegroup", {"My Group"}}}},
      {"[additem(,)]", true, {{"additem", {"", ""}}}},
      {"[additem(\"\"\"C:\\MY APPS\\X.EXE\"\" /a\",\"\",\"say \"\"hi\"\"\")]", true,
       {{"additem", {"\"C:\\MY APPS\\X.EXE\" /a", "", "say \"hi\""}}}},
      {"[creategroup(\"x\"\")]", false, {}},
      {"", false, {}},
      {"   ", false, {}},
      {"creategroup(x)", false, {}},
      {"[creategroup(x)", false, {}},
      {"[creategroup(x]", false, {}},
      {"[creategroup(\"x)]", false, {}},
      {"[creategroup(\"x\" y)]", false, {}},
      {"[(x)]", false, {}},
      {"[creategroup(x)] junk", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<DdeCommand> commands{{"left", {"over"}}};
    EXPECT_EQ(ParseDdeCommands(c.text, &commands), c.ok) << c.text;
    EXPECT_EQ(commands, c.commands) << c.text;
  }
}

}  // namespace

// The program of an item's command line is its first word, which may be quoted to hold blanks;
// the other words split at blanks as they always did.
TEST(DdeCommands, TheProgramIsTheFirstWordQuotedOrNot) {
  EXPECT_EQ(CommandProgram("C:\\VELTAMO\\VELTAMO.EXE"), "C:\\VELTAMO\\VELTAMO.EXE");
  EXPECT_EQ(CommandProgram("  \"C:\\MY APPS\\X.EXE\" a b"), "C:\\MY APPS\\X.EXE");
  EXPECT_EQ(CommandProgram("C:\\X.EXE q\"uote b\""), "C:\\X.EXE");
  EXPECT_EQ(CommandProgram("C:\\MY APPS\\X.EXE"), "C:\\MY");  // unquoted, the blank ends it
  EXPECT_EQ(CommandProgram("   "), "");
}
