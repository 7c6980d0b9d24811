// The occurrences of repeating items hidden in the years after 2009, for which a record of
// veltamo.cal has no mask byte: kept in a companion file beside it (veltamo.hid), so that the
// data file stays as every reader of it knows it. Each line holds one item's hidden days, keyed by
// what the item is (its record without the masks), never by where its record lies: a record that
// another writer removes, moves or changes never takes another record's days. Identical records
// are one item here and share their days. Every change reads the file, changes it, writes the
// new version aside and puts it in place whole, under the data file's lock, so a stop at any
// point leaves the old file or the new one. A line that does not check is lost alone, and told.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "veltamo.h"

namespace {

constexpr char kSignature[] = "Veltamo hidden days 1";
constexpr size_t kIdentitySize = 109;  // the bytes of a record before its masks
static_assert(kIdentitySize == 1 + 7 + 5 + 12 + 1 + 2 + ITEM_TEXT_SIZE);
constexpr LONG kLargestFile = 64L << 20;
constexpr int kLaterMonths = LATER_YEARS * 12;

using Masks = std::array<BYTE, kLaterMonths>;
using Table = std::map<std::string, Masks>;  // identity -> hidden bits per month from January 2010

#define COMPANION_READ 0
#define COMPANION_MISSING 1
#define COMPANION_DAMAGED 2  // read, but lines that did not check were left out
#define COMPANION_UNREADABLE 3

Table lastRead;  // what the last ReadLaterHidden found
unsigned damageTold = 0;  // the check of the damaged file last told: each damage is told once
unsigned damageFound = 0;  // found by a change, under the lock: told by the next read

// The record's bytes as the file holds them up to its masks, the text's bytes after its zero
// cleared, since they carry no meaning.
std::string IdentityOf(const ItemRecord* record) {
  std::string id;
  id += static_cast<char>(record->repeating);
  id.append(reinterpret_cast<const char*>(record->weekdays), sizeof record->weekdays);
  id.append(reinterpret_cast<const char*>(record->weeks), sizeof record->weeks);
  id.append(reinterpret_cast<const char*>(record->months), sizeof record->months);
  id += static_cast<char>(record->dayOfMonth);
  id += static_cast<char>(record->year & 0xFF);
  id += static_cast<char>(record->year >> 8);
  size_t length = strnlen(record->text, ITEM_TEXT_SIZE);
  id.append(record->text, length);
  id.append(ITEM_TEXT_SIZE - length, '\0');
  return id;
}

bool HasLaterDays(const ItemRecord* record) {
  for (BYTE bits : record->laterHidden)
    if (bits) return true;
  return false;
}

unsigned LineCheck(const std::string& text) {
  unsigned hash = 2166136261u;  // FNV-1a, 32 bits
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

const char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads count hex digits at text[at], at most 8.
bool ReadHex(const std::string& text, size_t at, size_t count, unsigned* value) {
  if (at + count > text.size()) return false;
  *value = 0;
  for (size_t i = 0; i < count; ++i) {
    int d = HexDigit(text[at + i]);
    if (d < 0) return false;
    *value = *value << 4 | static_cast<unsigned>(d);
  }
  return true;
}

// "IDENTITY YYYYMM=BB ... *CHECK": the identity in hex, each month with hidden occurrences and
// their bits, and the check of all before " *".
std::string LineOf(const std::string& identity, const Masks& masks) {
  std::string line;
  for (unsigned char c : identity) line.append(1, kHex[c >> 4]).append(1, kHex[c & 15]);
  for (int i = 0; i < kLaterMonths; ++i) {
    if (!masks[i]) continue;
    char month[16];
    wsprintf(month, " %04d%02d=%02x", LATER_FIRST_YEAR + i / 12, i % 12 + 1, masks[i]);
    line += month;
  }
  char check[12];
  wsprintf(check, " *%08lx", static_cast<unsigned long>(LineCheck(line)));
  return line + check;
}

bool ParseLine(const std::string& line, Table* into) {
  size_t star = line.rfind(" *");
  unsigned check;
  if (star == std::string::npos || line.size() != star + 10 || !ReadHex(line, star + 2, 8, &check) ||
      check != LineCheck(line.substr(0, star)))
    return false;
  std::string identity;
  for (size_t i = 0; i < kIdentitySize; ++i) {
    unsigned byte;
    if (!ReadHex(line, 2 * i, 2, &byte)) return false;
    identity += static_cast<char>(byte);
  }
  Masks masks{};
  for (size_t at = 2 * kIdentitySize; at < star; at += 10) {
    unsigned year = 0, month = 0, bits;
    if (line[at] != ' ' || line[at + 7] != '=' || !ReadHex(line, at + 8, 2, &bits) || bits > ALL_OCCURRENCES)
      return false;
    for (size_t i = 1; i <= 6; ++i) {
      if (line[at + i] < '0' || line[at + i] > '9') return false;
      (i <= 4 ? year : month) = (i <= 4 ? year : month) * 10 + static_cast<unsigned>(line[at + i] - '0');
    }
    int index = LaterHiddenIndex(static_cast<SHORT>(year), static_cast<SHORT>(month));
    if (index < 0) return false;
    masks[index] = static_cast<BYTE>(bits);
  }
  Masks& kept = (*into)[identity];  // a second line of one item adds to the first
  for (int i = 0; i < kLaterMonths; ++i) kept[i] |= masks[i];
  return true;
}

// *check receives the check of the file's bytes, which tells one damage from another.
int ReadCompanion(LPCSTR path, Table* into, unsigned* check) {
  into->clear();
  *check = 1;
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    UINT error = DosGetExtendedError();
    return error == DOSERR_FILE_NOT_FOUND || error == DOSERR_PATH_NOT_FOUND ? COMPANION_MISSING : COMPANION_UNREADABLE;
  }
  LONG size = _llseek(file, 0, 2);
  std::string text;
  bool read = size >= 0 && size <= kLargestFile && _llseek(file, 0, 0) == 0;
  if (read) {
    text.resize(static_cast<size_t>(size));
    read = size == 0 || _lread(file, text.data(), static_cast<UINT>(size)) == static_cast<UINT>(size);
  }
  _lclose(file);
  if (!read) return COMPANION_UNREADABLE;
  *check = LineCheck(text) | 2;  // never 0 or 1
  bool damaged = false, first = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (first) {
      first = false;
      if (line != kSignature) return COMPANION_DAMAGED;  // nothing in it can be trusted
      continue;
    }
    if (!line.empty() && !ParseLine(line, into)) damaged = true;
  }
  return damaged || first ? COMPANION_DAMAGED : COMPANION_READ;
}

void TellDamage(HWND owner, int state, unsigned check) {
  if (state != COMPANION_DAMAGED && state != COMPANION_UNREADABLE) return;
  if (damageTold == check) return;
  damageTold = check;
  StoreFailure(owner,
               "The days hidden after 2009 could not all be read from the file beside the Veltamo data file. "
               "Those occurrences are shown again; every item is kept.",
               "File Error", MB_ICONEXCLAMATION);
}

// The identities of the data file's repeating items (none without the file); FALSE when it
// cannot be read.
BOOL DataFileIdentities(LPCSTR dataPath, std::set<std::string>* identities) {
  HFILE file = _lopen(dataPath, OF_READ);
  if (file == HFILE_ERROR) {
    UINT error = DosGetExtendedError();
    return error == DOSERR_FILE_NOT_FOUND || error == DOSERR_PATH_NOT_FOUND;
  }
  BOOL read = ReadDataFileKind(file) == DATA_FILE_VALID;
  BYTE bytes[ITEM_RECORD_SIZE];
  ItemRecord record;
  while (read && _lread(file, bytes, ITEM_RECORD_SIZE) == ITEM_RECORD_SIZE) {
    DecodeItemRecord(bytes, &record);
    if (record.repeating) identities->insert(IdentityOf(&record));
  }
  _lclose(file);
  return read;
}

// Writes the table aside and puts it in place of the companion; with nothing hidden the file
// goes. FALSE when the old file stays.
BOOL WriteCompanion(LPCSTR path, const Table& table) {
  if (table.empty()) {
    UINT error = DosDelete(path);
    return error == 0 || error == DOSERR_FILE_NOT_FOUND || error == DOSERR_PATH_NOT_FOUND;
  }
  std::string text = std::string(kSignature) + "\r\n";
  for (const auto& [identity, masks] : table) text += LineOf(identity, masks) + "\r\n";
  HFILE file = DosCreateAside(path);
  if (file == HFILE_ERROR) return FALSE;
  BOOL written = TRUE;
  for (size_t at = 0; written && at < text.size();) {
    UINT chunk = static_cast<UINT>(std::min<size_t>(text.size() - at, 4096));
    written = _lwrite(file, text.data() + at, chunk) == chunk;
    at += chunk;
  }
  if (!written || DosCommitFile(file) != 0) {
    _lclose(file);  // the file aside is dropped
    return FALSE;
  }
  return DosPutInPlace(file, path) == 0;
}

// Every change of the companion: under the data file's lock, the file read (a damaged one told,
// its lines that check kept), changed, the items no longer in the data file left out (but those
// of keep, about to be written there), and put in place. FALSE when it stays as it was.
template <class Change>
BOOL ChangeCompanion(LPCSTR dataPath, const std::set<std::string>& keep, Change change) {
  char path[OFS_MAXPATHNAME];
  if (!CompanionPath(dataPath, path)) return FALSE;
  DataFileLock lock(nullptr, FALSE, "File Error");
  if (!lock.held) return FALSE;
  Table table;
  unsigned check;
  int state = ReadCompanion(path, &table, &check);
  // Nobody is asked while the lock is held: the next read tells of a damage found here.
  if ((state == COMPANION_DAMAGED || state == COMPANION_UNREADABLE) && check != damageTold) damageFound = check;
  if (state == COMPANION_UNREADABLE) return FALSE;  // never written over what could not be read
  bool changed = change(&table) || state == COMPANION_DAMAGED;
  std::set<std::string> present;
  if (!DataFileIdentities(dataPath, &present)) return FALSE;
  for (auto it = table.begin(); it != table.end();) {
    if (present.count(it->first) || keep.count(it->first)) {
      ++it;
      continue;
    }
    it = table.erase(it);
    changed = true;
  }
  if (!changed) return TRUE;
  return WriteCompanion(path, table);
}

}  // namespace

// Beside the file the data file's links lead to, named as it is with the extension "hid", itself
// followed when it is a link.
BOOL CompanionPath(LPCSTR dataPath, char* out) {
  char target[OFS_MAXPATHNAME], beside[OFS_MAXPATHNAME];
  if (!W16LinkTarget(dataPath, target, sizeof target)) return FALSE;
  LPCSTR name = target;
  for (LPCSTR p = target; *p; ++p)
    if (*p == '\\' || *p == ':') name = p + 1;
  std::string companion = name;  // in lower case, as the calendar's own files are named
  size_t dot = companion.rfind('.');
  if (dot != std::string::npos) companion.erase(dot);
  for (char& c : companion) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  companion += ".hid";
  if (lstrcmpi(companion.c_str(), name) == 0) companion += "$";  // a data file named like its companion
  PathBeside(target, companion.c_str(), beside);
  if (!W16LinkTarget(beside, out, OFS_MAXPATHNAME)) return FALSE;
  // DOS paths come back in capitals: a file that is no link keeps the name as written here.
  LPCSTR found = out;
  for (LPCSTR p = out; *p; ++p)
    if (*p == '\\' || *p == ':') found = p + 1;
  if (lstrcmpi(found, companion.c_str()) == 0) PathBeside(out, companion.c_str(), out);
  return TRUE;
}

int LaterHiddenIndex(SHORT year, SHORT month) {
  if (year < LATER_FIRST_YEAR || year >= LATER_FIRST_YEAR + LATER_YEARS || month < 1 || month > 12) return -1;
  return (year - LATER_FIRST_YEAR) * 12 + (month - 1);
}

void ReadLaterHidden(HWND owner, LPCSTR dataPath) {
  char path[OFS_MAXPATHNAME];
  lastRead.clear();
  unsigned check;
  if (CompanionPath(dataPath, path)) {
    int state = ReadCompanion(path, &lastRead, &check);
    TellDamage(owner, state, check);
  }
  if (damageFound && damageFound != damageTold) TellDamage(owner, COMPANION_DAMAGED, damageFound);
  damageFound = 0;
}

void FillLaterHidden(ItemRecord* record) {
  auto found = record->repeating ? lastRead.find(IdentityOf(record)) : lastRead.end();
  if (found == lastRead.end())
    std::memset(record->laterHidden, 0, sizeof record->laterHidden);
  else
    std::memcpy(record->laterHidden, found->second.data(), sizeof record->laterHidden);
}

BOOL SaveLaterHidden(LPCSTR dataPath, const ItemRecord* records, int count) {
  bool any = false;
  for (int r = 0; r < count && !any; ++r) any = records[r].repeating && HasLaterDays(&records[r]);
  if (!any) return TRUE;  // nothing to add: the companion is not even read
  std::set<std::string> keep;
  for (int r = 0; r < count; ++r)
    if (records[r].repeating) keep.insert(IdentityOf(&records[r]));
  return ChangeCompanion(dataPath, keep, [&](Table* table) {
    bool changed = false;
    for (int r = 0; r < count; ++r) {
      if (!records[r].repeating || !HasLaterDays(&records[r])) continue;
      Masks& masks = (*table)[IdentityOf(&records[r])];
      for (int i = 0; i < kLaterMonths; ++i) {
        changed = changed || (records[r].laterHidden[i] & ~masks[i]) != 0;
        masks[i] = static_cast<BYTE>(masks[i] | records[r].laterHidden[i]);
      }
    }
    return changed;
  });
}

BOOL PruneLaterHidden(LPCSTR dataPath, const ItemRecord* replaced) {
  char path[OFS_MAXPATHNAME];
  OFSTRUCT of;
  // Without a companion there is nothing to prune, nor to read the data file for.
  if (!CompanionPath(dataPath, path) || OpenFile(path, &of, OF_EXIST) == HFILE_ERROR) return TRUE;
  return ChangeCompanion(dataPath, {}, [&](Table* table) {
    return replaced && replaced->repeating && table->erase(IdentityOf(replaced)) > 0;
  });
}
