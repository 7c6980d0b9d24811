// The calendar file as the tool reaches it: through the layer's files, by the name the store
// opens, with the store's own reading, its lock and its one-pass rewrite. The tool enters the
// file's folder and names the file there, so that the calendar's search order for a bare name
// never applies. What it creates for the user's data is the user's alone.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ical.h"

namespace ical {
namespace {

std::string givenName;  // as the user wrote it, for messages
std::string hostName;  // the file's name in its folder
std::string dosName;  // ".\NAME" in Windows-1252, what the store opens
bool existed = false;  // whether the file was there when it was selected

// The folder scripts/run starts the calendar in: $VELTAMO_HOME, else the data folder's veltamo.
std::string CalendarFolder() {
  if (const char* home = std::getenv("VELTAMO_HOME"); home && *home) return home;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/veltamo";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/veltamo";
}

// The calendar folder and the folders above it; a calendar folder made here is private.
bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), i == path.size() ? 0700 : 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

LONG RecordOffset(size_t index) { return static_cast<LONG>(DATA_HEADER_SIZE + ITEM_RECORD_SIZE * index); }

void FileError(LPCSTR text) { StoreFailure(nullptr, text, "File Error", MB_ICONSTOP); }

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
  // The layer takes its current directory from the host at its first call, which may have come
  // already (the calendar's years are read from its settings): it is told of the change too.
  char here[4096], dosHere[OFS_MAXPATHNAME];
  if (getcwd(here, sizeof here) && W16DosPathOfHost(here, dosHere, sizeof dosHere) && dosHere[1] == ':') {
    DosSetDrive(static_cast<UINT>((dosHere[0] & ~0x20) - 'A' + 1));
    DosChangeDir(dosHere);
  }
  std::string ansi(name.size() + 1, '\0');
  ansi.resize(W16Utf8ToAnsi(name.c_str(), ansi.data(), static_cast<int>(ansi.size())));
  if (name.empty() || AnsiToUtf8Text(ansi.c_str()) != name) {
    Say(file + ": the calendar cannot open a file of this name");
    return false;
  }
  hostName = name;
  struct stat st;
  existed = stat(name.c_str(), &st) == 0;
  dosName = ".\\" + ansi;
  DataFileName = dosName.c_str();
  StoreMessageSink = PrintStoreMessage;
  return true;
}

DataFileState ReadRecords(std::vector<ItemRecord>* records) {
  records->clear();
  return ForEachRecord([records](const ItemRecord& record) { records->push_back(record); });
}

DataFileState ForEachRecord(const std::function<void(const ItemRecord&)>& take) {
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
  // Record by record as the month loading reads them: a fragment at the end is no item. The
  // days hidden after 2009 come from beside the file.
  ReadLaterHidden(nullptr, of.szPathName);
  BYTE bytes[ITEM_RECORD_SIZE];
  while (_lread(file, bytes, ITEM_RECORD_SIZE) == ITEM_RECORD_SIZE) {
    ItemRecord record;
    DecodeItemRecord(bytes, &record);
    FillLaterHidden(&record);
    take(record);
  }
  _lclose(file);
  return DataFileState::Read;
}

bool RewriteRecords(const std::vector<size_t>& removed, const std::vector<ItemRecord>& added) {
  if (removed.empty() && added.empty()) return true;
  OFSTRUCT of;
  if (OpenFile(DATA_FILE_NAME, &of, OF_EXIST) == HFILE_ERROR && !CreateDataFile()) {
    FileError("Couldn't create Veltamo data file.");
    return false;
  }
  BOOL foreign;
  HFILE file = OpenDataFileForChange(&of, &foreign);
  if (file == HFILE_ERROR) {
    if (foreign) RefuseForeignFile(nullptr, "File Error");
    else FileError("Couldn't open Veltamo data file.");
    return false;
  }
  // The added items' days hidden after 2009 go beside the file first, under the same lock: a
  // stop before the records are in leaves days of no item, never items without their days.
  DataFileLock lock(nullptr, FALSE, "File Error");
  if (!lock.held || !SaveLaterHidden(of.szPathName, added.data(), static_cast<int>(added.size()))) {
    _lclose(file);
    FileError("Couldn't write the days hidden after 2009 beside the Veltamo data file.");
    return false;
  }
  std::vector<LONG> offsets;
  for (size_t index : removed) offsets.push_back(RecordOffset(index));
  LONG growth = static_cast<LONG>(added.size()) - static_cast<LONG>(removed.size());
  bool room = RoomForRecords(file, growth) != 0;
  bool written = room && RewriteDataFile(file, of.szPathName, offsets.data(), static_cast<LONG>(offsets.size()), added.data(),
                                         static_cast<LONG>(added.size()));
  _lclose(file);
  if (!room) RefuseTooLarge(nullptr, "File Error");
  else if (!written) FileError("Couldn't write Veltamo data file.");
  return written;
}

bool RoomForImport(size_t count) {
  OFSTRUCT of;
  HFILE file = OpenFile(DATA_FILE_NAME, &of, OF_READ);
  if (file == HFILE_ERROR) return true;  // a new file: the rewrite meets whatever fails
  bool room = count <= static_cast<size_t>(DATA_FILE_LIMIT) && RoomForRecords(file, static_cast<LONG>(count));
  _lclose(file);
  if (!room) RefuseTooLarge(nullptr, "File Error");
  return room;
}

void DropUnfilledCalendarFile() {
  struct stat st;
  if (!existed && stat(hostName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= DATA_HEADER_SIZE)
    unlink(hostName.c_str());
}

bool OpenPrivateFile(OutputFile* file, const std::string& path) {
  // OutputFile gives its file the mode the umask leaves: here a new file's is private and an
  // existing file's is kept.
  struct stat st;
  bool exists = path != "-" && stat(path.c_str(), &st) == 0;
  mode_t mask = umask(0);
  umask(exists ? 0777 & ~st.st_mode : mask | 077);
  bool opened = file->Open(path);
  umask(mask);
  return opened;
}

bool WritePrivateFile(const std::string& path, const std::string& text) {
  OutputFile file;
  return OpenPrivateFile(&file, path) && file.Write(text) && file.Commit();
}

}  // namespace ical
