// One veltamo.cal, many writers at once, as a user's desktop has them: calendars (each in a
// session of its own, driven by a script) adding items, plain imports, an import killed at a random
// moment and a vdir sync removing what the server deleted, round after round. At the end every
// item that was added and not deleted is there exactly once, no record is torn, and the items
// nobody touched are byte for byte as they were.
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <random>

#include "store_fixture.h"
#include "x_session.h"

namespace {

using namespace storetest;

std::vector<std::string> Texts(const Bytes& file) {
  std::vector<std::string> texts;
  EXPECT_EQ((file.size() - 49) % 349, 0u) << "a torn record";
  for (size_t at = 49; at + 349 <= file.size(); at += 349)
    texts.emplace_back(reinterpret_cast<const char*>(file.data() + at + 28));
  return texts;
}

// count all-day events of one month of 1993, named prefix-N, as one iCalendar text.
std::string Events(const std::string& prefix, int month, int count) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
  for (int i = 0; i < count; ++i) {
    char day[32];
    std::snprintf(day, sizeof day, "1993%02d%02d", month, 1 + i % 28);
    std::string name = prefix + "-" + std::to_string(i);
    text += "BEGIN:VEVENT\r\nUID:" + name + "\r\nDTSTAMP:19930101T000000Z\r\nDTSTART;VALUE=DATE:" + day +
            "\r\nSUMMARY:" + name + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class WritersStressTest : public CalendarFolder {
 protected:
  std::string Path(const std::string& name) { return (top_ / name).string(); }

  // A calendar of its own session and layer root that adds texts on the day of the cell (row,
  // column) of March 1993 through its Items dialog, then ends.
  e2e::Child Calendar(int id, int row, int column, const std::vector<std::string>& texts) {
    std::string own = Path("calendar" + std::to_string(id));
    std::filesystem::create_directories(own + "/root");
    std::filesystem::create_directories(own + "/session");
    chmod((own + "/session").c_str(), 0700);
    std::string script = "wait Veltamo\ndblclick Veltamo " + std::to_string(40 + 70 * column) + " " +
                         std::to_string(75 + 50 * row) + "\nwait Items\n";
    for (const std::string& text : texts) script += "type " + text + "\nkey ENTER\n";
    script += "control Items 1\n";
    WriteText(own + "/script.txt", script);
    return e2e::Child({VELTAMO},
                      {"W16_BACKEND=headless", "W16_DATE=1993-03-15", "W16_ROOT=" + own + "/root",
                       "W16_SESSION=" + own + "/session", "W16_SCRIPT=" + own + "/script.txt",
                       "W16_SNAPSHOT=" + own + "/end.png"},
                      (top_ / "cal").string());
  }
  e2e::Child Ical(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VELTAMO_ICAL};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::Child(argv, {});
  }
};

TEST_F(WritersStressTest, EveryAddAndDeleteIsAccountedFor) {
  std::string cal = Path("cal/veltamo.cal"), vdir = Path("vdir");
  // Items nobody touches, and events of the server's, taken in by a first sync.
  std::vector<Record> untouched;
  for (int i = 0; i < 40; ++i) untouched.push_back(Single(1 + i % 28, 2, 1993, "base-" + std::to_string(i)));
  WriteHostFile(cal, FileOf(untouched));
  std::filesystem::create_directories(vdir);
  constexpr int kServerEvents = 60;
  for (int i = 0; i < kServerEvents; ++i) {
    std::string name = "v-" + std::to_string(i);
    std::string text = Events("v", 4, kServerEvents);  // the whole set; each file keeps its own below
    size_t begin = text.find("BEGIN:VEVENT\r\nUID:" + name + "\r\n");
    size_t end = text.find("END:VEVENT\r\n", begin) + 12;
    WriteText(vdir + "/" + name + ".ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" +
                                              text.substr(begin, end - begin) + "END:VCALENDAR\r\n");
  }
  ASSERT_EQ(e2e::RunTool({VELTAMO_ICAL, "import", "--vdir", vdir, cal}).status, 0);

  std::map<std::string, int> expected;
  for (int i = 0; i < 40; ++i) expected["base-" + std::to_string(i)] = 1;
  for (int i = 0; i < kServerEvents; ++i) expected["v-" + std::to_string(i)] = 1;
  std::mt19937 random(20270104);
  int serverLeft = kServerEvents;
  constexpr int kRounds = 3, kCalendars = 3, kAdds = 4, kImports = 2, kImported = 150, kKilled = 1500;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string r = std::to_string(round);
    std::vector<e2e::Child> writers;
    for (int k = 0; k < kCalendars; ++k) {
      std::vector<std::string> texts;
      for (int j = 0; j < kAdds; ++j) texts.push_back("c" + std::to_string(k) + "-r" + r + "-" + std::to_string(j));
      for (const std::string& t : texts) expected[t] = 1;
      writers.push_back(Calendar(k, 1 + round, 2 * k, texts));
    }
    for (int n = 0; n < kImports; ++n) {
      std::string prefix = "i" + std::to_string(n) + "-r" + r, ics = Path(prefix + ".ics");
      WriteText(ics, Events(prefix, 5, kImported));
      for (int e = 0; e < kImported; ++e) expected[prefix + "-" + std::to_string(e)] = 1;
      writers.push_back(Ical({"import", ics, cal}));
    }
    // The server deleted some events: the sync removes their items.
    for (int d = 0; d < 8 && serverLeft > 0; ++d, --serverLeft) {
      std::string name = "v-" + std::to_string(serverLeft - 1);
      std::filesystem::remove(vdir + "/" + name + ".ics");
      expected.erase(name);
    }
    writers.push_back(Ical({"import", "--vdir", vdir, cal}));
    // And one import killed on the way, whose events land all or none.
    std::string killedPrefix = "k-r" + r, killedIcs = Path(killedPrefix + ".ics");
    WriteText(killedIcs, Events(killedPrefix, 6, kKilled));
    e2e::Child killed = Ical({"import", killedIcs, cal});
    usleep(std::uniform_int_distribution<int>(0, 400000)(random));
    kill(killed.pid(), SIGKILL);
    killed.Wait(30000);
    for (e2e::Child& writer : writers) EXPECT_EQ(writer.Wait(180000), 0);

    std::map<std::string, int> seen;
    for (const std::string& t : Texts(ReadHostFile(cal))) ++seen[t];
    int killedLanded = 0;
    for (int e = 0; e < kKilled; ++e) killedLanded += seen.count(killedPrefix + "-" + std::to_string(e)) ? 1 : 0;
    EXPECT_TRUE(killedLanded == 0 || killedLanded == kKilled) << killedLanded << " of the killed import's items";
    if (killedLanded)
      for (int e = 0; e < kKilled; ++e) expected[killedPrefix + "-" + std::to_string(e)] = 1;
    for (const auto& [text, count] : expected) EXPECT_EQ(seen[text], count) << text;
    for (const auto& [text, count] : seen) EXPECT_TRUE(expected.count(text)) << "not added, or deleted: " << text;
  }
  // The untouched items are the bytes they were.
  Bytes file = ReadHostFile(cal);
  for (const Record& record : untouched)
    EXPECT_NE(std::search(file.begin(), file.end(), record.b.begin(), record.b.end()), file.end());
}

}  // namespace
