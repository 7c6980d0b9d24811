// The days hidden after 2009, kept beside veltamo.cal: the data file's bytes untouched, each
// item's days kept with it when other writers remove, move or change records, gone with a deleted
// item, a stop at any write of the companion leaving its old version, and a damaged companion
// losing only what it cannot vouch for, told once.
#include <algorithm>

#include "store_fixture.h"

namespace {

using namespace storetest;

std::vector<std::string> told;
void Tell(LPCSTR text, LPCSTR caption) { told.push_back(std::string(caption) + ": " + text); }

const char kDamage[] =
    "File Error: The days hidden after 2009 could not all be read from the file beside the Veltamo data file. "
    "Those occurrences are shown again; every item is kept.";

// Every Tuesday of every month.
Record Tuesdays(const std::string& text) {
  Record r = Repeating(0, text);
  r.weekday(2).allMonths();
  for (int k = 1; k <= 5; ++k) r.week(k);
  return r;
}

class HiddenDaysTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    told.clear();
    StoreMessageSink = Tell;
  }
  void TearDown() override {
    StoreMessageSink = nullptr;
    CalendarFolder::TearDown();
  }
  static std::string DataPath() {
    OFSTRUCT of;
    OpenFile("veltamo.cal", &of, OF_EXIST);
    return of.szPathName;
  }
  // The day-only deletion of record index on a date, as the Items dialog's Yes makes it.
  BOOL Hide(int index, int year, int month, int day) {
    Show(month, year);
    BuildMonthGrid();
    selectedDay = static_cast<SHORT>(day);
    ItemRecord record;
    OFSTRUCT of;
    HFILE file = OpenFile("veltamo.cal", &of, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    EXPECT_TRUE(ReadRecordAt(file, RecordOffset(index), &record));
    _lclose(file);
    EXPECT_TRUE(HideOccurrenceOfSelectedDay(&record));
    return SaveLaterHidden(DataPath().c_str(), &record, 1);
  }
  // The days of the month on which a fresh load lists text.
  std::vector<int> Days(const std::string& text, int month, int year) {
    Show(month, year);
    EXPECT_EQ(LoadMonthItems(nullptr), TRUE);
    std::vector<int> days;
    for (const Entry& e : TableEntries())
      if (e.text == text) days.push_back(e.day);
    return days;
  }
  // The removal of record index by the calendar's own deletion.
  void Remove(int index) {
    OFSTRUCT of;
    HFILE file = OpenFile("veltamo.cal", &of, OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(RemoveRecord(file, of.szPathName, RecordOffset(index)), TRUE);
    _lclose(file);
  }
  const std::vector<int> march2031_ = {4, 11, 18, 25};  // its Tuesdays
};

TEST_F(HiddenDaysTest, ADayHiddenAfter2009IsKeptBesideTheDataFileWhichStaysAsItWas) {
  Bytes data = FileOf({Tuesdays("Standup"), Single(11, 3, 2031, "Dentist")});
  WriteHostFile("veltamo.cal", data);
  ASSERT_EQ(Hide(0, 2031, 3, 11), TRUE);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), data);
  EXPECT_TRUE(std::filesystem::exists("veltamo.hid"));
  EXPECT_EQ(Days("Standup", 3, 2031), (std::vector<int>{4, 18, 25}));
  EXPECT_EQ(Days("Dentist", 3, 2031), (std::vector<int>{11}));
  EXPECT_EQ(Days("Standup", 4, 2031), (std::vector<int>{1, 8, 15, 22, 29}));
  EXPECT_EQ(Days("Standup", 3, 2032), (std::vector<int>{2, 9, 16, 23, 30}));
  // A fifth Tuesday at the horizon of 2027, and one of the furthest year kept.
  ASSERT_EQ(Hide(0, 2042, 12, 30), TRUE);
  ASSERT_EQ(Hide(0, 2199, 12, 31), TRUE);
  EXPECT_EQ(Days("Standup", 12, 2042), (std::vector<int>{2, 9, 16, 23}));
  EXPECT_EQ(Days("Standup", 12, 2199), (std::vector<int>{3, 10, 17, 24}));
  EXPECT_EQ(Days("Standup", 3, 2031), (std::vector<int>{4, 18, 25}));
  EXPECT_EQ(ReadHostFile("veltamo.cal"), data);
  EXPECT_TRUE(told.empty());
}

TEST_F(HiddenDaysTest, OtherWritersRemovingOrChangingRecordsNeverMoveHiddenDays) {
  Record early = Tuesdays("Early"), standup = Tuesdays("Standup"), gym = Tuesdays("Gym");
  WriteHostFile("veltamo.cal", FileOf({early, standup, gym}));
  ASSERT_EQ(Hide(1, 2031, 3, 11), TRUE);
  ASSERT_EQ(Hide(2, 2031, 3, 18), TRUE);
  // A writer that knows nothing of the companion removes the first record: the others move up.
  WriteHostFile("veltamo.cal", FileOf({standup, gym}));
  EXPECT_EQ(Days("Standup", 3, 2031), (std::vector<int>{4, 18, 25}));
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11, 25}));
  // It changes Standup, and puts Early back where Standup was: nobody takes Standup's days.
  Record moved = standup;
  moved.text("Standup moved");
  WriteHostFile("veltamo.cal", FileOf({early, moved, gym}));
  EXPECT_EQ(Days("Early", 3, 2031), march2031_);
  EXPECT_EQ(Days("Standup moved", 3, 2031), march2031_);
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11, 25}));
  // Bytes after a text's zero mean nothing: they change no item's identity.
  Record noisy = gym;
  noisy.b[28 + 10] = 'x';
  WriteHostFile("veltamo.cal", FileOf({early, moved, noisy}));
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11, 25}));
}

TEST_F(HiddenDaysTest, DeletingAnItemTakesItsHiddenDaysWithIt) {
  // Identical records are one item to the companion: they share their days until the last goes.
  Record standup = Tuesdays("Standup"), gym = Tuesdays("Gym");
  WriteHostFile("veltamo.cal", FileOf({standup, standup, gym}));
  ASSERT_EQ(Hide(0, 2031, 3, 11), TRUE);
  ASSERT_EQ(Hide(2, 2031, 3, 18), TRUE);
  Remove(0);
  EXPECT_EQ(Days("Standup", 3, 2031), (std::vector<int>{4, 18, 25}));
  Remove(0);
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11, 25}));
  // The same item added again starts with nothing hidden.
  WriteHostFile("veltamo.cal", FileOf({gym, standup}));
  EXPECT_EQ(Days("Standup", 3, 2031), march2031_);
  Remove(0);
  Remove(0);
  EXPECT_FALSE(std::filesystem::exists("veltamo.hid")) << "with nothing hidden the companion goes";
  WriteHostFile("veltamo.cal", FileOf({gym}));
  EXPECT_EQ(Days("Gym", 3, 2031), march2031_);
}

// A Modify sets an item anew, as its masks of 1990 to 2009: its days after 2009 show again, also
// when its text and rule stay, and an item like the one it was, added later, gets none of them.
TEST_F(HiddenDaysTest, AModifiedItemShowsItsDaysAfter2009Again) {
  auto modify = [&](const std::string& text) {
    Show(3, 2031);
    ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
    selectedDay = 4;
    ItemRecord changed;
    Record bytes = Tuesdays(text);
    DecodeItemRecord(bytes.b.data(), &changed);
    ASSERT_EQ(StoreItemRecord(nullptr, &changed, 0), TRUE);
  };
  WriteHostFile("veltamo.cal", FileOf({Tuesdays("Standup")}));
  ASSERT_EQ(Hide(0, 2031, 3, 11), TRUE);
  modify("Standup at ten");
  EXPECT_EQ(Days("Standup at ten", 3, 2031), march2031_);
  WriteHostFile("veltamo.cal", FileOf({Tuesdays("Standup at ten"), Tuesdays("Standup")}));
  EXPECT_EQ(Days("Standup", 3, 2031), march2031_);
  ASSERT_EQ(Hide(0, 2031, 3, 18), TRUE);
  modify("Standup at ten");
  EXPECT_EQ(Days("Standup at ten", 3, 2031), march2031_);
  EXPECT_FALSE(std::filesystem::exists("veltamo.hid"));
}

TEST_F(HiddenDaysTest, AStopAtAnyWriteOfTheCompanionLeavesItsOldVersion) {
  // Enough items that the companion takes several writes.
  std::vector<Record> records;
  for (int i = 0; i < 60; ++i) records.push_back(Tuesdays("item " + std::to_string(i)));
  Bytes data = FileOf(records);
  WriteHostFile("veltamo.cal", data);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Hide(i, 2031, 3, 11), TRUE);
  Bytes before = ReadHostFile("veltamo.hid");
  bool completed = false;
  int stops = 0;
  for (int n = 1; !completed && n < 100; ++n) {
    w16test::StopAtWrite(n);
    try {
      completed = Hide(59, 2031, 3, 18) == TRUE;
    } catch (const w16test::W16Stopped&) {
      ++stops;
    }
    w16test::StopAtWrite(0);
    if (!completed) {
      ASSERT_EQ(ReadHostFile("veltamo.hid"), before) << "stopped at write " << n;
    }
  }
  EXPECT_TRUE(completed);
  EXPECT_GE(stops, 2);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), data);
  EXPECT_EQ(Days("item 59", 3, 2031), (std::vector<int>{4, 25}));
  EXPECT_EQ(Days("item 58", 3, 2031), (std::vector<int>{4, 18, 25}));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"veltamo.cal", "veltamo.hid"})) << "nothing left aside";

  // A commit that fails leaves the old version as well, and the caller is told.
  before = ReadHostFile("veltamo.hid");
  w16test::FailCommit(1);
  EXPECT_EQ(Hide(58, 2031, 3, 25), FALSE);
  w16test::FailCommit(0);
  EXPECT_EQ(ReadHostFile("veltamo.hid"), before);
}

TEST_F(HiddenDaysTest, ADamagedCompanionLosesOnlyWhatItCannotVouchForAndIsToldOnce) {
  Record standup = Tuesdays("Standup"), gym = Tuesdays("Gym");
  standup.hidden(1993, 3, 31 & ~2);  // a day hidden in the record itself
  Bytes data = FileOf({standup, gym});
  WriteHostFile("veltamo.cal", data);
  ASSERT_EQ(Hide(0, 2031, 3, 11), TRUE);
  ASSERT_EQ(Hide(1, 2031, 3, 18), TRUE);
  Bytes companion = ReadHostFile("veltamo.hid");
  std::string whole(companion.begin(), companion.end());
  size_t text = whole.find("5374616e647570");  // "Standup" in hex; Gym's line comes first
  ASSERT_NE(text, std::string::npos);
  size_t standupLine = whole.rfind('\n', text) + 1;
  ASSERT_GT(standupLine, whole.find('\n') + 1);
  std::string flipped = whole;
  flipped[standupLine + 100] = flipped[standupLine + 100] == '0' ? '1' : '0';
  struct Case {
    const char* name;
    std::string file;
    std::vector<int> standup, gym;  // the Tuesdays of March 2031 each shows
  } cases[] = {
      {"a changed digit", flipped, march2031_, {4, 11, 25}},
      {"cut short", whole.substr(0, standupLine + 100), march2031_, {4, 11, 25}},
      {"no signature", "garbage\r\n" + whole.substr(whole.find('\n') + 1), march2031_, march2031_},
      {"empty", "", march2031_, march2031_},
      {"binary", std::string("\x00\xff\x01\n\n", 5), march2031_, march2031_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile("veltamo.hid", Bytes(c.file.begin(), c.file.end()));
    told.clear();
    EXPECT_EQ(Days("Standup", 3, 2031), c.standup);
    EXPECT_EQ(Days("Gym", 3, 2031), c.gym);
    EXPECT_EQ(told, (std::vector<std::string>{kDamage})) << "told once for two loads";
    EXPECT_EQ(Days("Standup", 3, 1993), (std::vector<int>{2, 16, 23, 30})) << "the record's own days stay";
    EXPECT_EQ(ReadHostFile("veltamo.cal"), data);
  }
  // The next change writes what could be read, whole again, and hides its day.
  WriteHostFile("veltamo.hid", Bytes(flipped.begin(), flipped.end()));
  told.clear();
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11, 25}));
  ASSERT_EQ(Hide(1, 2031, 3, 25), TRUE);
  EXPECT_EQ(Days("Gym", 3, 2031), (std::vector<int>{4, 11}));
  EXPECT_EQ(Days("Standup", 3, 2031), march2031_);
  EXPECT_EQ(told, (std::vector<std::string>{kDamage}));
}

TEST_F(HiddenDaysTest, ACompanionThatCannotBeReadIsNeverWrittenOver) {
  WriteHostFile("veltamo.cal", FileOf({Tuesdays("Standup")}));
  std::filesystem::create_directory("veltamo.hid");
  EXPECT_EQ(Hide(0, 2031, 3, 11), FALSE);
  EXPECT_TRUE(std::filesystem::is_directory("veltamo.hid"));
  EXPECT_EQ(Days("Standup", 3, 2031), march2031_);
  EXPECT_EQ(told, (std::vector<std::string>{kDamage}));
}

}  // namespace
