// What the store tells the user: each failure's message box (beep first, caption, text, buttons),
// the questions of deletion and conversion and what each answer does to the files. The store runs
// on a program thread under the scripted-user driver, which reads and answers the boxes.
#include <algorithm>
#include <functional>
#include <numeric>

#include "store_fixture.h"
#include "testing/driver.h"

namespace {

using namespace storetest;
using namespace std::string_literals;

int PASCAL IdleMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

const W16Program kProgram = {"VELTAMO", nullptr, 0, nullptr};

struct Box {
  std::string caption, text;
  std::vector<int> buttons;  // ids of the buttons it offers
  bool beeped;  // the beep came before the box
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  os << "{\"" << b.caption << "\", \"" << b.text << "\", {";
  for (int id : b.buttons) os << id << " ";
  return os << "}, " << (b.beeped ? "beep" : "no beep") << "}";
}

class StoreMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver_.Start(IdleMain, &kProgram));
    folder_ = driver_.WorkDirectory();
    Show(3, 1993);
  }
  void TearDown() override {
    driver_.Call([] { FreeDayItems(); });
  }
  void Show(int month, int year) {
    shownMonth = static_cast<SHORT>(month);
    shownYear = static_cast<SHORT>(year);
  }
  std::string Path(const std::string& name) { return folder_ + "/" + name; }

  // Runs fn on the program thread, answering the boxes it shows in turn with answers; returns
  // the boxes seen. atBox, when given, looks at the program's state while each box shows.
  std::vector<Box> Run(std::function<void()> fn, std::vector<int> answers = {},
                       std::function<void(const Box&)> atBox = nullptr) {
    bool done = false;
    int beeps = driver_.BeepCount();
    std::vector<Box> boxes;
    EXPECT_TRUE(driver_.Call([&] {
      fn();
      done = true;
    }));
    while (!done) {
      HWND box = driver_.ActiveWindow();
      if (!box || boxes.size() > 8) {
        ADD_FAILURE() << "the program waits without a box";
        break;
      }
      Box seen{driver_.Text(box), driver_.Text(driver_.Control(box, 0xFFFF)), {}, driver_.BeepCount() > beeps};
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (driver_.Control(box, id)) seen.buttons.push_back(id);
      boxes.push_back(seen);
      if (atBox) atBox(seen);
      size_t turn = boxes.size() - 1;
      int answer = turn < answers.size() ? answers[turn] : seen.buttons.front();
      beeps = driver_.BeepCount();
      if (!driver_.ClickControl(box, answer)) break;
    }
    return boxes;
  }

  w16test::Driver driver_;
  std::string folder_;
};

const std::vector<int> kOk = {IDOK};
Box FileError(const char* text) { return {"File Error", text, kOk, true}; }
Box ReadAgain() {
  return {"Veltamo", "veltamo.cal was changed by another program. The items of this day were read again.", kOk, true};
}

Box NotADataFile(const char* caption = "File Error") {
  return {caption, "This is not a Veltamo datafile.", kOk, true};
}

TEST_F(StoreMessagesTest, NotADataFileIsLeftAsItWas) {
  // The load tells it, and an Add is refused with the same words rather than written into it.
  ItemRecord record;
  MakeSingleRecord(&record, 15, 3, 1993, "x", 0);
  selectedDay = 15;
  Bytes renamedSignature = FileOf({Single(15, 3, 1993, "x")});
  renamedSignature[0] = 'V';
  for (const Bytes& file : {Bytes{'V', 'e', 'l', 't', 'a', 'm', 'o', 0}, Bytes(49, 'x'), Bytes{'v', 'e', 'l', 'X'},
                            renamedSignature}) {
    WriteHostFile(Path("veltamo.cal"), file);
    BOOL loaded = TRUE, saved = TRUE;
    EXPECT_EQ(Run([&] { loaded = LoadMonthItems(nullptr); }), (std::vector<Box>{{"File Error", "This is not a Veltamo datafile.", kOk, true}}));
    EXPECT_EQ(loaded, FALSE);
    EXPECT_EQ(Run([&] { saved = StoreItemRecord(nullptr, &record, -1); }), (std::vector<Box>{NotADataFile()}));
    EXPECT_EQ(saved, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file);
  }
}

TEST_F(StoreMessagesTest, AFileThatBecameForeignIsNeitherChangedNorDeletedFrom) {
  // Loaded while it was a calendar, then written over by something else: Modify and Delete
  // refuse, also when the file changes while the question of a deletion is open.
  Record tuesdays = Repeating(0, "Tue");
  tuesdays.weekday(2).month(3).week(2);
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(9, 3, 1993, "single"), tuesdays}));
  Bytes foreign = FileOf({Single(9, 3, 1993, "single"), tuesdays});
  std::fill(foreign.begin(), foreign.begin() + 8, 'x');
  selectedDay = 9;
  driver_.Call([] { LoadMonthItems(nullptr); });
  WriteHostFile(Path("veltamo.cal"), foreign);
  ItemRecord record;
  MakeSingleRecord(&record, 9, 3, 1993, "changed", 0);
  BOOL done = TRUE;
  EXPECT_EQ(Run([&] { done = StoreItemRecord(nullptr, &record, 0); }), (std::vector<Box>{NotADataFile()}));
  EXPECT_EQ(done, FALSE);
  EXPECT_EQ(Run([&] { done = DeleteDayItem(nullptr, 0); }), (std::vector<Box>{NotADataFile("Delete")}));
  EXPECT_EQ(done, FALSE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), foreign);
  Box question{"Delete Repeating Item",
               "Delete item only for today? Answering No will delete this repeating item completely.",
               {IDCANCEL, IDYES, IDNO}, true};
  for (auto [answer, caption] : {std::pair{IDYES, "Delete Repeating Item - Today"}, std::pair{IDNO, "Delete Repeating Item - All"}}) {
    WriteHostFile(Path("veltamo.cal"), FileOf({Single(9, 3, 1993, "single"), tuesdays}));
    auto overwrite = [&](const Box& box) {
      if (box == question) WriteHostFile(Path("veltamo.cal"), foreign);
    };
    EXPECT_EQ(Run([&] { done = DeleteDayItem(nullptr, 1); }, {answer, IDOK}, overwrite),
              (std::vector<Box>{question, NotADataFile(caption)}));
    EXPECT_EQ(done, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), foreign);
  }
}

TEST_F(StoreMessagesTest, AHeaderCutShortIsANewFile) {
  // A new file stopped before its header was whole holds no items: it loads as no file does, and
  // the first Add writes the header before the record.
  ItemRecord record;
  MakeSingleRecord(&record, 15, 3, 1993, "x", 0);
  selectedDay = 15;
  for (size_t length : {0, 7, 11, 48}) {
    SCOPED_TRACE(length);
    Bytes header = Header();
    WriteHostFile(Path("veltamo.cal"), Bytes(header.begin(), header.begin() + length));
    std::vector<Entry> entries;
    BOOL saved = FALSE;
    EXPECT_TRUE(Run([&] {
                  LoadMonthItems(nullptr);
                  entries = TableEntries();
                  saved = StoreItemRecord(nullptr, &record, -1);
                }).empty());
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(saved, TRUE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Single(15, 3, 1993, "x")}));
    EXPECT_TRUE(Run([&] { LoadMonthItems(nullptr); entries = TableEntries(); }).empty());
    EXPECT_EQ(entries, (std::vector<Entry>{{15, "x", 49}}));
  }
}

TEST_F(StoreMessagesTest, AFileOfTwoGigabytesIsRefusedAtLoad) {
  // Record offsets are 32-bit. The file is sparse: its header, then a hole to 2 GB.
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(15, 3, 1993, "x")}));
  ASSERT_EQ(truncate(Path("veltamo.cal").c_str(), 0x80000000LL), 0);
  BOOL loaded = TRUE;
  std::vector<Entry> entries;
  EXPECT_EQ(Run([&] { loaded = LoadMonthItems(nullptr); entries = TableEntries(); }),
            (std::vector<Box>{FileError("The Veltamo data file is 2 GB or larger and cannot be read.")}));
  EXPECT_EQ(loaded, FALSE);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(std::filesystem::file_size(Path("veltamo.cal")), 0x80000000u);
}

TEST_F(StoreMessagesTest, OutOfMemoryIsToldOncePerLoad) {
  // Lists of at most two entries fit: the 4th's third and fourth entries and the 5th's third are
  // lost, with one message for the load, and the day after still gets its entry.
  WriteHostFile(Path("veltamo.cal"),
                FileOf({Single(4, 3, 1993, "a"), Single(4, 3, 1993, "b"), Single(4, 3, 1993, "c"), Single(4, 3, 1993, "d"),
                        Single(5, 3, 1993, "e"), Single(5, 3, 1993, "f"), Single(5, 3, 1993, "g"), Single(6, 3, 1993, "h")}));
  Box memory{"", "Unable to allocate enough memory to add item. Try closing some applications and try again.", kOk, true};
  for (int load = 0; load < 2; ++load) {
    std::vector<Entry> entries;
    EXPECT_EQ(Run([&] {
                w16test::LimitAllocation(2 * sizeof(DayItem));
                LoadMonthItems(nullptr);
                w16test::LimitAllocation(0);
                entries = TableEntries();
              }),
              (std::vector<Box>{memory}));
    EXPECT_EQ(entries, (std::vector<Entry>{{4, "a", 49}, {4, "b", 398}, {5, "e", 1445}, {5, "f", 1794}, {6, "h", 2492}}));
  }
  // An Add that finds no memory for its entry is told on its own.
  ItemRecord record;
  MakeSingleRecord(&record, 4, 3, 1993, "i", 0);
  selectedDay = 4;
  EXPECT_EQ(Run([&] {
              w16test::LimitAllocation(2 * sizeof(DayItem));
              StoreItemRecord(nullptr, &record, -1);
              w16test::LimitAllocation(0);
            }),
            (std::vector<Box>{memory}));
}

TEST_F(StoreMessagesTest, SaveFailures) {
  ItemRecord record;
  MakeSingleRecord(&record, 15, 3, 1993, "x", 0);
  selectedDay = 15;
  BOOL saved = TRUE;
  // No file and none can be created.
  EXPECT_EQ(Run([&] { w16test::FailOpen(1); saved = StoreItemRecord(nullptr, &record, -1); }),
            (std::vector<Box>{FileError("Couldn't create Veltamo data file.")}));
  EXPECT_EQ(saved, FALSE);
  EXPECT_FALSE(std::filesystem::exists(Path("veltamo.cal")));
  // A file that cannot be opened for writing keeps what it held.
  WriteHostFile(Path("veltamo.cal"), Header());
  EXPECT_EQ(Run([&] { w16test::FailOpen(2); saved = StoreItemRecord(nullptr, &record, -1); }),
            (std::vector<Box>{FileError("Couldn't open Veltamo data file.")}));
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), Header());
  // A write that fails leaves no half record behind.
  EXPECT_EQ(Run([&] { w16test::ShortWrite(1); saved = StoreItemRecord(nullptr, &record, -1); }),
            (std::vector<Box>{FileError("Couldn't write Veltamo data file.")}));
  EXPECT_EQ(saved, FALSE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), Header());
  driver_.Call([&] { EXPECT_TRUE(TableEntries().empty()); });
  // A replacement that comes out short leaves the old record whole, not half of each.
  Bytes one = FileOf({Single(15, 3, 1993, "old").allHidden(7)});
  WriteHostFile(Path("veltamo.cal"), one);
  EXPECT_EQ(Run([&] {
              LoadMonthItems(nullptr);
              w16test::ShortWrite(1);
              saved = StoreItemRecord(nullptr, &record, 0);
              w16test::ShortWrite(0);
            }),
            (std::vector<Box>{FileError("Couldn't write Veltamo data file.")}));
  EXPECT_EQ(saved, FALSE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), one);
  // Another program cut the file after the load, to its header or into the record: the record
  // is no longer there to replace, and the file is not lengthened to put it back; the day is
  // read again.
  for (size_t kept : {one.size() - 349, one.size() - 100}) {
    Bytes cut(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(kept));
    EXPECT_EQ(Run([&] {
                LoadMonthItems(nullptr);
                WriteHostFile(Path("veltamo.cal"), cut);
                saved = StoreItemRecord(nullptr, &record, 0);
              }),
              (std::vector<Box>{ReadAgain()}));
    EXPECT_EQ(saved, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), cut);
    WriteHostFile(Path("veltamo.cal"), one);
  }
}

class DeleteMessagesTest : public StoreMessagesTest {
 protected:
  void SetUp() override {
    StoreMessagesTest::SetUp();
    tuesdays_ = Repeating(0, "Tue");
    tuesdays_.weekday(2).allMonths();
    for (int k = 1; k <= 5; ++k) tuesdays_.week(k);
    file_ = FileOf({Single(9, 3, 1993, "single"), tuesdays_, Single(9, 3, 1993, "after")});
    WriteHostFile(Path("veltamo.cal"), file_);
    selectedDay = 9;  // the 2nd Tuesday of March 1993
  }
  // Loads the month and deletes line index of the 9th.
  std::vector<Box> Delete(SHORT index, std::vector<int> answers, BOOL* result, int failOpen = 0) {
    return Run(
        [=] {
          LoadMonthItems(nullptr);
          if (failOpen) w16test::FailOpen(failOpen);
          *result = DeleteDayItem(nullptr, index);
          FailOpenOff();
        },
        answers);
  }
  static void FailOpenOff() { w16test::FailOpen(0); }
  std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    driver_.Call([&] { entries = TableEntries(); });
    return entries;
  }
  Record tuesdays_;
  Bytes file_;
  const std::vector<int> kYesNoCancel = {IDCANCEL, IDYES, IDNO};
  Box Question() {
    return {"Delete Repeating Item",
            "Delete item only for today? Answering No will delete this repeating item completely.",
            kYesNoCancel, true};
  }
};

TEST_F(DeleteMessagesTest, CancelChangesNothing) {
  BOOL deleted = TRUE;
  EXPECT_EQ(Delete(1, {IDCANCEL}, &deleted), (std::vector<Box>{Question()}));
  EXPECT_EQ(deleted, FALSE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file_);
  EXPECT_EQ(Entries().size(), 3u + 4u);  // the 9th's three, and the other Tuesdays
}

TEST_F(DeleteMessagesTest, YesHidesTheSelectedDayOnly) {
  BOOL deleted = FALSE;
  EXPECT_EQ(Delete(1, {IDYES}, &deleted), (std::vector<Box>{Question()}));
  EXPECT_EQ(deleted, TRUE);
  Record hidden = tuesdays_;
  hidden.hidden(1993, 3, 31 & ~2);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Single(9, 3, 1993, "single"), hidden, Single(9, 3, 1993, "after")}));
  std::vector<Entry> kept = Entries();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), Entry{9, "Tue", 398}), 0);
  EXPECT_EQ(kept.size(), 2u + 4u);
  driver_.Call([] { LoadMonthItems(nullptr); });
  EXPECT_EQ(Entries(), kept);
}

TEST_F(DeleteMessagesTest, NoRemovesTheItemEverywhere) {
  BOOL deleted = FALSE;
  EXPECT_EQ(Delete(1, {IDNO}, &deleted), (std::vector<Box>{Question()}));
  EXPECT_EQ(deleted, TRUE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Single(9, 3, 1993, "single"), Single(9, 3, 1993, "after")}));
  EXPECT_EQ(Entries(), (std::vector<Entry>{{9, "single", 49}, {9, "after", 398}}));
}

TEST_F(DeleteMessagesTest, FailuresToOpen) {
  struct Case {
    SHORT index;
    std::vector<int> answers;
    int failOpen;  // which open of the delete fails
    std::vector<Box> boxes;
  } cases[] = {
      {0, {}, 1, {{"Delete", "Unable to open data file for read. Please retry again.", kOk, true}}},
      {0, {}, 2, {{"Delete Single Item", "Unable to open data file for reading or writing. Please retry again.", kOk, true}}},
      {1, {IDYES}, 2, {Question(), {"Delete Repeating Item - Today", "Unable to open data file for write. Please retry again.", kOk, true}}},
      {1, {IDNO}, 2, {Question(), {"Delete Repeating Item - All", "Unable to open data file for write. Please retry again.", kOk, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes.back().caption);
    BOOL deleted = TRUE;
    // Counted from after the load: the delete's read, then its open for writing.
    EXPECT_EQ(Delete(c.index, c.answers, &deleted, c.failOpen), c.boxes);
    EXPECT_EQ(deleted, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file_);
  }
}

TEST_F(DeleteMessagesTest, WriteFailuresAreToldAsSuch) {
  // The file opened, but what was written came out short: the user hears that the write failed,
  // not that the file could not be opened, and the file stays as it was.
  struct Case {
    SHORT index;
    std::vector<int> answers;
    std::vector<Box> boxes;
  } cases[] = {
      {0, {}, {{"Delete Single Item", "Couldn't write Veltamo data file.", kOk, true}}},
      {1, {IDYES}, {Question(), {"Delete Repeating Item - Today", "Couldn't write Veltamo data file.", kOk, true}}},
      {1, {IDNO}, {Question(), {"Delete Repeating Item - All", "Couldn't write Veltamo data file.", kOk, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes.back().caption);
    BOOL deleted = TRUE;
    EXPECT_EQ(Run(
                  [&] {
                    LoadMonthItems(nullptr);
                    w16test::ShortWrite(1);
                    deleted = DeleteDayItem(nullptr, c.index);
                    w16test::ShortWrite(0);
                  },
                  c.answers),
              c.boxes);
    EXPECT_EQ(deleted, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file_);
    EXPECT_EQ(Entries().size(), 3u + 4u);
  }
}

TEST_F(DeleteMessagesTest, TheCopyIsOnTheDiskBeforeItReplacesTheFile) {
  // A removal's copy that cannot be committed is a failed write: the file stays as it was, and
  // the copy does not stay at all.
  struct Case {
    SHORT index;
    std::vector<int> answers;
    const char* caption;
  } cases[] = {{0, {}, "Delete Single Item"}, {1, {IDNO}, "Delete Repeating Item - All"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    BOOL deleted = TRUE;
    std::vector<Box> boxes = Run(
        [&] {
          LoadMonthItems(nullptr);
          w16test::FailCommit(1);
          deleted = DeleteDayItem(nullptr, c.index);
          w16test::FailCommit(0);
        },
        c.answers);
    EXPECT_EQ(boxes.back(), (Box{c.caption, "Couldn't write Veltamo data file.", kOk, true}));
    EXPECT_EQ(deleted, FALSE);
    EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file_);
    EXPECT_FALSE(std::filesystem::exists(Path("VELTAMO.$$$")));
  }
}

TEST_F(DeleteMessagesTest, TodayOnlyBeforeTheCalendarsYears) {
  Show(3, 1989);
  selectedDay = 14;  // a Tuesday
  BOOL deleted = TRUE;
  EXPECT_EQ(Delete(0, {IDYES}, &deleted),
            (std::vector<Box>{Question(), {"Delete Repeating Item - Today",
                                           "This item can only be deleted completely in this year.", kOk, true}}));
  EXPECT_EQ(deleted, FALSE);
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), file_);
}

class ConvertMessagesTest : public StoreMessagesTest {
 protected:
  void SetUp() override {
    StoreMessagesTest::SetUp();
    Show(11, 1992);
    older_ = "001first\0"s + "242a\0b\0"s + "030"s;
    WriteHostFile(Path("Nov1992.dat"), Bytes(older_.begin(), older_.end()));
  }
  Box Question() {
    return {"Veltamo", "An older data file for November, 1992 was found. Would you like it converted?", {IDYES, IDNO}, true};
  }
  Box Notice(const char* caption) { return {caption, "The data file Nov1992.dat will be renamed to Nov1992.bak", kOk, false}; }
  static Record Converted(int day, const std::string& text) { return Single(day, 11, 1992, text).allHidden(31); }
  std::string older_;
};

TEST_F(ConvertMessagesTest, YesConvertsAndRenames) {
  std::vector<Entry> entries;
  EXPECT_EQ(Run([&] { LoadMonthItems(nullptr); entries = TableEntries(); }, {IDYES, IDOK}),
            (std::vector<Box>{Question(), Notice("")}));
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Converted(1, "first"), Converted(25, "a"), Converted(25, "b")}));
  EXPECT_FALSE(std::filesystem::exists(Path("Nov1992.dat")));
  EXPECT_EQ(ReadHostFile(Path("Nov1992.bak")), Bytes(older_.begin(), older_.end()));
  EXPECT_EQ(entries, (std::vector<Entry>{{1, "first", 49}, {25, "a", 398}, {25, "b", 747}}));
  // Renamed: the next load asks nothing.
  EXPECT_TRUE(Run([] { LoadMonthItems(nullptr); }).empty());
}

TEST_F(ConvertMessagesTest, TheQuestionShowsOverAnEmptyMonth) {
  // October's items are gone from the table before November's question: the repaints behind the
  // box paint November's grid without them.
  Show(10, 1992);
  WriteHostFile(Path("veltamo.cal"), FileOf({Single(5, 10, 1992, "October")}));
  // The program waits in the box while the test reads the table.
  auto listed = [] { return std::accumulate(std::begin(DayItemTable.dayCounts), std::end(DayItemTable.dayCounts), 0); };
  driver_.Call([] { LoadMonthItems(nullptr); });
  ASSERT_EQ(listed(), 1);
  Show(11, 1992);
  std::vector<int> shown;
  Run([] { LoadMonthItems(nullptr); }, {IDNO, IDOK}, [&](const Box&) { shown.push_back(listed()); });
  EXPECT_EQ(shown, (std::vector<int>{0, 0}));
}

TEST_F(ConvertMessagesTest, ARenameThatFailsIsToldAndConvertsNothing) {
  // A backup of that name is there already, and DOS does not rename onto it.
  WriteHostFile(Path("Nov1992.bak"), Bytes{'o', 'l', 'd'});
  Box renameFailure = FileError("The data file Nov1992.dat could not be renamed to Nov1992.bak.");
  EXPECT_EQ(Run([] { LoadMonthItems(nullptr); }, {IDNO, IDOK, IDOK}), (std::vector<Box>{Question(), Notice("Veltamo"), renameFailure}));
  renameFailure.text += " Its items were not converted.";
  EXPECT_EQ(Run([] { LoadMonthItems(nullptr); }, {IDYES, IDOK}), (std::vector<Box>{Question(), renameFailure}));
  EXPECT_FALSE(std::filesystem::exists(Path("veltamo.cal")));
  EXPECT_EQ(ReadHostFile(Path("Nov1992.dat")), Bytes(older_.begin(), older_.end()));
  EXPECT_EQ(ReadHostFile(Path("Nov1992.bak")), (Bytes{'o', 'l', 'd'}));
  // Once the old backup is gone, Yes converts the items, once.
  std::filesystem::remove(Path("Nov1992.bak"));
  EXPECT_EQ(Run([] { LoadMonthItems(nullptr); }, {IDYES, IDOK}), (std::vector<Box>{Question(), Notice("")}));
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Converted(1, "first"), Converted(25, "a"), Converted(25, "b")}));
}

TEST_F(ConvertMessagesTest, AFileFoundOnTheSearchPathIsRenamedWhereItIs) {
  std::string windows = driver_.HostPath("C:\\WINDOWS");
  std::filesystem::rename(Path("Nov1992.dat"), windows + "/Nov1992.dat");
  EXPECT_EQ(Run([] { LoadMonthItems(nullptr); }, {IDYES, IDOK}), (std::vector<Box>{Question(), Notice("")}));
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), FileOf({Converted(1, "first"), Converted(25, "a"), Converted(25, "b")}));
  EXPECT_FALSE(std::filesystem::exists(windows + "/Nov1992.dat"));
  EXPECT_TRUE(std::filesystem::exists(windows + "/Nov1992.bak"));
  EXPECT_TRUE(Run([] { LoadMonthItems(nullptr); }).empty());
}

TEST_F(ConvertMessagesTest, NoRenamesWithoutConverting) {
  EXPECT_EQ(Run([] { LoadMonthItems(nullptr); }, {IDNO, IDOK}), (std::vector<Box>{Question(), Notice("Veltamo")}));
  EXPECT_FALSE(std::filesystem::exists(Path("veltamo.cal")));
  EXPECT_FALSE(std::filesystem::exists(Path("Nov1992.dat")));
  EXPECT_TRUE(std::filesystem::exists(Path("Nov1992.bak")));
}

TEST_F(ConvertMessagesTest, OnlyTheShownMonthsFileIsOffered) {
  Show(12, 1992);
  EXPECT_TRUE(Run([] { LoadMonthItems(nullptr); }).empty());
  Show(11, 1993);
  EXPECT_TRUE(Run([] { LoadMonthItems(nullptr); }).empty());
  EXPECT_TRUE(std::filesystem::exists(Path("Nov1992.dat")));
}

TEST_F(ConvertMessagesTest, NothingIsRenamedWhenTheDataFileCannotTakeTheItems) {
  // The opens counted: the older file's test, the older file, then veltamo.cal's creation (the test
  // for a missing file opens nothing).
  EXPECT_EQ(Run([] { w16test::FailOpen(3); LoadMonthItems(nullptr); w16test::FailOpen(0); }, {IDYES}),
            (std::vector<Box>{Question(), FileError("Couldn't create Veltamo data file.")}));
  EXPECT_TRUE(std::filesystem::exists(Path("Nov1992.dat")));
  EXPECT_FALSE(std::filesystem::exists(Path("Nov1992.bak")));
  EXPECT_FALSE(std::filesystem::exists(Path("veltamo.cal")));
  // A data file that cannot be opened for writing keeps what it held, and the older file its name.
  WriteHostFile(Path("veltamo.cal"), Header());
  EXPECT_EQ(Run([] { w16test::FailOpen(4); LoadMonthItems(nullptr); w16test::FailOpen(0); }, {IDYES}),
            (std::vector<Box>{Question(), FileError("Couldn't open Veltamo data file.")}));
  EXPECT_TRUE(std::filesystem::exists(Path("Nov1992.dat")));
  EXPECT_EQ(ReadHostFile(Path("veltamo.cal")), Header());
}

}  // namespace
