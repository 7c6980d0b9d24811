// Saving items to veltamo.cal: the bytes of a new file, appends and replacements in place, and the
// selected day's list kept in step with the file.
#include "store_fixture.h"

namespace {

using namespace storetest;

// Each test starts with March 1993 shown and the 15th selected. Line numbers passed to the store
// count within the selected day's list, while the offsets in the table follow the order of records
// in the file: a 49-byte header, then 349 bytes a record.
class StoreItemTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    Show(3, 1993);
    selectedDay = 15;
  }
  // The date comes from the globals at the time of the call, so a test that wants another day must
  // select it first.
  ItemRecord SingleOnSelectedDay(const char* text) {
    ItemRecord record;
    MakeSingleRecord(&record, selectedDay, shownMonth, shownYear, text, 0);
    return record;
  }
};

TEST_F(StoreItemTest, FirstItemCreatesTheFile) {
  ItemRecord record = SingleOnSelectedDay("Dentist");
  ASSERT_EQ(StoreItemRecord(nullptr, &record, -1), TRUE);
  Bytes expected = FileOf({Single(15, 3, 1993, "Dentist")});
  EXPECT_EQ(ReadHostFile("veltamo.cal"), expected);
  EXPECT_EQ(expected.size(), 398u);
  EXPECT_EQ(TableEntries(), (std::vector<Entry>{{15, "Dentist", 49}}));
  // What was stored is what the next load finds.
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  EXPECT_EQ(TableEntries(), (std::vector<Entry>{{15, "Dentist", 49}}));
}

TEST_F(StoreItemTest, AppendsBehindTheLastRecordAndReplacesInPlace) {
  WriteHostFile("veltamo.cal", FileOf({Single(15, 3, 1993, "one"), Single(2, 3, 1993, "two")}));
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);

  ItemRecord three = SingleOnSelectedDay("three");
  ASSERT_EQ(StoreItemRecord(nullptr, &three, -1), TRUE);
  // The table goes by day, not by file position: "two" at 49 + 349 = 398 comes before "one" at 49.
  // The new record lands at 49 + 2 * 349 = 747.
  EXPECT_EQ(TableEntries(), (std::vector<Entry>{{2, "two", 398}, {15, "one", 49}, {15, "three", 747}}));

  // Replacing the item of the selected day's second line keeps its offset and the file's length.
  ItemRecord replaced = SingleOnSelectedDay("three, changed");
  ASSERT_EQ(StoreItemRecord(nullptr, &replaced, 1), TRUE);
  Bytes expected = FileOf({Single(15, 3, 1993, "one"), Single(2, 3, 1993, "two"), Single(15, 3, 1993, "three, changed")});
  EXPECT_EQ(ReadHostFile("veltamo.cal"), expected);
  EXPECT_EQ(TableEntries(), (std::vector<Entry>{{2, "two", 398}, {15, "one", 49}, {15, "three, changed", 747}}));

  ItemRecord read;
  ASSERT_EQ(ReadItemRecord(1, &read), TRUE);
  EXPECT_STREQ(read.text, "three, changed");
}

TEST_F(StoreItemTest, ALineThatDoesNotExistReachesNoRecord) {
  WriteHostFile("veltamo.cal", FileOf({Single(15, 3, 1993, "one")}));
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  Bytes before = ReadHostFile("veltamo.cal");
  ItemRecord record = SingleOnSelectedDay("stray");
  EXPECT_EQ(StoreItemRecord(nullptr, &record, 1), FALSE);
  EXPECT_EQ(StoreItemRecord(nullptr, &record, -2), TRUE);  // any negative line appends
  ItemRecord read;
  EXPECT_EQ(ReadItemRecord(2, &read), FALSE);
  EXPECT_EQ(ReadHostFile("veltamo.cal").size(), before.size() + 349);
}

TEST_F(StoreItemTest, AppendOverwritesATrailingFragment) {
  Bytes file = FileOf({Single(15, 3, 1993, "one")});
  // 100 bytes are too few for a record, so the append must start at 398, not at the file's end at
  // 498.
  file.resize(file.size() + 100, 0xEE);
  WriteHostFile("veltamo.cal", file);
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  ItemRecord record = SingleOnSelectedDay("two");
  ASSERT_EQ(StoreItemRecord(nullptr, &record, -1), TRUE);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({Single(15, 3, 1993, "one"), Single(15, 3, 1993, "two")}));
}

TEST_F(StoreItemTest, CreateDataFileEmptiesAnExistingFile) {
  WriteHostFile("veltamo.cal", FileOf({Single(15, 3, 1993, "one")}));
  ASSERT_EQ(CreateDataFile(), TRUE);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), Header());
}

TEST_F(StoreItemTest, ALineStandsForTheRecordItsLoadRead) {
  // Edit shows the item of the line whatever the file holds now; a change then finds the
  // difference before it writes.
  WriteHostFile("veltamo.cal", FileOf({Single(15, 3, 1993, "one")}));
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  WriteHostFile("veltamo.cal", FileOf({Single(15, 3, 1993, "other")}));
  ItemRecord read;
  ASSERT_EQ(ReadItemRecord(0, &read), TRUE);
  EXPECT_STREQ(read.text, "one");
  EXPECT_EQ(ReadItemRecord(1, &read), FALSE);
}

}  // namespace
