// veltamo-ical's import of iCalendar as other programs write it: small files, each of one shape
// that was once read wrong, compared day by day with an independent expander; line ends of every
// kind; what cannot be read, told on one line and reflected in the exit code; and hostile files,
// each read within bounds of time and memory that the test measures.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

#include "ical_fixture.h"

namespace {

using namespace icaltest;

const char kHead[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Fixtures//EN\r\n";
const char kTail[] = "END:VCALENDAR\r\n";

// A VEVENT of the lines given.
std::string Event(std::initializer_list<const char*> lines) {
  // Every event built here carries the same DTSTAMP, so a fixture that needs another stamp spells
  // out its VEVENT by hand.
  std::string event = "BEGIN:VEVENT\r\nDTSTAMP:20200101T000000Z\r\n";
  // The lines are copied before the call returns, so a caller may pass c_str() of a temporary
  // string. A line that starts with a blank continues the one before it, which is how a folded
  // text is written.
  for (const char* line : lines) event.append(line).append("\r\n");
  return event + "END:VEVENT\r\n";
}

std::string Calendar(const std::string& body) { return kHead + body + kTail; }

// Copies byte for byte without conversion, so bytes that are no UTF-8 and bare line ends reach the
// tool as written.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string ReadHostFileText(const std::string& name) {
  Bytes bytes = ReadHostFile(name);
  return std::string(bytes.begin(), bytes.end());
}

// khal's VTIMEZONE: only the summer time of the months around the event.
const char kSummerOnlyLondon[] =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/London\r\nBEGIN:DAYLIGHT\r\nDTSTART:19990328T010000\r\n"
    "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nTZNAME:BST\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// A zone name that no zone database knows, as a common mail program writes it.
const char kWindowsZone[] =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// One import and what must come of it: the messages are compared in full and in order, the days
// with the expander's reading of the same file or of its reference.
struct Fixture {
  const char* name;
  std::string ics;
  // What the expander reads instead, when it cannot read the file as meant (empty: the file).
  std::string reference;
  std::vector<std::string> told;  // every line the tool says
};

// The counts follow from the dates. "Weekly" falls on 4, 11, 18 and 25 January and 1 February; the
// 11th is moved, so 4 items come from the rule and 1 from the moved occurrence. "Third day" has 6
// dates from the 4th to the 19th, less the moved 10th. "Old export" ends at 20:00 on 31 January in
// New York, leaving 4 dates, one of them moved. A moved occurrence adds an item but is not counted
// as imported or expanded.
std::vector<Fixture> Fixtures() {
  // "Version 2" wins by its SEQUENCE although "Version 1" has the later stamp; without a SEQUENCE
  // the later stamp wins. "Periods" takes one day each on 1 and 5 March, then three, since 28
  // hours from 23:00 Berlin time on the 10th end on the 12th. "Holiday" has 15 last Mondays from
  // 1995 to 2009 plus its start, which is none of them. "two lines" runs from 2 March to 10 April,
  // its DTEND being exclusive: 40 days, of which 31 are kept.
  return {
      {"moved occurrence named in its zone, COUNT",
       Calendar(Event({"UID:m1", "DTSTART;TZID=America/New_York:19990104T100000",
                       "DTEND;TZID=America/New_York:19990104T110000", "RRULE:FREQ=WEEKLY;COUNT=5", "SUMMARY:Weekly"}) +
                Event({"UID:m1", "RECURRENCE-ID;TZID=America/New_York:19990111T100000",
                       "DTSTART;TZID=America/New_York:19990112T100000", "DTEND;TZID=America/New_York:19990112T110000",
                       "SUMMARY:Weekly moved"})),
       "",
       {"\"Weekly\": its rule FREQ=WEEKLY;COUNT=5 has no Veltamo form: expanded into 4 single items for 1990-2009",
        "imported 0, expanded 1, skipped 0; 5 items added to out.cal"}},
      {"moved occurrence named in its zone, INTERVAL and UNTIL",
       Calendar(Event({"UID:i1", "DTSTART;TZID=Europe/Paris:19990104T090000",
                       "RRULE:FREQ=DAILY;INTERVAL=3;UNTIL=19990120T235959Z", "SUMMARY:Third day"}) +
                Event({"UID:i1", "RECURRENCE-ID;TZID=Europe/Paris:19990110T090000",
                       "DTSTART;TZID=Europe/Paris:19990111T090000", "SUMMARY:Third day moved"})),
       "",
       {"\"Third day\": its rule FREQ=DAILY;UNTIL=19990120T235959Z;INTERVAL=3 has no Veltamo form: expanded into 5 "
        "single items for 1990-2009",
        "imported 0, expanded 1, skipped 0; 6 items added to out.cal"}},
      {"moved occurrence named by its date",
       Calendar(Event({"UID:d1", "DTSTART;TZID=America/New_York:19990104T200000",
                       "RRULE:FREQ=WEEKLY;UNTIL=19990201T010000Z", "SUMMARY:Old export"}) +
                Event({"UID:d1", "RECURRENCE-ID;VALUE=DATE:19990111", "DTSTART:19990113T100000Z",
                       "SUMMARY:Old export moved"})),
       Calendar(Event({"UID:d1", "DTSTART;TZID=America/New_York:19990104T200000",
                       "RRULE:FREQ=WEEKLY;UNTIL=19990201T010000Z", "SUMMARY:Old export"}) +
                Event({"UID:d1", "RECURRENCE-ID;TZID=America/New_York:19990111T200000", "DTSTART:19990113T100000Z",
                       "SUMMARY:Old export moved"})),
       {"\"Old export\": its rule FREQ=WEEKLY;UNTIL=19990201T010000Z has no Veltamo form: expanded into 3 single "
        "items for 1990-2009",
        "imported 0, expanded 1, skipped 0; 4 items added to out.cal"}},
      {"known zone with a VTIMEZONE of its summer only",
       Calendar(kSummerOnlyLondon +
                Event({"UID:z1", "DTSTART;TZID=Europe/London:19990607T233000",
                       "DTEND;TZID=Europe/London:19990608T000000", "RRULE:FREQ=WEEKLY;COUNT=30", "SUMMARY:Late call"}) +
                Event({"UID:z2", "DTSTART;TZID=Europe/London:19990601T090000", "RRULE:FREQ=MONTHLY;COUNT=10",
                       "SUMMARY:Monthly nine"})),
       Calendar(Event({"UID:z1", "DTSTART;TZID=Europe/London:19990607T233000",
                       "DTEND;TZID=Europe/London:19990608T000000", "RRULE:FREQ=WEEKLY;COUNT=30", "SUMMARY:Late call"}) +
                Event({"UID:z2", "DTSTART;TZID=Europe/London:19990601T090000", "RRULE:FREQ=MONTHLY;COUNT=10",
                       "SUMMARY:Monthly nine"})),
       {"\"Late call\": its rule FREQ=WEEKLY;COUNT=30 has no Veltamo form: expanded into 30 single items for 1990-2009",
        "\"Monthly nine\": its rule FREQ=MONTHLY;COUNT=10 has no Veltamo form: expanded into 10 single items for "
        "1990-2009",
        "imported 0, expanded 2, skipped 0; 40 items added to out.cal"}},
      {"unknown zone from its VTIMEZONE",
       Calendar(kWindowsZone + Event({"UID:w1", "DTSTART;TZID=W. Europe Standard Time:19990104T233000",
                                      "RRULE:FREQ=WEEKLY;COUNT=40", "SUMMARY:Mail zone"})),
       "",
       {"\"Mail zone\": its rule FREQ=WEEKLY;COUNT=40 has no Veltamo form: expanded into 40 single items for 1990-2009",
        "imported 0, expanded 1, skipped 0; 40 items added to out.cal"}},
      {"versions of one event",
       Calendar(Event({"UID:v1", "SEQUENCE:0", "DTSTART;VALUE=DATE:19990301", "SUMMARY:Version 0"}) +
                Event({"UID:v1", "SEQUENCE:2", "DTSTART;VALUE=DATE:19990303", "SUMMARY:Version 2"}) +
                "BEGIN:VEVENT\r\nUID:v1\r\nSEQUENCE:1\r\nDTSTAMP:20200109T000000Z\r\nDTSTART;VALUE=DATE:19990302\r\n"
                "SUMMARY:Version 1\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:v2\r\nDTSTAMP:20200105T000000Z\r\nDTSTART;VALUE=DATE:19990402\r\n"
                "SUMMARY:Stamp late\r\nEND:VEVENT\r\n" +
                Event({"UID:v2", "DTSTART;VALUE=DATE:19990401", "SUMMARY:Stamp early"})),
       Calendar(Event({"UID:v1", "DTSTART;VALUE=DATE:19990303", "SUMMARY:Version 2"}) +
                Event({"UID:v2", "DTSTART;VALUE=DATE:19990402", "SUMMARY:Stamp late"})),
       {"\"Version 2\": 2 older versions of the event (UID v1) replaced by its latest",
        "\"Stamp late\": 1 older version of the event (UID v2) replaced by its latest",
        "imported 2, expanded 0, skipped 0; 2 items added to out.cal"}},
      {"RDATE periods",
       Calendar(Event({"UID:p1", "DTSTART:19990301T100000Z", "DTEND:19990301T110000Z",
                       "RDATE;VALUE=PERIOD:19990305T100000Z/19990305T120000Z,19990310T220000Z/PT28H",
                       "SUMMARY:Periods"})),
       Calendar(Event({"UID:p1", "DTSTART:19990301T100000Z", "DTEND:19990301T110000Z", "SUMMARY:Periods"}) +
                Event({"UID:p2", "DTSTART:19990305T100000Z", "DTEND:19990305T120000Z", "SUMMARY:Periods"}) +
                Event({"UID:p3", "DTSTART:19990310T220000Z", "DURATION:PT28H", "SUMMARY:Periods"})),
       {"\"Periods\": its recurrence has no Veltamo form: expanded into 5 single items for 1990-2009",
        "imported 0, expanded 1, skipped 0; 5 items added to out.cal"}},
      {"a start that is no day of its rule",
       Calendar(Event({"UID:s1", "DTSTART;VALUE=DATE:19950520", "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO",
                       "SUMMARY:Holiday"}) +
                Event({"UID:s2", "DTSTART;VALUE=DATE:19950103", "RRULE:FREQ=MONTHLY;BYMONTHDAY=15", "SUMMARY:Pay day"})),
       "",
       {"\"Holiday\": its rule FREQ=YEARLY;BYDAY=-1MO;BYMONTH=5 has no Veltamo form: expanded into 16 single items "
        "for 1990-2009",
        "imported 1, expanded 1, skipped 0; 18 items added to out.cal"}},
      {"blanks at the ends of a text and a line break in it",
       Calendar(Event({"UID:b1", "DTSTART;VALUE=DATE:19990301", "SUMMARY:  spaced out  "}) +
                Event({"UID:b2", "DTSTART;VALUE=DATE:19990302", "DTEND;VALUE=DATE:19990411",
                       "SUMMARY:two\\nlines"})),
       "",
       {"\"two lines\": lasts 40 days: its first 31 imported",
        "imported 2, expanded 0, skipped 0; 32 items added to out.cal"}},
  };
}

class IcalInputTest : public IcalTest {
 protected:
  // Imports into a calendar that does not exist yet: out.cal of the case before is removed, so its
  // items cannot pass for this one's. The bare names work because the test's folder is the current
  // directory.
  e2e::ToolResult Import(const std::string& name, const std::string& ics) {
    WriteHostFile(Path(name), BytesOf(ics));
    std::filesystem::remove(Path("out.cal"));
    return Tool({"import", name, "out.cal"});
  }
};

// Every message of the tool is one line of its own.
std::vector<std::string> Told(const std::string& errors) {
  std::vector<std::string> told;
  for (const std::string& line : Lines(errors)) {
    // A line break let through from an event's text would split a message in two, and the second
    // part would fail here for lack of the prefix.
    EXPECT_EQ(line.rfind("veltamo-ical: ", 0), 0u) << line;
    // Cuts the 14 characters of the prefix. The minimum keeps substr from throwing on a line
    // shorter than that, so the test goes on and reports it.
    told.push_back(line.substr(std::min(line.size(), std::strlen("veltamo-ical: "))));
  }
  return told;
}

TEST_F(IcalInputTest, EachShapeShowsAsAnIndependentExpanderShowsIt) {
  if (expander_.empty()) GTEST_SKIP() << "python3-icalendar and python3-recurring-ical-events are not installed";
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    e2e::ToolResult r = Import("in.ics", f.ics);
    EXPECT_EQ(r.status, 0);
    // The whole list must match, so an extra message, a missing one or a changed order fails as
    // well.
    EXPECT_EQ(Told(r.errors), f.told);
    // The expander reads the imported file itself unless the fixture supplies a reference. For the
    // summer-only London zone the reference leaves the VTIMEZONE out, and for the occurrence named
    // by its date it spells out the time.
    WriteHostFile(Path("reference.ics"), BytesOf(f.reference.empty() ? f.ics : f.reference));
    std::vector<std::string> expected = ExpandedDays(Path("reference.ics"), 1990, 2009);
    // An expander that listed nothing would otherwise agree with an import that lost everything.
    EXPECT_FALSE(expected.empty());
    // The calendar's side is sorted by date and text, while the script's lines are taken in the
    // order printed, so the script has to list them in that same order.
    EXPECT_EQ(CalendarDays("out.cal", 1990, 2009), expected);
  }
}

TEST_F(IcalInputTest, LineEndsOfEveryKindReadAlike) {
  // Unfolding removes the line end and the one blank after it, so the second summary reads
  // "foldedand on" with no space. That fold shows whether a line end is still recognised in front
  // of a continuation.
  std::string crlf = Calendar(Event({"UID:a", "DTSTART;VALUE=DATE:19990301", "SUMMARY:First"}) +
                              Event({"UID:b", "DTSTART;VALUE=DATE:19990302", "SUMMARY:Second, folded", " and on"}) +
                              Event({"UID:c", "DTSTART;VALUE=DATE:19990303", "SUMMARY:Third"}));
  ASSERT_EQ(Import("crlf.ics", crlf).status, 0);
  std::vector<std::string> days = CalendarDays("out.cal", 1999, 1999);
  // This list is the reference for every case below, so the test stops here if the plain CRLF file
  // is already read differently.
  ASSERT_EQ(days, (std::vector<std::string>{"1999-03-01\tFirst", "1999-03-02\tSecond, foldedand on",
                                            "1999-03-03\tThird"}));
  // The file with its i-th line end replaced by ends[i % ends.size()].
  auto ended = [&](std::vector<std::string> ends) {
    std::string text;
    size_t n = 0;
    for (size_t at = 0; at < crlf.size(); ++at) {
      // At the last character compare() takes the one character left, so the lookahead does not
      // run past the end.
      if (crlf.compare(at, 2, "\r\n") == 0) {
        text += ends[n++ % ends.size()];
        // Steps over the LF of the pair, so that each CRLF counts as one line end and is replaced
        // once.
        ++at;
      } else {
        text += crlf[at];
      }
    }
    return text;
  };
  // The text has 23 line ends and the replacements repeat after nine, so the 9th and the 18th
  // become a bare CR: the one after the first event's END:VEVENT and the one after the third
  // event's DTSTAMP.
  std::vector<std::string> oneBareCr(9, "\r\n");
  oneBareCr.back() = "\r";
  // In the last case, LF CR, a reader that takes each character as an end sees an empty line after
  // every line, also between the folded summary and its continuation. The result must still be the
  // same three items.
  struct Case {
    const char* name;
    std::string ics;
  } cases[] = {{"LF", ended({"\n"})},
               {"CR", ended({"\r"})},
               {"one bare CR among CRLF", ended(oneBareCr)},
               {"all three mixed", ended({"\r\n", "\n", "\r"})},
               {"LF CR", ended({"\n\r"})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ToolResult r = Import("ends.ics", c.ics);
    EXPECT_EQ(r.status, 0);
    // No form of line end may cost an event or add a message, so the summary line stands alone.
    EXPECT_EQ(Told(r.errors), (std::vector<std::string>{"imported 3, expanded 0, skipped 0; 3 items added to out.cal"}));
    EXPECT_EQ(CalendarDays("out.cal", 1999, 1999), days);
  }
}

TEST_F(IcalInputTest, WhatCannotBeReadIsToldAndAnImportOfNothingFails) {
  // Each case fixes the exit code, all messages and all days shown, so an event that is left out
  // has to be both reported and absent from the calendar.
  struct Case {
    const char* name;
    std::string ics;
    // 1 where the file had events and none could be imported, 0 for a calendar without events:
    // nothing to do is no failure.
    int status;
    // In "kept" the two lines counted are the one without a colon and the RRULE; without its rule
    // the event becomes a single item. The END:VEVENT ahead of it belongs to no event and is not
    // counted. In the text that is no UTF-8, each bad byte becomes one "?", while the valid
    // two-byte character after them stays.
    std::vector<std::string> told;
    // Empty where nothing may show. Items outside the years are still added to the file: "early"
    // gives one and "late" two, its DTEND being exclusive, so 4 are added, 3 are reported as
    // outside and only "shown" is listed.
    std::vector<std::string> days;
  } cases[] = {
      {"only events that cannot be imported",
       Calendar(Event({"UID:a", "DTSTART:garbage", "SUMMARY:bad start"}) +
                Event({"UID:b", "DTSTART;VALUE=DATE:20150101", "RRULE:FREQ=DAILY;COUNT=3", "SUMMARY:later"})),
       1,
       {"\"bad start\": no start date: skipped",
        "\"later\": its rule FREQ=DAILY;COUNT=3 has no Veltamo form and no occurrence in 1990-2009: skipped",
        "imported 0, expanded 0, skipped 2; 0 items added to out.cal"},
       {}},
      {"no event at all", Calendar(""), 0, {"imported 0, expanded 0, skipped 0; 0 items added to out.cal"}, {}},
      {"lines the parser cannot read, an END of nothing",
       Calendar("END:VEVENT\r\n" + Event({"UID:c", "this is no content line", "DTSTART;VALUE=DATE:19990301",
                                         "RRULE:FREQ=BOGUS", "SUMMARY:kept"})),
       0,
       {"\"kept\": 2 lines could not be read and were left out",
        "imported 1, expanded 0, skipped 0; 1 items added to out.cal"},
       {"1999-03-01\tkept"}},
      {"text that is no UTF-8",
       Calendar(Event({"UID:d", "DTSTART;VALUE=DATE:19990301", "SUMMARY:Caf\xe9 \xff\xfe and \xc3\xa9"})), 0,
       {"\"Caf? ?? and \xc3\xa9\": text cut: what was no UTF-8 became \"?\"",
        "imported 1, expanded 0, skipped 0; 1 items added to out.cal"},
       {"1999-03-01\tCaf? ?? and \xc3\xa9"}},
      {"single items outside the years shown",
       Calendar(Event({"UID:e", "DTSTART;VALUE=DATE:19850301", "SUMMARY:early"}) +
                Event({"UID:f", "DTSTART;VALUE=DATE:20300301", "DTEND;VALUE=DATE:20300303", "SUMMARY:late"}) +
                Event({"UID:g", "DTSTART;VALUE=DATE:19990301", "SUMMARY:shown"})),
       0,
       {"imported 3, expanded 0, skipped 0; 4 items added to out.cal",
        "3 single items lie outside 1990-2009, the years the calendar shows"},
       {"1999-03-01\tshown"}},
  };
  // The cases share in.ics and out.cal; Import() rewrites the one and removes the other, so no
  // case depends on the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ToolResult r = Import("in.ics", c.ics);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(Told(r.errors), c.told);
    EXPECT_EQ(CalendarDays("out.cal", 1990, 2009), c.days);
  }
}

// Blanks at the ends are dropped on export, so the text in the vdir differs from the calendar's.
// Importing that vdir again must not take the difference for a change made by the user.
TEST_F(IcalInputTest, AnItemWithBlanksAtItsEndsComesBackFromItsVdirUnchanged) {
  Bytes calendar = FileOf({Single(15, 3, 1995, "  Dentist  "), Repeating(15, "Pay day ").allMonths()});
  WriteHostFile(Path("veltamo.cal"), calendar);
  ASSERT_EQ(Tool({"export", "--vdir", Path("vdir"), "veltamo.cal"}).status, 0);
  std::string exported;
  // A directory is listed in no particular order, so the files are joined and searched for each
  // summary instead of being compared one by one.
  for (const auto& file : std::filesystem::directory_iterator(Path("vdir")))
    if (file.path().extension() == ".ics") exported += ReadHostFileText(file.path().string());
  // The CRLF right after the text proves that the trailing blanks are gone, and the colon in front
  // of it does so for the leading ones.
  EXPECT_NE(exported.find("SUMMARY:Dentist\r\n"), std::string::npos) << exported;
  EXPECT_NE(exported.find("SUMMARY:Pay day\r\n"), std::string::npos) << exported;
  e2e::ToolResult in = Tool({"import", "--vdir", Path("vdir"), "veltamo.cal"});
  EXPECT_EQ(in.status, 0);
  EXPECT_EQ(Told(in.errors), (std::vector<std::string>{"imported 0, expanded 0, skipped 0; 0 items added to veltamo.cal"}));
  // Compared byte by byte: the original blanks must still be there, which a count of 0 items added
  // would not show.
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), calendar);
}

// The tool run on a file as a child of its own: its exit code, messages, and what it cost.
struct Cost {
  // Stays -1 when the child could not be waited for.
  int status = -1;
  std::string errors;
  double seconds = 0;  // of the processor, user and system
  long megabytes = 0;  // the largest resident set
};

// Starts the child itself because wait4 reports the processor time and memory of that one process.
// execv searches no PATH, so the first argument must be the program's path, and only the error
// output is captured.
Cost Measured(const std::vector<std::string>& args) {
  Cost cost;
  std::string errorsFile = "errors.txt";
  pid_t pid = fork();
  if (pid == 0) {
    // Emptied on opening, so messages of the case before do not remain. The name is relative to
    // the test's folder, the current directory in both processes.
    int fd = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    // The pointers refer to the strings of args, which live on in the child's copy of memory until
    // execv replaces it. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit leaves without the exit handlers and the buffered output
    // copied from the test process, and 127 is above the codes the test accepts.
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return cost;
  // Follows the shell's convention, so a tool killed by signal 9 gives 137 and cannot be taken for
  // an ordinary exit.
  cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  cost.seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Linux gives ru_maxrss in kilobytes.
  cost.megabytes = usage.ru_maxrss / 1024;
  // Read only after the child has ended, so the messages are complete.
  std::ifstream in(errorsFile);
  cost.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return cost;
}

std::string Repeated(const std::string& text, size_t n) {
  std::string all;
  // Reserved at once: 400,000 copies of a 14-byte line make 5.6 MB, which would otherwise be
  // copied again each time the string grows.
  all.reserve(text.size() * n);
  for (size_t i = 0; i < n; ++i) all += text;
  return all;
}

TEST_F(IcalInputTest, HostileFilesStayWithinTimeAndMemory) {
  // Bounds far above what each takes (and far below what each took before its limit), with room
  // for the sanitizers and a busy machine.
  constexpr double kSeconds = 40;
  constexpr long kMegabytes = 800;
  // Put in front of the hostile part in several cases, to show that the rest of the file is still
  // imported when one event is skipped.
  const std::string good = Event({"UID:good", "DTSTART;VALUE=DATE:19990301", "SUMMARY:Good"});
  // Each rule has a minute of its own, so no two of the fifty ever give the same occurrence and
  // all of them count towards the limit.
  std::string fiftyRules;
  for (int i = 0; i < 50; ++i) fiftyRules += "RRULE:FREQ=HOURLY;BYMINUTE=" + std::to_string(i) + "\r\n";
  // 1000 days from 1995 end in 1997, within the years shown, so every one of them would be an
  // item: 3 million in all. The file's limit of 50,000 is used up by the first 50 events, and the
  // other 2950 are skipped.
  std::string manyEvents;
  for (int i = 0; i < 3000; ++i)
    manyEvents += Event({("UID:n" + std::to_string(i)).c_str(), "DTSTART;VALUE=DATE:19950101",
                         "RRULE:FREQ=DAILY;COUNT=1000", "SUMMARY:Daily"});
  // Three rules that each run into the limit of 100,000 occurrences make up the file's 300,000, so
  // twenty events bring out both messages.
  std::string secondly;
  for (int i = 0; i < 20; ++i)
    secondly += Event({("UID:s" + std::to_string(i)).c_str(), "DTSTART:19800101T000000Z", "RRULE:FREQ=SECONDLY",
                       "SUMMARY:Every second"});
  std::string searching;  // rules that libical searched centuries for, 1 s each
  // Each round gives 182 items, 18,200 in all. The first rule gives the last day of a month that
  // has a 29th: 192 months from 1994 to 2009, less the 12 Februaries of 28 days, is 180. The other
  // two rules match no date, so only their start remains, one item each.
  for (int i = 0; i < 100; ++i)
    searching += Event({("UID:a" + std::to_string(i)).c_str(), "DTSTART;VALUE=DATE:19940131",
                        "RRULE:FREQ=MONTHLY;BYMONTHDAY=29,29,30,31;BYSETPOS=-1", "SUMMARY:Repeated day"}) +
                 Event({("UID:b" + std::to_string(i)).c_str(), "DTSTART;VALUE=DATE:19940131",
                        "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=2", "SUMMARY:No such day"}) +
                 Event({("UID:c" + std::to_string(i)).c_str(), "DTSTART;VALUE=DATE:19990129",
                        "RRULE:FREQ=MONTHLY;BYDAY=51FR", "SUMMARY:No such Friday"});
  // The figures in the messages can be worked out from the input. The long line is "DESCRIPTION:",
  // 12 bytes, plus 10,485,760 bytes of text: 10,485,772. A duration of 9,999,999 weeks is
  // 69,999,993 days.
  struct Case {
    const char* name;
    std::string ics;
    // Matched by presence alone, so order, repeats and further messages do not matter; 2950
    // skipped events may say the same thing many times.
    std::vector<std::string> told;  // the lines it must say, among others
    // An upper bound on the items written, not an exact count. The two events that last almost for
    // ever may give 124: 31 days for the single one and 31 for each of the three yearly ones.
    size_t maxItems;
  } cases[] = {
      {"400,000 nested components",
       Calendar(good + "BEGIN:VEVENT\r\nUID:deep\r\nSUMMARY:Deep\r\n" + Repeated("BEGIN:X-DEEP\r\n", 400000) +
                Repeated("END:X-DEEP\r\n", 400000) + "END:VEVENT\r\n"),
       {"\"Deep\": components nested deeper than 10, the limit: skipped",
        "imported 1, expanded 0, skipped 1; 1 items added to out.cal"},
       1},
      {"400,000 nested components, begun with a parameter",
       Calendar(good + Event({"UID:p", "DTSTART;VALUE=DATE:19990302", "SUMMARY:Plain"}).insert(
                           std::strlen("BEGIN:VEVENT\r\n"), Repeated("BEGIN;X=1:X-DEEP\r\n", 400000) +
                                                                  Repeated("END;X=1:X-DEEP\r\n", 400000))),
       {"imported 2, expanded 0, skipped 0; 2 items added to out.cal"},
       2},
      {"an hourly event lasting 30 days",
       Calendar(Event({"UID:h", "DTSTART:19900101T000000Z", "DURATION:P30D", "RRULE:FREQ=HOURLY", "SUMMARY:Hourly"})),
       {"\"Hourly\": its rule FREQ=HOURLY has no Veltamo form and would need more than 1000 single items in "
        "1990-2009, the limit: skipped"},
       0},
      {"50 rules",
       Calendar(good + "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:19900101T000000Z\r\nSUMMARY:Rules\r\n" + fiftyRules +
                "END:VEVENT\r\n"),
       {"\"Rules\": its recurrence has no Veltamo form and would need more than 1000 single items in 1990-2009, the "
        "limit: skipped"},
       1},
      {"3000 events of 1000 days each",
       Calendar(manyEvents),
       {"\"Daily\": the file's limit of 50000 items made by expansions and spans is reached: skipped",
        "imported 0, expanded 50, skipped 2950; 50000 items added to out.cal"},
       50000},
      {"rules of every second", Calendar(good + secondly),
       {"\"Every second\": its rule FREQ=SECONDLY has more than 100000 occurrences up to 2009, the limit: skipped",
        "\"Every second\": its rule FREQ=SECONDLY goes past the file's limit of 300000 occurrences up to 2009: skipped",
        "imported 1, expanded 0, skipped 20; 1 items added to out.cal"},
       1},
      {"a line of 10 MB",
       Calendar(good + Event({"UID:long", "DTSTART;VALUE=DATE:19990302",
                              ("DESCRIPTION:" + std::string(10 << 20, 'x')).c_str(), "SUMMARY:Long"})),
       {"\"Long\": a line of 10485772 bytes, longer than the limit of 1048576: skipped",
        "imported 1, expanded 0, skipped 1; 1 items added to out.cal"},
       1},
      {"a duration of millions of days and an end in the year 9999",
       Calendar(Event({"UID:d1", "DTSTART;VALUE=DATE:19990301", "DURATION:P9999999W", "SUMMARY:Forever"}) +
                Event({"UID:d2", "DTSTART;TZID=Europe/Berlin:19990301T100000",
                       "DTEND;TZID=Europe/Berlin:99991231T100000", "RRULE:FREQ=YEARLY;COUNT=3", "SUMMARY:Until 9999"})),
       {"\"Forever\": lasts 69999993 days: its first 31 imported",
        "\"Until 9999\": lasts 2922245 days: its first 31 imported"},
       124},
      {"rules with a repeated day, a day their month lacks, a weekday no month has", Calendar(searching),
       {"imported 0, expanded 300, skipped 0; 18200 items added to out.cal"},
       18200},
      {"a zone of its own that changes every second",
       Calendar("BEGIN:VTIMEZONE\r\nTZID:Nowhere/Fast\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                Event({"UID:f", "DTSTART;TZID=Nowhere/Fast:19990301T100000", "SUMMARY:Fast zone"})),
       {"imported 1, expanded 0, skipped 0; 1 items added to out.cal"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(Path("hostile.ics"), BytesOf(c.ics));
    // Without this, a run that wrote nothing would be measured by the items of the case before.
    std::filesystem::remove(Path("out.cal"));
    Cost cost = Measured({VELTAMO_ICAL, "import", "hostile.ics", "out.cal"});
    // Both 0 and 1 are ordinary ends, as some cases import nothing. A crash gives 128 or more and
    // a failed start 127, so either fails here.
    EXPECT_LT(cost.status, 2);
    EXPECT_LT(cost.seconds, kSeconds);
    EXPECT_LT(cost.megabytes, kMegabytes);
    std::vector<std::string> told = Told(cost.errors);
    // The line looked for is printed on failure, which tells which of the case's messages is
    // missing.
    for (const std::string& line : c.told) EXPECT_NE(std::find(told.begin(), told.end(), line), told.end()) << line;
    // A run that leaves no file counts as 49 bytes, which the next line turns into 0 items.
    size_t size = std::filesystem::exists(Path("out.cal")) ? std::filesystem::file_size(Path("out.cal")) : 49;
    // Takes the item count from the file's size, 49 bytes and then 349 for each item: 747 bytes
    // are 2 items. This avoids loading up to 50,000 items through the calendar.
    EXPECT_LE((size - 49) / 349, c.maxItems);
    // Printed for passing cases too, so that a slow rise towards the bounds can be seen before one
    // is crossed.
    std::printf("%-60s %6.2f s %5ld MB\n", c.name, cost.seconds, cost.megabytes);
  }
}

}  // namespace
