// What the installer sends Program Manager for a destination or name holding the separators of
// its command syntax: each field quoted where it must be, a quote inside doubled, and a program
// path with a blank quoted within its command line; plain fields go as they always went.
#include <gtest/gtest.h>

#include <cstring>

#include "install.h"
#include "progman.h"

namespace {

// A command made of fields as the installer quotes them reads back, through Program Manager's
// own parser, as the very texts it was made of.
TEST(ProgmanFields, AreQuotedWhereNeededAndReadBackWordForWord) {
  struct Case {
    const char* text;
    BOOL quoted;
    const char* sent;
  } cases[] = {
      {"C:\\VELTAMO\\VELTAMO.EXE", FALSE, "C:\\VELTAMO\\VELTAMO.EXE"},
      {"", FALSE, ""},
      {"Veltamo Calendar", TRUE, "\"Veltamo Calendar\""},
      {"Veltamo Tools", FALSE, "Veltamo Tools"},
      {"C:\\MY,APPS\\VELTAMO.EXE", FALSE, "\"C:\\MY,APPS\\VELTAMO.EXE\""},
      {"C:\\A)B\\VELTAMO.EXE", FALSE, "\"C:\\A)B\\VELTAMO.EXE\""},
      {"C:\\A(B]\\X.EXE", FALSE, "\"C:\\A(B]\\X.EXE\""},
      {"\"C:\\MY APPS\\VELTAMO.EXE\"", FALSE, "\"\"\"C:\\MY APPS\\VELTAMO.EXE\"\"\""},
      {"Tools; and \"more\"", TRUE, "\"Tools; and \"\"more\"\"\""},
  };
  for (const Case& c : cases) {
    char field[PM_ITEM_COMMAND_SIZE];
    ASSERT_TRUE(QuoteCommandField(c.text, c.quoted, field, sizeof field)) << c.text;
    EXPECT_STREQ(field, c.sent);
    std::vector<DdeCommand> commands;
    ASSERT_TRUE(ParseDdeCommands(std::string("[additem(") + field + ",x)]", &commands)) << field;
    EXPECT_EQ(commands[0].args[0], c.text);
  }
  char small[6];
  EXPECT_FALSE(QuoteCommandField("A,B,C", FALSE, small, sizeof small));  // refused, not cut
  EXPECT_STREQ(small, "");
}

TEST(ProgmanFields, AProgramPathWithABlankIsQuotedInItsCommandLine) {
  struct Case {
    const char* destination;
    const char* line;
  } cases[] = {
      {"C:\\VELTAMO", "C:\\VELTAMO\\VELTAMO.EXE"},
      {"C:\\MY APPS", "\"C:\\MY APPS\\VELTAMO.EXE\""},
      {"C:\\MY,APPS", "C:\\MY,APPS\\VELTAMO.EXE"},
  };
  for (const Case& c : cases) {
    strcpy(DestinationDir, c.destination);
    char line[PM_ITEM_COMMAND_SIZE];
    ASSERT_TRUE(ItemCommandLine("A:\\VELTAMO.EXE", line, sizeof line));
    EXPECT_STREQ(line, c.line);
  }
}

}  // namespace
