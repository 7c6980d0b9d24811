// veltamo-ical as built, on real files: its command line, exports that an independent expander
// shows day by day as the calendar does, round trips that keep every item and hidden occurrence,
// imports of files written by other programs, and the files it refuses without writing anything.
#include <sys/mount.h>

#include "ical_fixture.h"

namespace {

using namespace icaltest;

// Items of every kind the calendar holds, with the edge cases of its rules.
std::vector<Record> EveryKind() {
  // Builds an item that repeats by weekday: day 0 means it has no day of the month, weekdays count
  // with Monday as 1 and Friday as 5, and weeks run from 1 to 5. No month is checked yet, so each
  // caller below adds its own.
  auto weekdays = [](std::initializer_list<int> days, std::initializer_list<int> weeks, const std::string& text) {
    Record r = Repeating(0, text);
    for (int w : days) r.weekday(w);
    for (int k : weeks) r.week(k);
    return r;
  };
  // A hidden mask has one bit for each occurrence of a weekday in the month, set where the item
  // shows: 31 shows all five, and 31 ^ 16 = 15 clears the fifth. An item on a day of the month
  // uses the bit of that day's place, (30 - 1) / 7 + 1 = 5 for the 30th. April has no 31st, so the
  // day to hide is the 30th.
  Record on31 = Repeating(31, "Rent on the 31st");
  on31.allMonths().hidden(1993, 4, 31 ^ 16);  // the 30th of April 1993 is the 5th Friday: hidden
  // February is always too short for this day and August never is, so one rule has to cover both
  // cases.
  Record on30 = Repeating(30, "Feb 30th");
  on30.month(2).month(8);
  // As the 29th is the fifth of its weekday, the mask for February 2000 hides the leap day itself.
  // The other Februaries test the same rule in years with and without that day.
  Record on29 = Repeating(29, "on 29");
  on29.month(2).month(6).hidden(2000, 2, 31 ^ 16);
  // January 1993 begins on a Friday, so its fifth Friday is the 29th, the one day this mask hides.
  // Months with only four Fridays have no occurrence at all.
  Record fifthFriday = weekdays({5}, {5}, "5th Friday");
  fifthFriday.allMonths().hidden(1993, 1, 31 ^ 16);
  // One mask serves all weekdays of an item: clearing bit 1 for March 1995 hides both Wednesday
  // the 1st and Monday the 6th.
  Record monWed = weekdays({1, 3}, {1, 3}, "Mon & Wed, 1st and 3rd");
  monWed.month(3).month(11).hidden(1995, 3, 31 ^ 1);  // both 1st occurrences of March 1995
  // The masks hide 9 March 1993, the second Tuesday, and 22 December 2009, the fourth. December
  // 2009 is the last month with a mask in the record: (2009 - 1990) * 12 + 11 = 239, the last of
  // 240 bytes.
  Record tuesdays = weekdays({2}, {1, 2, 3, 4, 5}, "Every Tuesday");
  tuesdays.allMonths().hidden(1993, 3, 31 ^ 2).hidden(2009, 12, 31 ^ 8);
  // With week 2 flagged as 2 and week 4 still flagged as 1, only the fourth Thursday of July is
  // left to show. An export that took any non-zero week flag would add the second Thursday and
  // differ from the calendar.
  Record loose = weekdays({4}, {2, 4}, "loose flags");
  loose.b[0] = 7;  // the month loading takes any non-zero repeating, weekday and month flag,
  loose.weekday(4, 9).week(2, 2).month(7, 5);  // but a week flag only as 1
  Record day15 = Repeating(15, "Pay day");
  day15.month(1).month(4).month(7).month(10);
  // This item and the next can never fall on a day, one for want of a month and the other for want
  // of a weekday. The export must name and skip them instead of writing a rule that some programs
  // would read as every month or every day.
  Record noMonth = Repeating(12, "no month");
  Record noWeekday = weekdays({}, {1}, "no weekday");
  noWeekday.allMonths();
  // The tests below rely on this order. Of the 16 records, the fifth, \"no such day\", and the
  // last two are not exported, which leaves 13. So the twin, record 5 from zero, is exported event
  // 4, and the loose flags, record 12, become event 11.
  return {Single(15, 3, 1993, "Dentist at 10 \x80 caf\xe9 \x99"),  // Windows-1252's euro, é and ™
          Single(29, 2, 1996, "Leap day"),
          Single(1, 1, 1985, "Before the masked years"),
          Single(31, 12, 2012, "After them"),
          Single(30, 2, 1995, "no such day"),
          Single(15, 3, 1993, "Dentist at 10 \x80 caf\xe9 \x99"),  // a twin: its own UID
          on31, on30, on29, fifthFriday, monWed, tuesdays, loose, day15, noMonth, noWeekday};
}

// Nothing here touches a calendar: help and version go to standard output with status 0, while a
// wrong command line gives status 2 and leaves standard output empty. Status 1 is kept for runs
// that start but fail, as the later tests expect.
TEST(IcalCommandLine, HelpVersionAndUnknownOptions) {
  e2e::ToolResult help = e2e::RunTool({VELTAMO_ICAL, "--help"});
  EXPECT_EQ(help.status, 0);
  // A result of 0 from rfind with start position 0 means the output begins with this text, so the
  // usage line must come first.
  EXPECT_EQ(help.output.rfind("Usage: veltamo-ical export [CALFILE] [-o FILE.ics]\n", 0), 0u) << help.output;
  EXPECT_NE(help.output.find("--vdir DIR"), std::string::npos);
  EXPECT_TRUE(help.errors.empty());
  e2e::ToolResult version = e2e::RunTool({VELTAMO_ICAL, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "veltamo-ical (Veltamo) 2.0\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"export", "--frobnicate"}, "unknown option --frobnicate"},
      {{}, "no command given"},
      {{"convert"}, "unknown command convert"},
      {{"import"}, "import needs a FILE.ics"},
      {{"export", "a.cal", "b.cal"}, "too many files given"},
      {{"export", "-o"}, "-o needs a file"},
      {{"import", "--vdir", "d", "-o", "x.ics"}, "--vdir and --output do not go together"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The cases list only what the user types, so the program's path goes in front as the first
    // argument.
    args.insert(args.begin(), VELTAMO_ICAL);
    e2e::ToolResult r = e2e::RunTool(args);
    EXPECT_EQ(r.status, 2) << c.message;
    // The message has to be a whole line after the program's name, but other lines may stand
    // around it, so the cases do not depend on what else is printed.
    EXPECT_NE(r.errors.find(std::string("veltamo-ical: ") + c.message + "\n"), std::string::npos) << r.errors;
    EXPECT_TRUE(r.output.empty());
  }
}

// Each test gets its own fixture and so starts from a fresh veltamo.cal with all 16 records of
// EveryKind, which it may overwrite without affecting the others.
class IcalExportTest : public IcalTest {
 protected:
  void SetUp() override {
    IcalTest::SetUp();
    WriteHostFile(Path("veltamo.cal"), FileOf(EveryKind()));
  }
};

// The same days are worked out twice, by the calendar's own rules from the data file and by a
// separate iCalendar library from the export. An error in the exported rules shows up as a
// differing line even if the tool's own import would read it back without complaint.
TEST_F(IcalExportTest, AnIndependentExpanderShowsEveryDayAsTheCalendarDoes) {
  if (expander_.empty()) GTEST_SKIP() << "python3-icalendar and python3-recurring-ical-events are not installed";
  e2e::ToolResult r = Tool({"export", "veltamo.cal", "-o", "all.ics"});
  ASSERT_EQ(r.status, 0) << r.errors;
  // The skipped items are told in the order of the file, with the totals last. Skipping them does
  // not make the export fail: the status above is still 0.
  EXPECT_EQ(Lines(r.errors), (std::vector<std::string>{
                                 "veltamo-ical: item \"no such day\": a single item whose date is no day of the calendar: not exported",
                                 "veltamo-ical: item \"no month\": a repeating item with no month checked: not exported",
                                 "veltamo-ical: item \"no weekday\": a repeating item with no weekday checked: not exported",
                                 "veltamo-ical: exported 13, skipped 3"}));
  // The masked years and some on either side, where every occurrence shows.
  std::vector<std::string> calendar = CalendarDays("veltamo.cal", 1984, 2014);
  // Keeps the comparison from passing on two empty or badly shortened lists. The Tuesdays alone
  // give about 1,600 days in these 31 years.
  ASSERT_GT(calendar.size(), 2500u);
  EXPECT_EQ(ExpandedDays(Path("all.ics"), 1984, 2014), calendar);
}

// A sync matches events by UID, so a UID must depend on the item itself and not on its place in
// the file or on its neighbours. The test removes an item near the front, adds one at the end and
// then hides a day, and compares the lists each time.
TEST_F(IcalExportTest, UidsStayWhenOtherItemsComeAndGo) {
  auto uids = [&]() {
    // Without -o the events go to standard output, which is read here; the messages go to standard
    // error and do not mix with them.
    e2e::ToolResult r = Tool({"export", "veltamo.cal"});
    EXPECT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> found;
    for (const std::string& line : Lines(r.output))
      if (line.rfind("UID:", 0) == 0) found.push_back(line.substr(4, line.size() - 5));  // without the CR
    return found;
  };
  std::vector<std::string> before = uids();
  ASSERT_EQ(before.size(), 13u);
  EXPECT_NE(before[0], before[4]);  // the twins: the same hash, one counted
  // Items with the same content would get the same UID, so the second one carries a count. Both
  // twins stay in the calendar throughout, which keeps the count the same.
  EXPECT_EQ(before[4], before[0] + "-2");
  std::vector<Record> fewer = EveryKind();
  // No skipped record comes before the leap day, so it has index 1 both here and in the list of
  // UIDs. That is why the same index is erased from before further down.
  fewer.erase(fewer.begin() + 1);  // the leap day goes
  fewer.push_back(Single(1, 5, 1999, "new"));
  WriteHostFile(Path("veltamo.cal"), FileOf(fewer));
  std::vector<std::string> after = uids();
  before.erase(before.begin() + 1);
  // The new item was put last and so is exported last. Without it, and without the leap day in
  // before, the two lists must match one for one.
  after.pop_back();
  EXPECT_EQ(after, before);
  // Hiding one more occurrence changes the event, not its UID.
  fewer[10].hidden(2001, 5, 31 ^ 4);
  // Index 10 is the item for every Tuesday, now that the leap day is gone. The mask 31 ^ 4 clears
  // its third occurrence in May 2001, the 15th.
  WriteHostFile(Path("veltamo.cal"), FileOf(fewer));
  std::vector<std::string> hidden = uids();
  hidden.pop_back();
  EXPECT_EQ(hidden, before);
}

TEST_F(IcalExportTest, RoundTripKeepsEveryItemAndHiddenOccurrence) {
  // Fixes the time that the export writes, so that two exports made at different moments can be
  // compared byte for byte.
  std::vector<std::string> epoch = {"SOURCE_DATE_EPOCH=1700000000"};
  ASSERT_EQ(Tool({"export", "veltamo.cal", "-o", "first.ics"}, epoch).status, 0);
  e2e::ToolResult in = Tool({"import", "first.ics", "copy.cal"});
  ASSERT_EQ(in.status, 0) << in.errors;
  // The two single items outside the years are those of 1985 and 2012. They are imported all the
  // same and only mentioned, since the calendar file can hold dates that it does not show.
  EXPECT_EQ(Lines(in.errors), (std::vector<std::string>{
                                 "veltamo-ical: imported 13, expanded 0, skipped 0; 13 items added to copy.cal",
                                 "veltamo-ical: 2 single items lie outside 1990-2009, the years the calendar shows"}));
  ASSERT_EQ(Tool({"export", "copy.cal", "-o", "second.ics"}, epoch).status, 0);
  // Equal bytes mean that the order, the UIDs and the hidden days all came through, and not just
  // the visible days compared next.
  EXPECT_EQ(ReadHostFile(Path("second.ics")), ReadHostFile(Path("first.ics")));
  EXPECT_EQ(CalendarDays("copy.cal", 1984, 2014), CalendarDays("veltamo.cal", 1984, 2014));
  // Imported as the Items dialog saves: the header, then whole records, flags 0 or 1.
  Bytes copy = ReadHostFile(Path("copy.cal"));
  ASSERT_EQ(copy.size(), 49u + 13 * 349u);
  EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 49), Header());
  EXPECT_EQ(copy[49 + 349 * 11], 1);  // the loose flags' record
  // Byte 0 of a record is the repeating flag and the weekdays follow from byte 1 with Sunday
  // first, so 1 + 4 is Thursday. The source file had 7 and 9 in these two places; the import
  // writes plain ones.
  EXPECT_EQ(copy[49 + 349 * 11 + 1 + 4], 1);
  // Its own export read back into the same file adds nothing.
  e2e::ToolResult again = Tool({"import", "second.ics", "copy.cal"});
  // Skipping events that are already there is a success. This differs from an import in which no
  // event could be used, which ends with status 1.
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(Lines(again.errors).back(), "veltamo-ical: imported 0, expanded 0, skipped 13; 0 items added to copy.cal");
  EXPECT_EQ(ReadHostFile(Path("copy.cal")), copy);
}

// An export lands whole or not at all: a failed write to standard output is said, and on a disk
// too small the export it would replace stays as it was, with nothing left beside it.
TEST_F(IcalExportTest, AFailedWriteIsSaidAndLeavesTheOldExportWhole) {
  std::vector<Record> many;
  // Days stop at 28, so that each date exists in its month and no item is skipped: the last, i =
  // 299, falls on 20 November.
  for (int i = 0; i < 300; ++i) many.push_back(Single(1 + i % 28, 1 + i / 28 % 12, 1993, "Item " + std::to_string(i)));
  WriteHostFile(Path("many.cal"), FileOf(many));
  // Every write to /dev/full fails with a full disk's error. The tool's path arrives as $0, and
  // exec puts the tool in the shell's place, so the status read below is the tool's own.
  e2e::ToolResult full = e2e::RunTool({"/bin/sh", "-c", "exec \"$0\" export many.cal >/dev/full", VELTAMO_ICAL});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(Lines(full.errors), (std::vector<std::string>{"veltamo-ical: standard output: No space left on device"}));
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  std::string disk = Path("disk");
  std::filesystem::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs here";
  // The 300 events need about 90 KB; the old export, of the other calendar, fits.
  e2e::ToolResult small = Tool({"export", "veltamo.cal", "-o", "disk/all.ics"});
  // The small export must succeed first, or there would be no old file whose survival could be
  // checked.
  ASSERT_EQ(small.status, 0) << small.errors;
  Bytes before = ReadHostFile(disk + "/all.ics");
  e2e::ToolResult r = Tool({"export", "many.cal", "-o", "disk/all.ics"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.errors).back(), "veltamo-ical: " + disk + "/all.ics: No space left on device");
  EXPECT_EQ(ReadHostFile(disk + "/all.ics"), before);
  // The iterator also returns names that begin with a dot, so a hidden temporary file would raise
  // the count above 1.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), std::filesystem::directory_iterator()), 1)
      << "nothing of the new export stays beside it";
  umount(disk.c_str());
}

class IcalImportTest : public IcalTest {};

TEST_F(IcalImportTest, FilesOfOtherProgramsShowAsTheyExpand) {
  if (expander_.empty()) GTEST_SKIP() << "python3-icalendar and python3-recurring-ical-events are not installed";
  // The messages account for the items: family.ics expands into 36 + 20 + 6 + 3 = 65 single items,
  // and its 6 directly imported events make the other 12 of the 77. The literal for office.ics is
  // split before \"berlingen\" because b and e are hex digits and would be taken into the escape
  // \\x9c.
  struct Case {
    const char* sample;
    std::vector<std::string> told;  // what the tool says, in order
  } cases[] = {
      {"office.ics",
       {"veltamo-ical: \"Quarterly review with the whole department of \xc3\x9c" "berlingen and Z\xc3\xbcrich offices \xe2\x80\x93 "
        "please bring the figures\": text cut to 79 characters",
        "veltamo-ical: imported 3, expanded 0, skipped 0; 5 items added to office.cal"}},
      {"family.ics",
       {"veltamo-ical: \"Club evening\": its rule FREQ=MONTHLY;UNTIL=20011231;BYDAY=-1FR has no Veltamo form: expanded into 36 single items for 1990-2009",
        "veltamo-ical: \"Bins\": its rule FREQ=WEEKLY;COUNT=20;INTERVAL=2 has no Veltamo form: expanded into 20 single items for 1990-2009",
        "veltamo-ical: \"Meter reading\": its rule FREQ=MONTHLY;COUNT=6;BYMONTHDAY=31 has no Veltamo form: expanded into 6 single items for 1990-2009",
        "veltamo-ical: \"Dentist\": its recurrence has no Veltamo form: expanded into 3 single items for 1990-2009",
        "veltamo-ical: imported 6, expanded 4, skipped 0; 77 items added to family.cal"}},
      {"travel.ics",
       {"veltamo-ical: \"Cancelled tour\": cancelled: skipped",
        "veltamo-ical: imported 1, expanded 0, skipped 1; 2 items added to travel.cal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    // Cuts the four characters of \".ics\", so that each sample is imported into a new calendar of
    // its own name.
    std::string calendar = std::string(c.sample, std::strlen(c.sample) - 4) + ".cal";
    e2e::ToolResult r = Tool({"import", Sample(c.sample), calendar});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.errors), c.told);
    // The range is the one the tool expands into. Beyond 2009 the independent expander could go on
    // with a rule for which the calendar holds only single items.
    EXPECT_EQ(CalendarDays(calendar, 1990, 2009), ExpandedDays(Sample(c.sample), 1990, 2009));
  }
}

TEST_F(IcalImportTest, RepeatingRulesBecomeRepeatingItems) {
  // The family's rules that have a Veltamo form are one record each, not hundreds of single ones.
  ASSERT_EQ(Tool({"import", Sample("family.ics"), "veltamo.cal"}).status, 0);
  Bytes file = ReadHostFile(Path("veltamo.cal"));
  int repeating = 0;
  // Adds up the first byte of each record, which works as a count because the import writes that
  // flag as 0 or 1. An item has one set of weeks for all its weekdays, so an event whose weekdays
  // need different weeks takes two records.
  for (size_t at = 49; at + 349 <= file.size(); at += 349) repeating += file[at];
  // The birthday, the rent, the choir (two records: its weekdays' weeks differ), the evening
  // course and mother's day.
  EXPECT_EQ(repeating, 6);
}

// Each bad file is tried on a calendar that exists and on one that does not: the first must keep
// its bytes and the second must not be created. The error is compared whole, so nothing else may
// be printed either.
TEST_F(IcalImportTest, RefusedFilesWriteNothing) {
  Bytes garbage = {'h', 'e', 'l', 'l', 'o', '\n'};
  Bytes truncated = ReadHostFile(Sample("family.ics"));
  // Half of a real file begins correctly but breaks off, so a check of the first line alone would
  // accept it.
  truncated.resize(truncated.size() / 2);
  Bytes withNul = ReadHostFile(Sample("travel.ics"));
  withNul[100] = 0;
  // A vCard has the same line syntax with BEGIN and END, so it can only be told apart by the kind
  // of component it holds.
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nEND:VCARD\r\n";
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {{"empty.ics", {}}, {"garbage.ics", garbage}, {"truncated.ics", truncated},
               {"nul.ics", withNul}, {"card.vcf", Bytes(card.begin(), card.end())}};
  Bytes calendar = FileOf({Single(1, 2, 1993, "kept")});
  WriteHostFile(Path("veltamo.cal"), calendar);
  for (const Case& c : cases) {
    WriteHostFile(Path(c.name), c.bytes);
    for (const char* target : {"veltamo.cal", "missing.cal"}) {
      e2e::ToolResult r = Tool({"import", c.name, target});
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_EQ(r.errors, std::string("veltamo-ical: ") + c.name + ": not an iCalendar file\n");
    }
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), calendar);
    EXPECT_FALSE(std::filesystem::exists(Path("missing.cal")));
  }
  // A data file that the calendar rejects takes nothing and gives nothing.
  Bytes foreign = FileOf({Single(1, 2, 1993, "x")}, Bytes(49, 'x'));
  // The header is replaced by 49 other bytes, the right length, and a good record follows. Only
  // the content of the header can give the file away, and both import and export must look at it
  // before they write.
  WriteHostFile(Path("foreign.cal"), foreign);
  e2e::ToolResult in = Tool({"import", Sample("travel.ics"), "foreign.cal"});
  EXPECT_EQ(in.status, 1);
  EXPECT_EQ(in.errors, "veltamo-ical: foreign.cal: File Error: This is not a Veltamo datafile.\n");
  EXPECT_EQ(ReadHostFile(Path("foreign.cal")), foreign);
  e2e::ToolResult out = Tool({"export", "foreign.cal", "-o", "out.ics"});
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.errors, "veltamo-ical: foreign.cal: File Error: This is not a Veltamo datafile.\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.ics")));
  e2e::ToolResult none = Tool({"export", "nothing.cal"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.errors, "veltamo-ical: nothing.cal: no such file\n");
  EXPECT_TRUE(none.output.empty());
}

TEST_F(IcalImportTest, BrokenEventsAreSkippedAndTold) {
  // Event c runs from 1 January to 1 June 1996, and its end date is not part of it: 31 + 29 + 31 +
  // 30 + 31 = 152 days. Event d falls on every second day without end, about 2,557 times up to
  // 2009 and so over the limit of 1000. Event e begins after the years shown.
  std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:garbage\r\nSUMMARY:bad start\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:19960101\r\nDTEND;VALUE=DATE:19960601\r\nSUMMARY:long\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:19960101\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\nSUMMARY:too many\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;VALUE=DATE:20150101\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:later\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  WriteHostFile(Path("broken.ics"), Bytes(ics.begin(), ics.end()));
  e2e::ToolResult r = Tool({"import", "broken.ics", "veltamo.cal"});
  // One usable event is enough for status 0, here the long one, which counts as imported even
  // though it was shortened.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.errors),
            (std::vector<std::string>{
                "veltamo-ical: \"bad start\": no start date: skipped",
                "veltamo-ical: \"no start\": no start date: skipped",
                "veltamo-ical: \"long\": lasts 152 days: its first 31 imported",
                "veltamo-ical: \"too many\": its rule FREQ=DAILY;INTERVAL=2 has no Veltamo form and would need more than 1000 single items in 1990-2009, the limit: skipped",
                "veltamo-ical: \"later\": its rule FREQ=DAILY;COUNT=3 has no Veltamo form and no occurrence in 1990-2009: skipped",
                "veltamo-ical: imported 1, expanded 0, skipped 4; 31 items added to veltamo.cal"}));
  // The shortened event is stored as one single item for each of its 31 days, and the four skipped
  // ones leave no record.
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")).size(), 49u + 31 * 349u);
}

// The tool expands into the calendar's years and names them: under a date of 2027 they run to
// 2042, unless the calendar's settings pin the original's 2009.
TEST_F(IcalImportTest, ExpansionsKeepToTheCalendarsYearsAndNameThem) {
  // Event e lies after 2009 but before 2042. Event f begins on 30 December 2042 and would next
  // fall on 1 January 2043, so exactly one of its days is inside the range.
  std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
      "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;VALUE=DATE:20150101\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:later\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20421230\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\nSUMMARY:edge\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  WriteHostFile(Path("later.ics"), Bytes(ics.begin(), ics.end()));
  e2e::ToolResult r = Tool({"import", "later.ics", "veltamo.cal"}, {"W16_DATE=2027-01-04"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.errors),
            (std::vector<std::string>{
                "veltamo-ical: \"later\": its rule FREQ=DAILY;COUNT=3 has no Veltamo form: expanded into 3 single items for 1990-2042",
                "veltamo-ical: \"edge\": its rule FREQ=DAILY;INTERVAL=2 has no Veltamo form: expanded into 1 single items for 1990-2042",
                "veltamo-ical: imported 0, expanded 2, skipped 0; 4 items added to veltamo.cal"}));
  // The range goes one year past the last one shown, so a day wrongly expanded into 2043 would
  // appear in the list.
  EXPECT_EQ(CalendarDays(Path("veltamo.cal"), 2015, 2043),
            (std::vector<std::string>{"2015-01-01\tlater", "2015-01-02\tlater", "2015-01-03\tlater", "2042-12-30\tedge"}));

  // The setting is made only now, after the first import has run without it. The second import
  // goes into another file, so nothing it reports can come from events that were already there.
  WritePrivateProfileString("Options", "LastYear", "2009", "veltamo.ini");
  r = Tool({"import", "later.ics", "pinned.cal"}, {"W16_DATE=2027-01-04"});
  EXPECT_EQ(r.status, 1) << "a file of events of which none came in is a failed import";
  EXPECT_EQ(Lines(r.errors),
            (std::vector<std::string>{
                "veltamo-ical: \"later\": its rule FREQ=DAILY;COUNT=3 has no Veltamo form and no occurrence in 1990-2009: skipped",
                "veltamo-ical: \"edge\": its rule FREQ=DAILY;INTERVAL=2 has no Veltamo form and no occurrence in 1990-2009: skipped",
                "veltamo-ical: imported 0, expanded 0, skipped 2; 0 items added to pinned.cal"}));
}

// A phone's weekly meeting, cancelled once in 2028, through the vdir under a date of 2027: the
// calendar hides that day beside veltamo.cal (whose one record is as the Items dialog saves it),
// exports it as an EXDATE, and the export read into another calendar shows the same days.
TEST_F(IcalImportTest, AWeeklyEventWithAnExceptionIn2028RoundTripsThroughTheVdir) {
  std::vector<std::string> today = {"W16_DATE=2027-01-04", "SOURCE_DATE_EPOCH=1700000000"};
  std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//Calendar 1.0//EN\r\n"
      "BEGIN:VEVENT\r\nUID:meeting@phone\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\n"
      "DTEND;VALUE=DATE:20270106\r\nRRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:20280314\r\nSUMMARY:Team meeting\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  std::filesystem::create_directories(Path("phone"));
  WriteHostFile(Path("phone/meeting.ics"), Bytes(ics.begin(), ics.end()));
  e2e::ToolResult in = Tool({"import", "--vdir", "phone", "veltamo.cal"}, today);
  ASSERT_EQ(in.status, 0) << in.errors;
  EXPECT_EQ(Lines(in.errors).back(), "veltamo-ical: imported 1, expanded 0, skipped 0; 1 items added to veltamo.cal");
  Bytes data = ReadHostFile(Path("veltamo.cal"));
  // One record holds the whole series; an expansion into single items would make the file far
  // longer.
  ASSERT_EQ(data.size(), 49u + 349u);
  EXPECT_EQ(data[49], 1);  // repeating, on Tuesdays
  EXPECT_EQ(data[49 + 1 + 2], 1);
  // A record has masks for 1990 to 2009 only, so a day hidden in 2028 has no place in it and is
  // kept in this second file.
  EXPECT_TRUE(std::filesystem::exists(Path("veltamo.hid")));
  std::vector<std::string> days = CalendarDays(Path("veltamo.cal"), 2026, 2042);
  // The calendar's lines have the form date, tab, text, so a day counts as shown only with this
  // very title.
  auto shown = [&](const std::vector<std::string>& list, const std::string& day) {
    return std::find(list.begin(), list.end(), day + "\tTeam meeting") != list.end();
  };
  EXPECT_FALSE(shown(days, "2028-03-14"));
  EXPECT_TRUE(shown(days, "2028-03-07"));
  EXPECT_TRUE(shown(days, "2028-03-21"));
  EXPECT_TRUE(shown(days, "2042-12-30"));
  EXPECT_FALSE(shown(days, "2026-12-29")) << "the days before its start are hidden too";
  // Counts all Tuesdays from 2027 to 2042. The series begins on 5 January 2027, the first Tuesday
  // of that year, so the calendar must show every one of them except the cancelled day.
  size_t tuesdays = 0;
  for (int year = 2027; year <= 2042; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= MonthLength(static_cast<SHORT>(month), static_cast<SHORT>(year)); ++day)
        tuesdays += DayOfWeek(static_cast<SHORT>(month), static_cast<SHORT>(day), static_cast<SHORT>(year)) == 2;
  EXPECT_EQ(days.size(), tuesdays - 1);
  // Only the comparison with the other expander depends on the Python packages; the rest of the
  // test runs without them.
  if (!expander_.empty()) {
    EXPECT_EQ(ExpandedDays(Path("phone/meeting.ics"), 2026, 2042), days);
  }

  e2e::ToolResult out = Tool({"export", "--vdir", "out", "veltamo.cal"}, today);
  ASSERT_EQ(out.status, 0) << out.errors;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Path("out")))
    if (entry.path().extension() == ".ics") files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 1u);
  Bytes exported = ReadHostFile(files[0]);
  std::vector<std::string> lines = Lines(std::string(exported.begin(), exported.end()));
  // Lines splits at the line feed, so the carriage return of the iCalendar line end is still part
  // of the text to find.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "EXDATE;VALUE=DATE:20280314\r"), lines.end());
  if (!expander_.empty()) {
    EXPECT_EQ(ExpandedDays(files[0], 2026, 2042), days);
  }
  e2e::ToolResult back = Tool({"import", files[0], "copy.cal"}, today);
  ASSERT_EQ(back.status, 0) << back.errors;
  // Starting in 1990 also compares the years before the meeting began. A copy that lost the hidden
  // days before 5 January 2027 would show Tuesdays there.
  EXPECT_EQ(CalendarDays(Path("copy.cal"), 1990, 2042), CalendarDays(Path("veltamo.cal"), 1990, 2042));
}

// Imports started at once into one calendar: each holds the lock from reading to its last write,
// so no item and no day hidden after 2009 is lost to another's rewrite.
TEST_F(IcalImportTest, ImportsAtOnceKeepEveryItemAndItsDayHiddenAfter2009) {
  constexpr int kImports = 8;
  std::vector<e2e::Child> imports;
  for (int i = 0; i < kImports; ++i) {
    char exdate[16];
    // The product is taken before the remainder, so the days are 1, 8, 15 and 22 and then the same
    // again for the last four. All of them are Tuesdays in January 2030 and so belong to the
    // weekly series.
    std::snprintf(exdate, sizeof exdate, "203001%02d", 1 + 7 * i % 28);
    std::string text = "Weekly " + std::to_string(i);
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:w" + std::to_string(i) +
                      "\r\nDTSTART;VALUE=DATE:20270105\r\nRRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:" + exdate +
                      "\r\nSUMMARY:" + text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::string name = Path("w" + std::to_string(i) + ".ics");
    WriteHostFile(name, Bytes(ics.begin(), ics.end()));
    imports.emplace_back(std::vector<std::string>{VELTAMO_ICAL, "import", name, Path("veltamo.cal")},
                         std::vector<std::string>{"W16_DATE=2027-01-04"});
  }
  // The waiting starts only after all eight have been launched, so that they compete for the file.
  for (e2e::Child& c : imports) EXPECT_EQ(c.Wait(60000), 0);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")).size(), 49u + kImports * 349u);
  std::vector<std::string> days = CalendarDays(Path("veltamo.cal"), 2030, 2030);
  for (int i = 0; i < kImports; ++i) {
    std::string text = "Weekly " + std::to_string(i);
    std::vector<std::string> january;
    // The date takes the first ten characters and a tab follows, so the text begins at 11. It is
    // compared whole, which keeps the eight series apart.
    for (const std::string& d : days)
      if (d.rfind("2030-01-", 0) == 0 && d.substr(11) == text) january.push_back(d.substr(0, 10));
    std::vector<std::string> want;
    // The Tuesdays of that month are 1, 8, 15, 22 and 29. For i = 5 the hidden day is 1 + 35 % 28
    // = 8, which leaves 1, 15, 22 and 29.
    for (int day = 1; day <= 29; day += 7)
      if (day != 1 + 7 * i % 28) want.push_back("2030-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
    EXPECT_EQ(january, want) << text;
  }
}

// With 77 records the file would take 49 + 77 * 349 = 26,922 bytes, more than the 16 KB disk, so
// the write fails after the events have been read and converted.
TEST_F(IcalImportTest, AFullDiskLeavesTheCalendarAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  std::string disk = Path("disk");
  std::filesystem::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs here";
  // The family's 77 items need 27 KB: the disk takes the header and some of the records. An
  // import is all or nothing, into a calendar that was there and into one it would make.
  Bytes before = FileOf({Single(4, 3, 1993, "kept"), Single(5, 3, 1993, "kept too")});
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing);
    if (existing) WriteHostFile(disk + "/veltamo.cal", before);
    e2e::ToolResult r = Tool({"import", Sample("family.ics"), "disk/veltamo.cal"});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> told = Lines(r.errors);
    // Stops the test before the next line reaches for the last message but one.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2], "veltamo-ical: disk/veltamo.cal: File Error: Couldn't write Veltamo data file.");
    // The first counts tell how the events were converted, which had succeeded; only the number of
    // items added shows that nothing was stored.
    EXPECT_EQ(told.back(), "veltamo-ical: imported 6, expanded 4, skipped 0; 0 items added to disk/veltamo.cal");
    if (existing) {
      EXPECT_EQ(ReadHostFile(disk + "/veltamo.cal"), before);
      // Clears the disk for the second round, which needs the calendar to be missing.
      std::filesystem::remove(disk + "/veltamo.cal");
    } else {
      EXPECT_FALSE(std::filesystem::exists(disk + "/veltamo.cal"));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), std::filesystem::directory_iterator()), 0)
        << "nothing of the new file stays beside it";
  }
  // A folder cannot be removed while a disk is mounted on it.
  umount(disk.c_str());
}

}  // namespace
