// The lookups of the description reader over compacted texts: keys, values, fields, sections.
#include <gtest/gtest.h>

#include <cstring>

#include "case_names.h"
#include "inf_text.h"

namespace {

// Compacts small descriptions with CompactText and checks what the reader finds in them. A table
// drives the three kinds of query through one test body: a key's value, a numbered field of a line
// or value, and a dotted name. Separate tests cover folding, cutting to the buffer, walking lines
// and the end of the text, and a last one reads a whole description. InfCurrent is shared by all
// of them: lookups given no description use it, so tests set it to their own text first and clear
// it afterwards.
enum Query { Value, Field, Dotted };

struct LookupCase {
  const char* what;
  const char* file;
  Query query;
  const char* section;  // Value: the section; Field: the section whose first line is read
  const char* key;      // Value: the key; Dotted: the dotted name
  int field;            // Field: the field number of the first line (or of the key's value)
  const char* expected;
  // Kept apart from the text because an empty value that exists and a missing one both give "":
  // "k=" is found, a missing key is not.
  bool found;
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsWhatTheTextSays) {
  const LookupCase& c = GetParam();
  std::vector<char> text = CompactText(c.file);
  // The dotted and field queries name no description and read this one; the value query is handed
  // the text itself.
  InfCurrent = text.data();
  char out[128];
  // The filler shows whether a failed lookup still empties the buffer: rows that find nothing
  // expect "", which leftover X characters would not match.
  memset(out, 'X', sizeof out);
  BOOL found = FALSE;
  switch (c.query) {
    case Value:
      found = InfGetValue(text.data(), c.section, c.key, out, sizeof out);
      break;
    case Dotted:
      found = InfLookup(c.key, out, sizeof out);
      break;
    case Field: {
      // A value is copied out first and then split, so its fields count from the text after "=".
      // Without a key the raw first line is split instead, and InfGetField has to step over a
      // leading key itself.
      char value[128] = "";
      LPCSTR line = InfFindSection(nullptr, c.section);
      ASSERT_NE(line, nullptr) << c.what;
      if (c.key) {
        ASSERT_TRUE(InfGetValue(nullptr, c.section, c.key, value, sizeof value));
      }
      found = InfGetField(c.key ? value : line, c.field, out, sizeof out);
      break;
    }
  }
  EXPECT_STREQ(out, c.expected) << c.what;
  EXPECT_EQ(bool(found), c.found) << c.what;
  // The text goes away with this test, so the shared pointer must not outlast it.
  InfCurrent = nullptr;
}

// Field numbers follow the separators, not the content: "a," has an empty field 2 that is present,
// while "a,b" has no field 3. An "=" before any comma ends a key and is not counted, so field 1 of
// "2=.\DISK2,x" is ".\DISK2"; after a comma it separates, so "x,y=z" has "z" as field 3. Outer
// quotes go only where they enclose the whole value, which is why 1,"Disk one" keeps its quotes
// until field 2 is taken from it.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lookup,
    testing::Values(
        LookupCase{"blanks around = and quotes go", "[data]\nDefdir = \"C:\\VELTAMO\"\n", Value,
                   "data", "defdir", 0, "C:\\VELTAMO", true},
        LookupCase{"a semicolon in quotes is text, outside a comment",
                   "[dialog]\ncaption=\"Veltamo; Setup\" ; the caption\n", Value, "dialog",
                   "caption", 0, "Veltamo; Setup", true},
        LookupCase{"a field after a quoted semicolon is kept",
                   "[Veltamo]\n\"Veltamo; Calendar\",VELTAMO.EXE\n", Field, "Veltamo", nullptr, 2,
                   "VELTAMO.EXE", true},
        LookupCase{"unquoted blanks vanish", "[p]\nname=Program Manager\n", Value, "p", "name", 0,
                   "ProgramManager", true},
        LookupCase{"section names fold case", "[Disks]\n1=.\n", Value, "disks", "1", 0, ".", true},
        LookupCase{"keys fold case", "[data]\nDEFDIR=x\n", Value, "Data", "defDir", 0, "x", true},
        LookupCase{"a section of comments only is missing", "[a]\n;x\n;y\n[b]\nk=v\n", Value, "a",
                   "k", 0, "", false},
        LookupCase{"only the first of two sections counts", "[a]\nk=1\n[a]\nk=2\nj=3\n", Value, "a",
                   "j", 0, "", false},
        LookupCase{"an empty first section hides the second", "[a]\n[a]\nk=2\n", Value, "a", "k", 0,
                   "", false},
        LookupCase{"a key that goes on is another key", "[d]\ndefdirectory=x\n", Value, "d",
                   "defdir", 0, "", false},
        LookupCase{"a key without = does not match", "[d]\ndefdir\ndefdir=y\n", Value, "d",
                   "defdir", 0, "y", true},
        LookupCase{"lines before the first header are never found", "k=v\n[a]\nj=w\n", Value, "a",
                   "k", 0, "", false},
        LookupCase{"a field list keeps its quotes", "[disks]\n1=1,\"Disk one\"\n", Value, "disks",
                   "1", 0, "1,\"Disk one\"", true},
        LookupCase{"inner quotes of a plain value stay", "[s]\nk=\"a\"b\"\n", Value, "s", "k", 0,
                   "a\"b", true},
        LookupCase{"an empty value is found", "[s]\nk=\n", Value, "s", "k", 0, "", true},
        LookupCase{"the last character of an unended file is lost", "[s]\nk=abc", Value, "s", "k",
                   0, "ab", true},
        LookupCase{"field 1 of a quoted field list", "[disks]\n1=1,\"Disk one\"\n", Field, "disks",
                   "1", 1, "1", true},
        LookupCase{"field 2 loses its quotes", "[disks]\n1=1,\"Disk one\"\n", Field, "disks", "1",
                   2, "Disk one", true},
        LookupCase{"fields of a key line start after =", "[disks]\n2=.\\DISK2,x\n", Field, "disks",
                   nullptr, 1, ".\\DISK2", true},
        LookupCase{"field 3 of two is not present", "[s]\na,b\n", Field, "s", nullptr, 3, "",
                   false},
        LookupCase{"an empty field between commas is present", "[s]\na,,c\n", Field, "s", nullptr,
                   2, "", true},
        LookupCase{"a field after a final comma is present", "[s]\na,\n", Field, "s", nullptr, 2,
                   "", true},
        LookupCase{"separators inside quotes are characters", "[s]\nk=\"a=b\"\n", Field, "s",
                   nullptr, 1, "a=b", true},
        LookupCase{"= counts as a separator between fields", "[s]\nx,y=z\n", Field, "s", nullptr, 3,
                   "z", true},
        LookupCase{"an = inside quotes does not make a key", "[s]\n\"a=b\",c\n", Field, "s",
                   nullptr, 1, "a=b", true},
        LookupCase{"a dotted name is split at its last point", "[needed.space]\nminspace=300000\n",
                   Dotted, nullptr, "needed.space.minspace", 0, "300000", true},
        LookupCase{"a name without a point finds nothing", "[caption]\ncaption=x\n", Dotted,
                   nullptr, "caption", 0, "", false},
        LookupCase{"a name ending in a point finds nothing", "[a]\n=x\n", Dotted, nullptr, "a.", 0,
                   "", false},
        LookupCase{"a sentence is not a dotted name", "[a]\nb=c\n", Dotted, nullptr,
                   "Click Continue to begin the installation.", 0, "", false}),
    NameByWhat());

TEST(FoldedCompare, PairsLettersAndSomePunctuation) {
  EXPECT_TRUE(InfCompareFolded("disks", "DISKS]", 5));
  // The count ends the comparison after five characters, so the "]" that follows a name in its
  // header is never reached.
  EXPECT_TRUE(InfCompareFolded("a@[\\]^", "A`{|}~", 6));
  // The count does not excuse a text that is too short: its terminator meets the fifth character
  // and fails the match.
  EXPECT_FALSE(InfCompareFolded("disks", "disk", 5));  // the text ends first
  // A blank (0x20) and the terminator (0x00) differ in the same single bit as "a" and "A", so
  // folding must not be applied to them.
  EXPECT_FALSE(InfCompareFolded("a ", "a", 2));        // a blank does not match the end
  // A count of zero is no match, even between two empty texts.
  EXPECT_FALSE(InfCompareFolded("", "", 0));
  EXPECT_FALSE(InfCompareFolded("dusk", "disk", 4));
}

TEST(Values, AreCutToTheBufferAndTerminated) {
  std::vector<char> text = CompactText("[s]\nk=\"abcdefgh\"\nf=abcdefgh,x\n");
  char out[6] = {'X', 'X', 'X', 'X', 'X', 'X'};
  char guard = 'G';
  // The size includes the terminator: 5 leaves room for "abcd" and its zero byte. A cut value
  // still counts as found, so the result does not tell the caller that characters were lost.
  EXPECT_TRUE(InfGetValue(text.data(), "s", "k", out, 5));
  EXPECT_STREQ(out, "abcd");
  // One byte beyond the size that was passed, so it must keep its filler.
  EXPECT_EQ(out[5], 'X');
  EXPECT_TRUE(InfGetField(InfNextLine(InfFindSection(text.data(), "s")), 1, out, 4));
  EXPECT_STREQ(out, "abc");
  EXPECT_TRUE(InfGetValue(text.data(), "s", "k", &guard, 1));  // room for the terminator only
  EXPECT_EQ(guard, 0);
}

TEST(Lines, AreWalkedAndCountedWithinTheirSection) {
  std::vector<char> text = CompactText("[a]\nx\n;c\ny\n\nz\n[b]\nw\n");
  LPCSTR line = InfFindSection(text.data(), "a");
  ASSERT_NE(line, nullptr);
  // The comment and the blank line were dropped by the compaction, so x, y and z are the lines
  // left before the next header.
  EXPECT_EQ(InfCountLines(line), 3);
  EXPECT_STREQ(line, "x");
  EXPECT_STREQ(line = InfNextLine(line), "y");
  // Counting starts at the line it is given, not at the top of the section: from y there are y and
  // z.
  EXPECT_EQ(InfCountLines(line), 2);
  EXPECT_STREQ(line = InfNextLine(line), "z");
  // The next section's header is not returned as a line, so a loop over lines can run until it
  // gets null.
  EXPECT_EQ(InfNextLine(line), nullptr);
  EXPECT_EQ(InfNextLine(nullptr), nullptr);
  EXPECT_EQ(InfCountLines(nullptr), 0);
}

TEST(Sections, StopAtAnEndOfFileByteInside) {
  std::vector<char> text = CompactText("[a]\nx\x1Ay\n[b]\nz\n");
  // The 0x1A stays part of its line, but the search for later headers ends there, which hides the
  // second section.
  EXPECT_STREQ(InfFindSection(text.data(), "a"), "x\x1Ay");
  EXPECT_EQ(InfFindSection(text.data(), "b"), nullptr);
}

TEST(Sections, WithoutACurrentDescriptionAreMissing) {
  InfCurrent = nullptr;
  // Starts non-empty to prove that a lookup without any description still clears the caller's
  // buffer.
  char out[8] = "X";
  EXPECT_EQ(InfFindSection(nullptr, "a"), nullptr);
  EXPECT_FALSE(InfLookup("a.b", out, sizeof out));
  EXPECT_STREQ(out, "");
}

TEST(Lookup, LeavesTheDottedNameUnchanged) {
  std::vector<char> text = CompactText("[dialog]\ncaption=x\n");
  InfCurrent = text.data();
  // A writable array, so a lookup that split the name at its point in place and left it split
  // would be noticed.
  char name[] = "dialog.caption", out[8];
  EXPECT_TRUE(InfLookup(name, out, sizeof out));
  EXPECT_STREQ(name, "dialog.caption");
  InfCurrent = nullptr;
}

// The description of two disks that the installer's sections are made of, read through every
// lookup.
TEST(ExampleDescription, AnswersEveryLookup) {
  std::vector<char> text = CompactText(
      "; Setup description\r\n"
      "[data]\r\ndefdir=C:\\VELTAMO\r\n"
      "[needed.space]\r\nminspace=350000\r\n"
      "[dialog]\r\ncaption=\"Veltamo Setup\"\r\n"
      "[disks]\r\n1=.,\"Veltamo Disk 1\"\r\n2=.\\DISK2,\"Veltamo Disk 2\"\r\n"
      "[app.copy.appstuff]\r\n1:VELTAMO.EXE,0:\r\n#disk2files,0:\r\n"
      "[disk2files]\r\n2:SAMPLE.CAL,sample calendar\r\n"
      "[progman.groups]\r\nVeltamo,1\r\n"
      "[Veltamo]\r\n\"Veltamo Calendar\",VELTAMO.EXE\r\n");
  InfCurrent = text.data();
  char out[128];
  EXPECT_TRUE(InfLookup("data.defdir", out, sizeof out));
  EXPECT_STREQ(out, "C:\\VELTAMO");
  // The section name holds a point itself; splitting at the last one gives "needed.space" and
  // "minspace".
  EXPECT_TRUE(InfLookup("needed.space.minspace", out, sizeof out));
  EXPECT_STREQ(out, "350000");
  EXPECT_TRUE(InfLookup("dialog.caption", out, sizeof out));
  EXPECT_STREQ(out, "Veltamo Setup");

  EXPECT_TRUE(InfGetValue(nullptr, "disks", "2", out, sizeof out));
  EXPECT_STREQ(out, ".\\DISK2,\"Veltamo Disk 2\"");
  char field[128];
  // The value just read serves as the field list: field 1 is the path, field 2 the disk's name,
  // now without quotes.
  EXPECT_TRUE(InfGetField(out, 2, field, sizeof field));
  EXPECT_STREQ(field, "Veltamo Disk 2");

  LPCSTR line = InfFindSection(nullptr, "app.copy.appstuff");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(InfCountLines(line), 2);
  EXPECT_TRUE(InfGetField(line, 1, field, sizeof field));
  // A colon is not a separator, so the disk number and file name come back as one field.
  EXPECT_STREQ(field, "1:VELTAMO.EXE");
  EXPECT_TRUE(InfGetField(line, 2, field, sizeof field));
  EXPECT_STREQ(field, "0:");
  line = InfNextLine(line);
  EXPECT_TRUE(InfGetField(line, 1, field, sizeof field));
  EXPECT_STREQ(field, "#disk2files");
  EXPECT_EQ(InfNextLine(line), nullptr);

  line = InfFindSection(nullptr, "disk2files");
  EXPECT_TRUE(InfGetField(line, 2, field, sizeof field));
  // The blank was outside quotes and went during compaction; the quoted names in this description
  // keep theirs.
  EXPECT_STREQ(field, "samplecalendar");

  EXPECT_EQ(InfCountLines(InfFindSection(nullptr, "progman.groups")), 1);
  line = InfFindSection(nullptr, "Veltamo");
  EXPECT_TRUE(InfGetField(line, 1, field, sizeof field));
  EXPECT_STREQ(field, "Veltamo Calendar");
  EXPECT_TRUE(InfGetField(line, 2, field, sizeof field));
  EXPECT_STREQ(field, "VELTAMO.EXE");
  // The line has one comma outside quotes and therefore two fields; asking for a third reports
  // that it is absent.
  EXPECT_FALSE(InfGetField(line, 3, field, sizeof field));
  InfCurrent = nullptr;
}

}  // namespace
