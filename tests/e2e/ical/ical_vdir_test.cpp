// The calendar kept in step with a CalDAV server as a user sets it up: veltamo-ical's vdir synced
// by vdirsyncer with a real Radicale server on a free port of this machine, each started by the
// test with its own folders. A second vdir pulled from the server holds the same events; an event
// added on the server arrives in veltamo.cal once; one deleted there goes from it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <set>

#include "ical_fixture.h"

namespace {

using namespace icaltest;

int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

const char kPhoneEvent[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//Calendar 1.0//EN\r\n"
    "BEGIN:VEVENT\r\nUID:phone-1@example.com\r\nDTSTAMP:20240101T000000Z\r\n"
    "DTSTART;VALUE=DATE:19950505\r\nDTEND;VALUE=DATE:19950506\r\nSUMMARY:From the phone\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

class IcalVdirTest : public IcalTest {
 protected:
  void SetUp() override {
    IcalTest::SetUp();
    radicale_ = e2e::FindProgram("radicale");
    vdirsyncer_ = e2e::FindProgram("vdirsyncer");
    curl_ = e2e::FindProgram("curl");
    if (radicale_.empty() || vdirsyncer_.empty() || curl_.empty())
      GTEST_SKIP() << "radicale, vdirsyncer or curl is not installed";
    port_ = FreePort();
    ASSERT_NE(port_, 0);
    url_ = "http://127.0.0.1:" + std::to_string(port_) + "/test/calendar/";
    server_ = e2e::Child({radicale_, "--config", "", "--server-hosts", "127.0.0.1:" + std::to_string(port_),
                          "--auth-type", "none", "--storage-filesystem-folder", (top_ / "storage").string(),
                          "--logging-level", "warning"},
                         {});
    // The calendar on the server, once the server answers.
    ASSERT_TRUE(e2e::WaitUntil([&] { return Curl({"-X", "MKCALENDAR", url_}) == "201"; }, 20000));
    WriteConfig();
  }

  // The HTTP status of one request to the server.
  std::string Curl(std::vector<std::string> args) {
    args.insert(args.begin(), {curl_, "-s", "-o", "/dev/null", "-w", "%{http_code}", "-u", "test:secret"});
    return e2e::RunTool(args).output;
  }

  // Two vdirs on the server's calendar: a, this calendar's; b, a second machine's.
  void WriteConfig() {
    std::ofstream config(Path("vdirsyncer.conf"));
    config << "[general]\nstatus_path = \"" << Path("status") << "/\"\n";
    for (const char* side : {"a", "b"}) {
      std::filesystem::create_directories(Path(side));
      config << "[pair " << side << "]\na = \"" << side << "_local\"\nb = \"" << side << "_server\"\ncollections = null\n"
             << "[storage " << side << "_local]\ntype = \"filesystem\"\npath = \"" << Path(side) << "/\"\nfileext = \".ics\"\n"
             << "[storage " << side << "_server]\ntype = \"caldav\"\nurl = \"" << url_
             << "\"\nusername = \"test\"\npassword = \"secret\"\n";
    }
  }

  void Sync(const std::string& pair) {
    std::vector<std::string> env = {"LC_ALL=C.UTF-8", "HOME=" + top_.string()};
    for (const char* step : {"discover", "sync"}) {
      e2e::ToolResult r = e2e::RunTool({vdirsyncer_, "-c", Path("vdirsyncer.conf"), step, pair}, env);
      ASSERT_EQ(r.status, 0) << step << " " << pair << ": " << r.errors;
    }
  }

  // The UIDs of the events in a vdir's files.
  std::set<std::string> Uids(const std::string& dir) {
    std::set<std::string> uids;
    for (const auto& file : std::filesystem::directory_iterator(Path(dir))) {
      if (file.path().extension() != ".ics") continue;
      std::ifstream in(file.path());
      for (std::string line; std::getline(in, line);)
        if (line.rfind("UID:", 0) == 0) uids.insert(line.substr(4, line.find_last_not_of("\r") - 3));
    }
    return uids;
  }

  std::string radicale_, vdirsyncer_, curl_, url_;
  int port_ = 0;
  e2e::Child server_;
};

TEST_F(IcalVdirTest, ExportSyncImportEndToEnd) {
  Record tuesdays = Repeating(0, "Every Tuesday");
  tuesdays.allMonths().weekday(2).week(1).week(2).week(3).week(4).week(5).hidden(1993, 3, 31 ^ 2);
  Record rent = Repeating(31, "Rent");
  rent.allMonths();
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(15, 3, 1993, "Dentist caf\xe9"), tuesdays, rent}));

  e2e::ToolResult out = Tool({"export", "--vdir", "a", "veltamo.cal"});
  ASSERT_EQ(out.status, 0) << out.errors;
  EXPECT_EQ(out.errors, "veltamo-ical: " + Path("a") + ": 3 written, 0 unchanged, 0 removed, 0 skipped\n");
  std::set<std::string> exported = Uids("a");
  ASSERT_EQ(exported.size(), 3u);
  Sync("a");
  Sync("b");
  // The second machine's vdir holds the same events, which its calendar shows alike.
  EXPECT_EQ(Uids("b"), exported);
  e2e::ToolResult second = Tool({"import", "--vdir", "b", "second.cal"});
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(CalendarDays("second.cal", 1986, 2012), CalendarDays("veltamo.cal", 1986, 2012));

  // An event added on the server comes in once.
  std::ofstream(Path("phone.ics")) << kPhoneEvent;
  ASSERT_EQ(Curl({"-X", "PUT", "-H", "Content-Type: text/calendar", "--data-binary", "@" + Path("phone.ics"),
                  url_ + "phone-1.ics"}),
            "201");
  Sync("a");
  e2e::ToolResult in = Tool({"import", "--vdir", "a", "veltamo.cal"});
  ASSERT_EQ(in.status, 0) << in.errors;
  EXPECT_EQ(in.errors, "veltamo-ical: imported 1, expanded 0, skipped 0; 1 items added to veltamo.cal\n");
  std::vector<std::string> days = CalendarDays("veltamo.cal", 1995, 1995);
  EXPECT_NE(std::find(days.begin(), days.end(), "1995-05-05\tFrom the phone"), days.end());
  Bytes calendar = ReadHostFile(Path("veltamo.cal"));
  Sync("a");
  e2e::ToolResult again = Tool({"import", "--vdir", "a", "veltamo.cal"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.errors, "veltamo-ical: imported 0, expanded 0, skipped 0; 0 items added to veltamo.cal\n");
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), calendar);

  // The next export keeps every file and adds none for what came from the server.
  e2e::ToolResult unchanged = Tool({"export", "--vdir", "a", "veltamo.cal"});
  EXPECT_EQ(unchanged.errors, "veltamo-ical: " + Path("a") + ": 0 written, 3 unchanged, 0 removed, 0 skipped\n");
  Sync("a");
  Sync("b");
  std::set<std::string> all = exported;
  all.insert("phone-1@example.com");
  EXPECT_EQ(Uids("b"), all);

  // Deleted on the second machine: gone from the server, from a, and then from veltamo.cal.
  for (const auto& file : std::filesystem::directory_iterator(Path("b"))) {
    std::ifstream text(file.path());
    std::string content((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    if (content.find("UID:phone-1@example.com") != std::string::npos) std::filesystem::remove(file.path());
  }
  Sync("b");
  Sync("a");
  e2e::ToolResult deleted = Tool({"import", "--vdir", "a", "veltamo.cal"});
  EXPECT_EQ(deleted.status, 0);
  EXPECT_EQ(Lines(deleted.errors).back(), "veltamo-ical: 0 changed elsewhere, 1 items deleted elsewhere removed");
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Single(15, 3, 1993, "Dentist caf\xe9"), tuesdays, rent}));
}

}  // namespace
