// veltamo-ical among other writers, as a user's sync timer runs it: imports at the same time and
// killed at random moments land whole or not at all, a day hidden in the calendar survives the
// next sync, a vdir file that cannot be read is skipped without costing its items, and what the
// tool makes for the user's data is private under any umask.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>

#include "ical_fixture.h"

namespace {

using namespace icaltest;

// The texts of a calendar file's records, in order; a torn file fails the test.
std::vector<std::string> Texts(const Bytes& file) {
  // Reads past the 49-byte header in steps of 349. A text begins at byte 28 of its record and ends
  // at its zero byte. The size check is an EXPECT because a fatal assertion cannot be used in a
  // function that returns a value; the loop then reads the whole records there are.
  std::vector<std::string> texts;
  EXPECT_EQ((file.size() - 49) % 349, 0u) << "a torn record";
  for (size_t at = 49; at + 349 <= file.size(); at += 349)
    texts.emplace_back(reinterpret_cast<const char*>(file.data() + at + 28));
  return texts;
}

// An iCalendar file of count all-day events of March 1993, named prefix-N.
std::string Events(const std::string& prefix, int count) {
  // Each event gets its own UID and title from its number, so a lost or doubled event can be found
  // by name. The days go from 1 to 28 and start over, so large counts put many events on one day.
  // With no end given, an all-day event lasts one day.
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
  for (int i = 0; i < count; ++i) {
    char day[32];
    std::snprintf(day, sizeof day, "199303%02d", 1 + i % 28);
    text += "BEGIN:VEVENT\r\nUID:" + prefix + "-" + std::to_string(i) + "\r\nDTSTAMP:19930101T000000Z\r\nDTSTART;VALUE=DATE:" +
            day + "\r\nSUMMARY:" + prefix + "-" + std::to_string(i) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

// Replaces whatever the file held. Binary mode leaves the CRLF line ends as they are, and the
// stream is closed when the statement ends, so a tool started next reads the full text.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Returns the permission bits without the file type. A missing file gives 0, which none of the
// expected modes equals, so it fails the comparison.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class IcalWritersTest : public IcalTest {};

TEST_F(IcalWritersTest, ImportsAtTheSameTimeAllLandOnce) {
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(1, 3, 1993, "before")}));
  // Four runs of 1,500 events and the item already there make 6,001 records. An import that read
  // the file before another had finished and wrote it back afterwards would lose that other run's
  // events.
  constexpr int kRuns = 4, kEvents = 1500;
  std::vector<e2e::Child> runs;
  for (int r = 0; r < kRuns; ++r) {
    std::string ics = Path("run" + std::to_string(r) + ".ics");
    WriteText(ics, Events("run" + std::to_string(r), kEvents));
  }
  // Starts the runs in a loop of their own, after all the input files are written, so that they
  // begin close together.
  for (int r = 0; r < kRuns; ++r)
    runs.emplace_back(std::vector<std::string>{VELTAMO_ICAL, "import", Path("run" + std::to_string(r) + ".ics"),
                                               Path("veltamo.cal")},
                      std::vector<std::string>{});
  for (e2e::Child& run : runs) EXPECT_EQ(run.Wait(120000), 0);
  std::vector<std::string> texts = Texts(ReadHostFile(Path("veltamo.cal")));
  std::map<std::string, int> seen;
  for (const std::string& t : texts) ++seen[t];
  // The total shows that no item was lost or added; the samples below, every 97th event of each
  // run, show that the right ones are there once.
  EXPECT_EQ(texts.size(), 1u + kRuns * kEvents);
  EXPECT_EQ(seen["before"], 1);
  for (int r = 0; r < kRuns; ++r)
    for (int i = 0; i < kEvents; i += 97) EXPECT_EQ(seen["run" + std::to_string(r) + "-" + std::to_string(i)], 1);
}

TEST_F(IcalWritersTest, AWaitForTheLockIsToldOnlyWhenItIsLong) {
  std::string flock = e2e::FindProgram("flock");
  if (flock.empty()) GTEST_SKIP() << "flock (util-linux) is not installed";
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(1, 3, 1993, "before")}));
  WriteText(Path("one.ics"), Events("one", 1));
  const std::string waiting = "Waiting for another program to finish changing the file.";
  // Holds the lock once for a moment and once for longer than the three seconds that separate a
  // silent wait from one that is told. The import must succeed both times.
  for (int holdMs : {300, 4500}) {
    SCOPED_TRACE(holdMs);
    // Another holder of the same lock, as any program that locks the file the usual way.
    e2e::Child holder({flock, Path("veltamo.cal"), "sleep", std::to_string(holdMs / 1000.0)}, {});
    // The child needs a moment to start and take the lock, and an import begun too early would not
    // wait at all. Each try asks for the lock without waiting: a violation means that the child
    // has it. The loop gives up after 500 tries, about five seconds.
    for (int tries = 0; tries < 500; ++tries) {  // until it holds the lock
      int lock;
      if (W16LockFile("veltamo.cal", FALSE, 0, &lock) == DOSERR_LOCK_VIOLATION) break;
      // The try got the lock itself, so it has to give it back at once or the child could never
      // take it.
      W16UnlockFile(lock);
      usleep(10000);
    }
    e2e::ToolResult r = Tool({"import", Path("one.ics"), Path("veltamo.cal")});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors.find(waiting) != std::string::npos, holdMs > 3000) << r.errors;
    holder.Wait(10000);
  }
  // The item from before, and the event of one.ics twice: a plain import of another program's file
  // adds its events each time it is run.
  EXPECT_EQ(Texts(ReadHostFile(Path("veltamo.cal"))).size(), 3u);
}

TEST_F(IcalWritersTest, AKilledImportLeavesAllOrNothingAndTheRerunAddsEachOnce) {
  Bytes before = FileOf({Single(1, 3, 1993, "before")});
  WriteText(Path("many.ics"), Events("many", 3000));
  // How long a whole run takes here: the kills fall anywhere within it.
  WriteHostFile(Path("veltamo.cal"), before);
  // The delays below are drawn from this measured time, so the kills fall within a run on fast and
  // slow machines alike.
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Tool({"import", Path("many.ics"), Path("veltamo.cal")}).status, 0);
  int runUs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  // The fixed seed repeats the same sequence of random numbers in every run of the test; only the
  // measured time changes the delays.
  std::mt19937 random(12345);
  int none = 0;
  for (int round = 0; round < 12; ++round) {
    WriteHostFile(Path("veltamo.cal"), before);
    e2e::Child run({VELTAMO_ICAL, "import", Path("many.ics"), Path("veltamo.cal")}, {});
    usleep(std::uniform_int_distribution<int>(0, runUs)(random));
    // SIGKILL cannot be caught, so the tool gets no chance to tidy up. Whatever protects the file
    // must already hold at each moment of the run.
    kill(run.pid(), SIGKILL);
    // The process has to be gone before the file is read, or the check could see a state that is
    // still changing.
    run.Wait(10000);
    std::vector<std::string> texts = Texts(ReadHostFile(Path("veltamo.cal")));
    // 1 is the file before the import and 3,001 the file with all its events; any number between
    // them would be a half-written import.
    ASSERT_TRUE(texts.size() == 1 || texts.size() == 3001) << "round " << round << ": " << texts.size() << " items";
    if (texts.size() == 3001) continue;  // it had finished
    ++none;
    // The rerun after the failure: the file holds every event once.
    e2e::ToolResult again = Tool({"import", Path("many.ics"), Path("veltamo.cal")});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Texts(ReadHostFile(Path("veltamo.cal"))).size(), 3001u) << "round " << round;
  }
  // If every run had finished before its kill, the loop would have tested nothing, so at least one
  // must have been stopped early.
  EXPECT_GT(none, 0) << "no kill came before the end";
  std::vector<std::string> left;
  // Looks at the whole folder, where a temporary file of a killed run would still lie. The order
  // of a directory listing is not fixed, hence the sort.
  for (const auto& entry : std::filesystem::directory_iterator(top_ / "cal")) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"many.ics", "veltamo.cal"})) << "a killed run left a file behind";
}

TEST_F(IcalWritersTest, AnImportThatWouldReachTwoGigabytesWritesNothing) {
  // A sparse calendar file of 6,153,261 records: one more fits below 2^31 - 1, two do not.
  WriteText(Path("two.ics"), Events("two", 2));
  long size = 49 + 349L * 6153261;
  WriteHostFile(Path("veltamo.cal"), Header());
  // Lengthening the file this way writes no data: the new part reads as zeros and takes hardly any
  // room on the disk, so the test can have a huge calendar at little cost.
  ASSERT_EQ(truncate(Path("veltamo.cal").c_str(), size), 0);
  e2e::ToolResult r = Tool({"import", Path("two.ics"), Path("veltamo.cal")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("File Error: The Veltamo data file would be 2 GB or larger and could not be read. Nothing "
                          "was written."),
            std::string::npos)
      << r.errors;
  struct stat st;
  // Only the size is compared, since reading the file back would mean holding about 2 GB in
  // memory.
  ASSERT_EQ(stat(Path("veltamo.cal").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, size);
}

TEST_F(IcalWritersTest, ADayHiddenHereIsExportedNotUndone) {
  WriteHostFile(Path("veltamo.cal"), FileOf({Repeating(15, "Rent").allMonths()}));
  // The first export and import bring both sides into step, so that the change made next is the
  // only difference between them.
  ASSERT_EQ(Tool({"export", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  ASSERT_EQ(Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  // Deleted for 15 March 1993 only, in the calendar.
  Bytes hidden = FileOf({Repeating(15, "Rent").allMonths().hidden(1993, 3, 31 & ~OccurrenceBit(3))});
  // The 15th is the third of its weekday in any month, so the mask is 31 & ~4 = 27. The vdir still
  // has the event without the exception.
  WriteHostFile(Path("veltamo.cal"), hidden);
  // Importing before exporting is the hard order, because the vdir's file is now older than the
  // calendar. If the tool took every difference for a change made elsewhere, it would bring the
  // hidden day back.
  e2e::ToolResult import = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
  EXPECT_EQ(import.status, 0);
  EXPECT_EQ(import.errors.find("changed elsewhere"), std::string::npos) << import.errors;
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), hidden);
  ASSERT_EQ(Tool({"export", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  std::string exported;
  for (const auto& entry : std::filesystem::directory_iterator(Path("vdir")))
    if (entry.path().extension() == ".ics") {
      std::ifstream in(entry.path());
      exported.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  EXPECT_NE(exported.find("EXDATE;VALUE=DATE:19930315"), std::string::npos) << exported;
  // The next sync finds nothing new either way.
  import = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
  EXPECT_EQ(import.errors.find("changed elsewhere"), std::string::npos) << import.errors;
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), hidden);
  // A file that did change elsewhere still comes in.
  std::string path;
  for (const auto& entry : std::filesystem::directory_iterator(Path("vdir")))
    if (entry.path().extension() == ".ics") path = entry.path();
  size_t at = exported.find("SUMMARY:Rent");
  ASSERT_NE(at, std::string::npos);
  // 12 is the length of \"SUMMARY:Rent\". The rest of the file stays as exported, with the same
  // UID, so the tool must see a changed event and not a new one.
  WriteText(path, exported.replace(at, 12, "SUMMARY:Rent due"));
  import = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
  EXPECT_NE(import.errors.find("1 changed elsewhere"), std::string::npos) << import.errors;
  // A single record means that the changed event took the place of the old item and was not added
  // beside it.
  EXPECT_EQ(Texts(ReadHostFile(Path("veltamo.cal"))), std::vector<std::string>{"Rent due"});
}

TEST_F(IcalWritersTest, AVdirFileThatCannotBeReadIsSkippedAndKeepsItsItems) {
  std::filesystem::create_directories(Path("vdir"));
  WriteText(Path("vdir/a.ics"), Events("a", 1));
  WriteText(Path("vdir/b.ics"), Events("b", 1));
  ASSERT_EQ(Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  // Breaks a file whose event has already been imported. Its item could be mistaken for one
  // deleted elsewhere, as the event can no longer be found in the vdir.
  WriteText(Path("vdir/b.ics"), "BEGIN:VCALENDAR\r\nthis is no calendar");
  WriteText(Path("vdir/c.ics"), Events("c", 1));
  // The second pass works with what the first one recorded. It must neither drop the item of b.ics
  // then nor add that of c.ics again.
  for (int sync = 0; sync < 2; ++sync) {
    SCOPED_TRACE(sync);
    e2e::ToolResult r = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
    EXPECT_EQ(r.status, 0) << "a bad file must not stop the sync";
    EXPECT_NE(r.errors.find("1 files of " + Path("vdir") + " could not be read: skipped"), std::string::npos) << r.errors;
    std::vector<std::string> texts = Texts(ReadHostFile(Path("veltamo.cal")));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a-0", "b-0", "c-0"}));
  }
}

TEST_F(IcalWritersTest, WhatTheToolMakesIsPrivateAndWhatItRewritesKeepsItsMode) {
  // With 022 a file made in the ordinary way could be read by others, and with 077 it could not.
  // The same modes are expected under both, so they cannot come from the umask alone.
  for (mode_t mask : {022, 077}) {
    SCOPED_TRACE(mask);
    // The folder must be missing at the start of each round, as its mode is only chosen when it is
    // created.
    std::filesystem::remove_all(top_ / "data");
    std::string home = (top_ / "data").string();
    WriteText(Path("one.ics"), Events("one", 2));
    // The tool inherits the umask from this process, so it is set here and put back at the end of
    // the round for the tests that follow.
    mode_t before = umask(mask);
    std::vector<std::string> env = {"XDG_DATA_HOME=" + home, "VELTAMO_HOME="};
    // No calendar is named, so the tool uses its own place under XDG_DATA_HOME and has to make
    // both the folder and the file.
    EXPECT_EQ(Tool({"import", Path("one.ics")}, env).status, 0);
    std::string folder = home + "/veltamo", file = folder + "/veltamo.cal";
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(Tool({"export", "-o", Path("new.ics")}, env).status, 0);
    EXPECT_EQ(ModeOf(Path("new.ics")), 0600u);
    WriteText(Path("shared.ics"), "");
    // Sets the mode outright, because the umask has already limited the one the file was created
    // with.
    chmod(Path("shared.ics").c_str(), 0644);
    EXPECT_EQ(Tool({"export", "-o", Path("shared.ics")}, env).status, 0);
    EXPECT_EQ(ModeOf(Path("shared.ics")), 0644u) << "an existing file keeps its mode";
    EXPECT_EQ(Tool({"export", "--vdir", Path("vdir")}, env).status, 0);
    EXPECT_EQ(ModeOf(Path("vdir")), 0700u);
    EXPECT_EQ(ModeOf(Path("vdir/.veltamo-ical")), 0600u);
    // A rewrite (the vdir import's removal) keeps the calendar file's own mode.
    chmod(file.c_str(), 0640);
    // Takes away the events exported above together with the tool's own file among them, so the
    // next import meets a vdir that it has no record of.
    std::filesystem::remove_all(Path("vdir"));
    std::filesystem::create_directories(Path("vdir"));
    WriteText(Path("vdir/x.ics"), Events("x", 3));
    EXPECT_EQ(Tool({"import", "--vdir", Path("vdir")}, env).status, 0);
    EXPECT_EQ(ModeOf(file), 0640u);
    // The two items of one.ics are still there and x.ics added three.
    EXPECT_EQ(Texts(ReadHostFile(file)).size(), 5u);
    // What the tool created has to go, or the next round would only test that existing files keep
    // their modes.
    std::filesystem::remove_all(Path("vdir"));
    std::filesystem::remove(Path("new.ics"));
    umask(before);
  }
}

}  // namespace

namespace {

using namespace icaltest;

class IcalVdirChangeTest : public IcalTest {
 protected:
  std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Leaves out the tool's own .veltamo-ical file, which lies in the same folder, and sorts the
  // names because a directory has no fixed order.
  std::vector<std::string> IcsNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path("vdir")))
      if (entry.path().extension() == ".ics") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// An event from the server, changed in the calendar, is updated in its own file: same file and
// UID, what the calendar does not hold kept, the days and the text replaced.
TEST_F(IcalVdirChangeTest, AChangedImportedItemUpdatesItsOwnEvent) {
  std::filesystem::create_directories(Path("vdir"));
  // None of these lines has a place in a calendar record, so they can survive only if the export
  // edits the event's existing file and does not write a new one from the record.
  const std::string kept[] = {"DESCRIPTION:Bring the contract", "LOCATION:Room 4", "X-OTHER-APP:keep me",
                              "BEGIN:VALARM", "ATTENDEE;CN=Ann:mailto:ann@example.org"};
  std::string event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:meeting-1@server\r\n"
                      "DTSTAMP:19930101T000000Z\r\nDTSTART;VALUE=DATE:19930315\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\n"
                      "SUMMARY:Review\r\nDESCRIPTION:Bring the contract\r\nLOCATION:Room 4\r\nX-OTHER-APP:keep me\r\n"
                      "ATTENDEE;CN=Ann:mailto:ann@example.org\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:soon\r\n"
                      "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  WriteText(Path("vdir/meeting.ics"), event);
  ASSERT_EQ(Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  Bytes imported = ReadHostFile(Path("veltamo.cal"));
  ASSERT_EQ(Texts(imported), std::vector<std::string>{"Review"});
  // The edits work on the first record, after the 49-byte header. Its text is at byte 28, and
  // copying 13 bytes includes the zero that ends it. Its masks begin at byte 109, one for each
  // month from January 1990, so April 1993 is 3 * 12 + 3 = 39 bytes further on, and the third
  // occurrence there is the 15th.
  struct Change {
    const char* name;
    std::function<void(Bytes*)> edit;  // the record as the calendar would rewrite it
    const char* expect;  // in the updated file
  } changes[] = {
      {"text", [](Bytes* f) { std::memcpy(f->data() + 49 + 28, "Review moved\0", 13); }, "SUMMARY:Review moved"},
      {"a day hidden",
       [](Bytes* f) { (*f)[49 + 109 + (1993 - 1990) * 12 + 3] = static_cast<unsigned char>(31 & ~OccurrenceBit(3)); },
       "EXDATE;VALUE=DATE:19930415"},
  };
  // The changes build on each other: the second edits the file as the first left it, so the event
  // is updated twice under the same UID.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Bytes file = ReadHostFile(Path("veltamo.cal"));
    change.edit(&file);
    WriteHostFile(Path("veltamo.cal"), file);
    e2e::ToolResult r = Tool({"export", "--vdir", Path("vdir"), Path("veltamo.cal")});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(IcsNames(), std::vector<std::string>{"meeting.ics"}) << "the event keeps its file, and only it";
    std::string text = FileText(Path("vdir/meeting.ics"));
    EXPECT_NE(text.find("UID:meeting-1@server"), std::string::npos) << text;
    EXPECT_NE(text.find(change.expect), std::string::npos) << text;
    for (const std::string& line : kept) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The next sync takes nothing back, and the calendar keeps the change.
    r = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
    // The export has just rewritten the event's file. If the tool did not recognise its own
    // writing, the next import would report it as a change from elsewhere.
    EXPECT_EQ(r.errors.find("changed elsewhere"), std::string::npos) << r.errors;
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file);
  }
}

TEST_F(IcalVdirChangeTest, ADayHiddenFromATimedEventKeepsItsTitleAndTime) {
  // The calendar shows the title cut to Windows-1252 after the event's time; hiding a day touches
  // neither the time nor the title in other scripts.
  std::filesystem::create_directories(Path("vdir"));
  // The last word of the title is two characters that Windows-1252 lacks, so the calendar can only
  // hold question marks for them. The start has a time and a zone, which a record has no field
  // for.
  WriteText(Path("vdir/call.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:call@server\r\n"
            "DTSTAMP:19930101T000000Z\r\nDTSTART;TZID=Europe/Berlin:19930315T100000\r\n"
            "DTEND;TZID=Europe/Berlin:19930315T110000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\n"
            "SUMMARY:Call \xE6\x9D\xB1\xE4\xBA\xAC\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  Bytes file = ReadHostFile(Path("veltamo.cal"));
  // The time is put into the item's text, and each of the two characters becomes one question
  // mark. An export that wrote this text back would damage the title and repeat the time in it.
  ASSERT_EQ(Texts(file), std::vector<std::string>{"10:00 Call ??"});
  file[49 + 109 + (1993 - 1990) * 12 + 3] = static_cast<unsigned char>(31 & ~OccurrenceBit(3));  // 15 April
  WriteHostFile(Path("veltamo.cal"), file);
  ASSERT_EQ(Tool({"export", "--vdir", Path("vdir"), Path("veltamo.cal")}).status, 0);
  std::string text = FileText(Path("vdir/call.ics"));
  // The exception has to carry the zone and the time of the start, since a bare date would not
  // match a timed occurrence. SEQUENCE:1 marks the event as revised for other programs.
  for (const char* line : {"SUMMARY:Call \xE6\x9D\xB1\xE4\xBA\xAC", "DTSTART;TZID=Europe/Berlin:19930315T100000",
                           "EXDATE;TZID=Europe/Berlin:19930415T100000", "SEQUENCE:1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  e2e::ToolResult r = Tool({"import", "--vdir", Path("vdir"), Path("veltamo.cal")});
  EXPECT_EQ(r.errors.find("changed elsewhere"), std::string::npos) << r.errors;
  // The import after the export leaves the calendar byte for byte as it was, with the day still
  // hidden and the shortened title unchanged.
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file);
}

}  // namespace
