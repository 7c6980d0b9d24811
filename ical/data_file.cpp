// The calendar file as the tool reaches it: through the layer's files, by the name the store
// opens, with the store's own reading, saving and deleting. The tool enters the file's folder and
// names the file there, so that the calendar's search order for a bare name never applies.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ical.h"

namespace ical {
namespace {

std::string givenName;  // as the user wrote it, for messages
std::string hostName;  // the file's name in its folder
std::string dosName;  // ".\NAME" in Windows-1252, what the store opens

// The folder scripts/run starts the calendar in: $VELTAMO_HOME, else the data folder's veltamo.
std::string CalendarFolder() {
  if (const char* home = std::getenv("VELTAMO_HOME"); home && *home) return home;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/veltamo";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/veltamo";
}

bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

LONG RecordOffset(size_t index) { return static_cast<LONG>(DATA_HEADER_SIZE + ITEM_RECORD_SIZE * index); }

}  // namespace

const std::string& CalendarFileName() { return givenName; }

bool SelectCalendarFile(const std::string& path, bool create) {
  std::string file = path;
  if (file.empty()) {
    std::string folder = CalendarFolder();
    if (create && !MakeFolders(folder)) {
      Say(folder + ": " + std::strerror(errno));
      return false;
    }
    file = folder + "/veltamo.cal";
  }
  givenName = file;
  size_t slash = file.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  if (chdir(folder.c_str()) != 0) {
    Say(folder + ": " + std::strerror(errno));
    return false;
  }
  std::string ansi(name.size() + 1, '\0');
  ansi.resize(W16Utf8ToAnsi(name.c_str(), ansi.data(), static_cast<int>(ansi.size())));
  if (name.empty() || AnsiToUtf8Text(ansi.c_str()) != name) {
    Say(file + ": the calendar cannot open a file of this name");
    return false;
  }
  hostName = name;
  dosName = ".\\" + ansi;
  DataFileName = dosName.c_str();
  StoreMessageSink = PrintStoreMessage;
  return true;
}

DataFileState ReadRecords(std::vector<ItemRecord>* records) {
  records->clear();
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file == HFILE_ERROR) {
    struct stat st;
    if (stat(hostName.c_str(), &st) != 0 && errno == ENOENT) return DataFileState::Missing;
    Say(givenName + ": cannot be read");
    return DataFileState::Failed;
  }
  BYTE header[DATA_HEADER_SIZE];
  UINT got = _lread(file, header, DATA_HEADER_SIZE);
  if (got == static_cast<UINT>(HFILE_ERROR) || DataFileKind(header, got) == DATA_FILE_FOREIGN) {
    _lclose(file);
    StoreFailure(nullptr, "This is not a Veltamo datafile.", "File Error", MB_ICONEXCLAMATION);
    return DataFileState::Failed;
  }
  // Record by record as the month loading reads them: a fragment at the end is no item.
  BYTE bytes[ITEM_RECORD_SIZE];
  while (_lread(file, bytes, ITEM_RECORD_SIZE) == ITEM_RECORD_SIZE) {
    ItemRecord record;
    DecodeItemRecord(bytes, &record);
    records->push_back(record);
  }
  _lclose(file);
  return DataFileState::Read;
}

bool AppendRecord(const ItemRecord& record) {
  selectedDay = 0;  // no day's list to keep in step: the tool has no month on show
  return StoreItemRecord(nullptr, &record, -1) != 0;
}

bool RemoveRecordAt(size_t index) {
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READWRITE);
  if (file == HFILE_ERROR) {
    StoreFailure(nullptr, "Couldn't open Veltamo data file.", "File Error", MB_ICONSTOP);
    return false;
  }
  BOOL removed = RemoveRecord(file, of.szPathName, RecordOffset(index));
  _lclose(file);
  if (!removed) StoreFailure(nullptr, "Couldn't write Veltamo data file.", "File Error", MB_ICONSTOP);
  return removed != 0;
}

}  // namespace ical
