// Loading the shown month from veltamo.cal: which records give entries on which days, with which
// texts and offsets, over fixture files built byte by byte.
#include "store_fixture.h"

namespace {

using namespace storetest;

// Each test writes a veltamo.cal, picks the shown month, runs LoadMonthItems and compares the
// resulting day lists with what the records should give. A table of cases covers the placing
// rules, and the remaining tests cover a bare header, a cut-off record, a missing file and a
// failed open. The month must be shown before the load, since the load places records for that
// month. An entry is a day, a text and the file offset of its record.
class LoadMonthItemsTest : public CalendarFolder {};

struct LoadCase {
  const char* name;
  std::vector<Record> records;
  int month, year;
  // A record that shows on several days appears once for each, with the same index.
  std::vector<std::pair<int, int>> expected;  // (day, record index), in table order
};

// Passes day 0, so placing rests on the flags: a day matches when both its weekday and its
// occurrence in the month are flagged. Month flags are left to the caller.
Record Weekdays(std::initializer_list<int> weekdays, std::initializer_list<int> weeks, const std::string& text) {
  Record r = Repeating(0, text);
  for (int w : weekdays) r.weekday(w);
  for (int k : weeks) r.week(k);
  return r;
}

std::vector<LoadCase> Cases() {
  Record on31 = Repeating(31, "on 31");
  on31.allMonths();
  Record on30 = Repeating(30, "on 30");
  on30.month(2);
  Record fifthFriday = Weekdays({5}, {5}, "5th Fri");
  fifthFriday.allMonths();
  Record monWed = Weekdays({1, 3}, {1, 3}, "Mon Wed");
  monWed.month(3);
  Record tuesdays = Weekdays({2}, {1, 2, 3, 4, 5}, "Tue");
  tuesdays.allMonths().hidden(1993, 3, 31 ^ 2);  // the 2nd Tuesday of March 1993 hidden
  // A mask holds one bit per occurrence, and a cleared bit hides it. The third occurrence answers
  // to 8, not 4: June 1993 has Tuesdays on 1, 8, 15, 22 and 29, and 31 ^ 8 drops the 15th.
  Record third = Weekdays({2}, {1, 2, 3, 4, 5}, "Tue 3rd hidden");
  third.month(6).hidden(1993, 6, 31 ^ 8);
  Record noMonth = Repeating(12, "no month");
  noMonth.month(4);
  // Even with every weekday and week flagged, the record must stay out of March, because only
  // April is flagged.
  Record noMonthWeekday = Weekdays({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, "no month weekday");
  noMonthWeekday.month(4);
  Record loose = Weekdays({1}, {1, 2}, "loose flags");  // any non-zero weekday and month flag counts,
  loose.b[0] = 7;                                        // any non-zero repeating, but a week flag only as 1
  loose.weekday(1, 9).week(2, 2).month(3, 5);
  Record farYear = Repeating(10, "far year");
  farYear.allMonths().allHidden(0);  // hides everything in 1990..2009
  Record text80 = Single(3, 3, 1993, std::string(81, 'x'));  // no zero byte in the field

  // A repeating day past the month's end moves to its last day, but a single item dated 31 April
  // is dropped.
  return {
      {"DayRuleOn31ClampsToMonthEnd", {on31}, 1, 1993, {{31, 0}}},
      {"DayRuleOn31February", {on31}, 2, 1993, {{28, 0}}},
      {"DayRuleOn31LeapFebruary", {on31}, 2, 1992, {{29, 0}}},
      {"DayRuleOn31April", {on31}, 4, 1993, {{30, 0}}},
      {"DayRuleOn30February1993", {on30}, 2, 1993, {{28, 0}}},
      {"DayRuleOn30February1996", {on30}, 2, 1996, {{29, 0}}},
      {"FifthFridayJanuary1993", {fifthFriday}, 1, 1993, {{29, 0}}},
      {"FifthFridayFebruary1993", {fifthFriday}, 2, 1993, {}},
      {"TwoWeekdaysTwoOccurrences", {monWed}, 3, 1993, {{1, 0}, {3, 0}, {15, 0}, {17, 0}}},
      {"SingleInItsYear", {Single(15, 3, 1993, "single")}, 3, 1993, {{15, 0}}},
      {"SingleNotInOtherYear", {Single(15, 3, 1993, "single")}, 3, 1994, {}},
      {"SingleNotInOtherMonth", {Single(15, 3, 1993, "single")}, 4, 1993, {}},
      {"HiddenInItsMonthOnly", {tuesdays}, 3, 1993, {{2, 0}, {16, 0}, {23, 0}, {30, 0}}},
      {"HiddenNotInNextMonth", {tuesdays}, 4, 1993, {{6, 0}, {13, 0}, {20, 0}, {27, 0}}},
      {"HiddenNotInNextYear", {tuesdays}, 3, 1994, {{1, 0}, {8, 0}, {15, 0}, {22, 0}, {29, 0}}},
      {"HidingThirdKeepsTheOthers", {third}, 6, 1993, {{1, 0}, {8, 0}, {22, 0}, {29, 0}}},
      {"MonthFlagZero", {noMonth, noMonthWeekday}, 3, 1993, {}},
      {"LooseFlags", {loose}, 3, 1993, {{1, 0}}},
      {"YearWithoutMaskShowsAll", {farYear}, 5, 2012, {{10, 0}}},
      {"YearWithMaskHidden", {farYear}, 5, 2009, {}},
      {"SingleDayOutsideMonth",
       {Single(0, 4, 1993, "zero"), Single(32, 4, 1993, "32"), Single(-3, 4, 1993, "neg"),
        Single(31, 4, 1993, "31 April"), Single(30, 4, 1993, "30 April")},
       4, 1993, {{30, 4}}},
      {"EntriesInFileOrder",
       {Single(9, 3, 1993, "a"), monWed, Single(1, 3, 1993, "b"), Single(1, 3, 1993, "c")},
       3, 1993, {{1, 1}, {1, 2}, {1, 3}, {3, 1}, {9, 0}, {15, 1}, {17, 1}}},
      {"TextWithoutZeroCutTo80", {text80}, 3, 1993, {{3, 0}}},
  };
}

TEST_F(LoadMonthItemsTest, PlacesEachRecordOnItsDays) {
  for (const LoadCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    WriteHostFile("veltamo.cal", FileOf(c.records));
    Show(c.month, c.year);
    EXPECT_EQ(LoadMonthItems(nullptr), TRUE);
    std::vector<Entry> expected;
    // The table runs by day first, then by file order within a day, so the expected pairs must be
    // listed that way.
    for (auto [day, index] : c.expected) {
      Record copy = c.records[index];
      // Offset 108 is the last byte of the 81-byte text field. Without a zero there, the 81 x's of
      // the last case would run on into the hidden-day masks when the string is built.
      copy.b[28 + 80] = 0;  // what a reader of the text keeps: at most 80 characters
      expected.push_back({day, reinterpret_cast<const char*>(copy.b.data() + 28), RecordOffset(index)});
    }
    EXPECT_EQ(TableEntries(), expected);
  }
}

TEST_F(LoadMonthItemsTest, HeaderOnlyFileHoldsNoItems) {
  WriteHostFile("veltamo.cal", Header());
  Show(3, 1993);
  EXPECT_EQ(LoadMonthItems(nullptr), TRUE);
  EXPECT_TRUE(TableEntries().empty());
  EXPECT_EQ(MonthGrid[0][1], 1);  // the grid of the shown month is rebuilt too
}

TEST_F(LoadMonthItemsTest, TrailingFragmentIsNoItem) {
  Bytes file = FileOf({Single(4, 3, 1993, "whole")});
  Bytes fragment = Single(5, 3, 1993, "fragment").b;
  // One byte short of a full 349-byte record, the closest a fragment can come to counting as one.
  fragment.resize(348);
  file.insert(file.end(), fragment.begin(), fragment.end());
  WriteHostFile("veltamo.cal", file);
  Show(3, 1993);
  EXPECT_EQ(LoadMonthItems(nullptr), TRUE);
  EXPECT_EQ(TableEntries(), (std::vector<Entry>{{4, "whole", 49}}));
}

TEST_F(LoadMonthItemsTest, NoFileLeavesEveryDayEmpty) {
  WriteHostFile("veltamo.cal", FileOf({Single(4, 3, 1993, "a"), Single(4, 3, 1993, "b")}));
  Show(3, 1993);
  // Fills the lists first, so the failing load below has old entries to clear.
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  ASSERT_EQ(TableEntries().size(), 2u);
  std::filesystem::remove("veltamo.cal");
  EXPECT_EQ(LoadMonthItems(nullptr), FALSE);
  EXPECT_TRUE(TableEntries().empty());
}

TEST_F(LoadMonthItemsTest, FileThatCannotBeOpenedLeavesEveryDayEmpty) {
  WriteHostFile("veltamo.cal", FileOf({Single(4, 3, 1993, "a")}));
  Show(3, 1993);
  ASSERT_EQ(LoadMonthItems(nullptr), TRUE);
  w16test::FailOpen(1);
  EXPECT_EQ(LoadMonthItems(nullptr), FALSE);
  EXPECT_TRUE(TableEntries().empty());
  // The failed load must also leave no global memory block allocated, including from the
  // successful load before it.
  EXPECT_EQ(w16test::LiveGlobalBlocks(), 0);
}

}  // namespace
