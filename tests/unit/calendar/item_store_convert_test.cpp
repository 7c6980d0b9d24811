// Converting an older month file into veltamo.cal: day groups become single items of the shown
// month in their order; texts and groups cut short by the end of the file stop the conversion.
#include "store_fixture.h"

namespace {

using namespace storetest;

class ConvertTest : public CalendarFolder {
 protected:
  void SetUp() override {
    CalendarFolder::SetUp();
    Show(11, 1992);
  }
  // Runs the conversion of an older file with these bytes; the number of records written.
  int Convert(const std::string& older) {
    WriteHostFile("Nov1992.dat", Bytes(older.begin(), older.end()));
    OFSTRUCT of;
    HFILE file = OpenFile("Nov1992.dat", &of, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    int written = ConvertMonthFileItems(nullptr, file);
    _lclose(file);
    return written;
  }
  static Record Converted(int day, const std::string& text) { return Single(day, 11, 1992, text).allHidden(31); }
};

using namespace std::string_literals;

TEST_F(ConvertTest, DayGroupsBecomeSingleItemsInTheirOrder) {
  std::string longText(100, 'L');
  std::string older = "001first\0"s + "242a\0b\0"s + "050"s + "10" + "1" + longText + "\0"s + "301\0"s;
  ASSERT_EQ(Convert(older), 5);
  // No veltamo.cal before: created with its header, then the records.
  EXPECT_EQ(ReadHostFile("veltamo.cal"),
            FileOf({Converted(1, "first"), Converted(25, "a"), Converted(25, "b"), Converted(11, longText.substr(0, 80)),
                    Converted(31, "")}));
  std::filesystem::remove("Nov1992.dat");  // else the load would offer it again
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  EXPECT_EQ(TableEntries().size(), 4u);  // November has no 31st to show the last one on
}

TEST_F(ConvertTest, AppendsBehindTheRecordsAlreadyThere) {
  WriteHostFile("veltamo.cal", FileOf({Single(3, 4, 1993, "kept")}));
  ASSERT_EQ(Convert("021x\0"s), 1);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({Single(3, 4, 1993, "kept"), Converted(3, "x")}));
}

TEST_F(ConvertTest, WhatTheEndOfTheFileCutsIsNotConverted) {
  struct Case {
    const char* name;
    std::string older;
    std::vector<Record> records;
  } cases[] = {
      {"TextWithoutItsZero", "001one\0"s + "012two\0thr"s, {Converted(1, "one"), Converted(2, "two")}},
      {"CountPromisesMore", "003one\0"s, {Converted(1, "one")}},
      {"GroupWithoutCount", "001one\0"s + "04"s, {Converted(1, "one")}},
      {"EmptyFile", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile("veltamo.cal", Header());
    EXPECT_EQ(Convert(c.older), static_cast<int>(c.records.size()));
    EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf(c.records));
  }
}

TEST_F(ConvertTest, DaysNoMonthHasAreDropped) {
  WriteHostFile("veltamo.cal", Header());
  ASSERT_EQ(Convert("991bad\0"s + "-11neg\0"s + "041ok\0"s), 1);
  EXPECT_EQ(ReadHostFile("veltamo.cal"), FileOf({Converted(5, "ok")}));
}

}  // namespace
