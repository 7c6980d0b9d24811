// Deleting items from veltamo.cal: records closed up, a stop at any write leaving the file as
// before or as after, a linked file changed where the link leads, occurrences hidden for one day,
// and the day lists kept in step.
#include "store_fixture.h"

namespace {

using namespace storetest;

class DeleteItemTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    Show(3, 1993);
  }
  // The table a fresh load of the file gives, for comparison with the table kept in step.
  std::vector<Entry> FreshTable() {
    EXPECT_EQ(LoadMonthItems(nullptr), TRUE);
    return TableEntries();
  }
  std::vector<Record> three_ = {Single(4, 3, 1993, "first"), Single(4, 3, 1993, "second"),
                                Single(9, 3, 1993, "third")};
};

TEST_F(DeleteItemTest, RemoveRecordClosesTheGap) {
  struct Case {
    int removed;
    std::vector<int> left;
  } cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    WriteHostFile("veltamo.cal", FileOf(three_));
    OFSTRUCT of;
    HFILE file = OpenFile("veltamo.cal", &of, OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(RemoveRecord(file, of.szPathName, RecordOffset(c.removed)), TRUE);
    _lclose(file);
    std::vector<Record> left;
    for (int i : c.left) left.push_back(three_[i]);
    EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf(left));
  }
  EXPECT_FALSE(std::filesystem::exists("VELTAMO.$$$"));
}

TEST_F(DeleteItemTest, RemoveRecordRefusesOffsetsOfNoRecord) {
  Bytes file = FileOf(three_);
  WriteHostFile("veltamo.cal", file);
  OFSTRUCT of;
  HFILE handle = OpenFile("veltamo.cal", &of, OF_READWRITE);
  ASSERT_NE(handle, HFILE_ERROR);
  for (long offset : {0L, 48L, 50L, RecordOffset(3), RecordOffset(2) + 1}) {
    EXPECT_EQ(RemoveRecord(handle, of.szPathName, offset), FALSE) << offset;
  }
  _lclose(handle);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), file);
}

TEST_F(DeleteItemTest, DeletingTheFirstOfThreeMovesTheOthersUp) {
  WriteHostFile("veltamo.cal", FileOf(three_));
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  selectedDay = 4;
  ASSERT_EQ(DeleteDayItem(nullptr, 0), TRUE);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({three_[1], three_[2]}));
  // The lists kept in step: the second is now the 4th's first line, at the first record's offset,
  // and the item of another day moved up too.
  std::vector<Entry> kept = TableEntries();
  EXPECT_EQ(kept, (std::vector<Entry>{{4, "second", 49}, {9, "third", 398}}));
  EXPECT_EQ(kept, FreshTable());
}

TEST_F(DeleteItemTest, ADeleteThenAnEditBelowActsOnTheChosenRecord) {
  WriteHostFile("veltamo.cal", FileOf({Single(4, 3, 1993, "a"), Single(4, 3, 1993, "b"), Single(4, 3, 1993, "c")}));
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  selectedDay = 4;
  ASSERT_EQ(DeleteDayItem(nullptr, 0), TRUE);
  ItemRecord read;
  ASSERT_EQ(ReadItemRecord(1, &read), TRUE);  // the line that shows "c" now
  EXPECT_STREQ(read.text, "c");
  ItemRecord changed;
  MakeSingleRecord(&changed, 4, 3, 1993, "c2", 0);
  ASSERT_EQ(StoreItemRecord(nullptr, &changed, 1), TRUE);
  ASSERT_EQ(DeleteDayItem(nullptr, 0), TRUE);  // "b"
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({Single(4, 3, 1993, "c2")}));
  EXPECT_EQ(DeleteDayItem(nullptr, 1), FALSE);  // past the list: nothing is read or removed
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({Single(4, 3, 1993, "c2")}));
}

TEST_F(DeleteItemTest, AStopAtAnyWriteLeavesTheFileBeforeOrAfter) {
  // Enough records that the copy takes several writes.
  std::vector<Record> records;
  for (int i = 0; i < 200; ++i) records.push_back(Single(4 + i % 20, 3, 1993, "item " + std::to_string(i)));
  Bytes before = FileOf(records);
  std::vector<Record> rest(records.begin() + 1, records.end());
  Bytes after = FileOf(rest);
  selectedDay = 4;
  bool completed = false;
  int stops = 0;
  for (int n = 1; !completed && n < 1000; ++n) {
    WriteHostFile("veltamo.cal", before);
    ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
    w16test::StopAtWrite(n);
    try {
      completed = DeleteDayItem(nullptr, 0) == TRUE;
    } catch (const w16test::W16Stopped&) {
      ++stops;
    }
    w16test::StopAtWrite(0);
    Bytes now = ReadHostFile("veltamo.cal");
    ASSERT_TRUE(now == before || now == after) << "stopped at write " << n << ": " << now.size() << " bytes";
  }
  EXPECT_TRUE(completed);
  EXPECT_GE(stops, 2);  // the removal wrote more than once, and each stop was survived
  EXPECT_EQ(ReadHostFile("veltamo.cal"), after);
  EXPECT_FALSE(std::filesystem::exists("VELTAMO.$$$")) << "what a stopped removal left was reused";
}

TEST_F(DeleteItemTest, ALinkedDataFileIsChangedWhereTheLinkLeads) {
  // veltamo.cal links (straight, or through a second link) to a file in another folder: the
  // removal is written beside that file and takes its place, and the link stays a link.
  std::filesystem::path elsewhere = top_ / "elsewhere", real = elsewhere / "real.cal";
  std::filesystem::create_directories(elsewhere);
  for (bool twice : {false, true}) {
    SCOPED_TRACE(twice);
    std::filesystem::remove("veltamo.cal");
    std::filesystem::remove(elsewhere / "link.cal");
    WriteHostFile(real.string(), FileOf(three_));
    if (twice) {
      std::filesystem::create_symlink("real.cal", elsewhere / "link.cal");
      std::filesystem::create_symlink(elsewhere / "link.cal", "veltamo.cal");
    } else {
      std::filesystem::create_symlink("../elsewhere/real.cal", "veltamo.cal");
    }
    ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
    selectedDay = 4;
    ASSERT_EQ(DeleteDayItem(nullptr, 0), TRUE);
    EXPECT_TRUE(std::filesystem::is_symlink("veltamo.cal"));
    EXPECT_EQ(ReadHostFile(real.string()), FileOf({three_[1], three_[2]}));
    EXPECT_EQ(TableEntries(), FreshTable());
    EXPECT_FALSE(std::filesystem::exists("VELTAMO.$$$"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "VELTAMO.$$$"));
  }
}

TEST_F(DeleteItemTest, HidingTheSelectedDaysOccurrence) {
  Record tuesdays = Repeating(0, "Tue");
  tuesdays.weekday(2).allMonths();
  for (int k = 1; k <= 5; ++k) tuesdays.week(k);
  WriteHostFile("veltamo.cal", FileOf({tuesdays}));
  struct Case {
    int month, year, day;
    int index;  // of the hiddenDays byte; -1 for none
    unsigned char mask;
    int later;  // of the laterHidden byte, after 2009; -1 for none
    unsigned char hidden;
  } cases[] = {
      {3, 1993, 9, (1993 - 1990) * 12 + 2, 31 & ~2, -1, 0},   // 2nd Tuesday
      {3, 1993, 16, (1993 - 1990) * 12 + 2, 31 & ~8, -1, 0},  // 3rd: its own bit only
      {3, 1993, 30, (1993 - 1990) * 12 + 2, 31 & ~16, -1, 0},
      {12, 2009, 1, 19 * 12 + 11, 31 & ~1, -1, 0},
      {1, 2010, 5, -1, 0, 0, 1},
      {3, 2031, 11, -1, 0, 21 * 12 + 2, 2},
      {12, 2042, 30, -1, 0, 32 * 12 + 11, 16},
      {12, 2199, 31, -1, 0, 189 * 12 + 11, 16},
      {1, 2200, 7, -1, 0, -1, 0},
      {1, 1989, 3, -1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Show(c.month, c.year);
    BuildMonthGrid();
    selectedDay = static_cast<SHORT>(c.day);
    ItemRecord record;
    Bytes bytes = tuesdays.b;
    DecodeItemRecord(bytes.data(), &record);
    EXPECT_EQ(HideOccurrenceOfSelectedDay(&record), c.index >= 0 || c.later >= 0);
    for (int i = 0; i < 240; ++i)
      ASSERT_EQ(record.hiddenDays[i], i == c.index ? c.mask : 31) << "byte " << i;
    for (int i = 0; i < LATER_YEARS * 12; ++i)
      ASSERT_EQ(record.laterHidden[i], i == c.later ? c.hidden : 0) << "later byte " << i;
  }
}

}  // namespace
