// The byte layout of veltamo.cal: the 49-byte header and the 349-byte item records, every field at
// its fixed offset and little-endian, what a file's first bytes make of it, and the reading and
// writing of one record at an offset.
#include <cstring>

#include "veltamo.h"

namespace {

// Offsets of the fields inside a record in the file.
constexpr int kRepeating = 0;
constexpr int kWeekdays = 1;
constexpr int kWeeks = 8;
constexpr int kMonths = 13;
constexpr int kDayOfMonth = 25;
constexpr int kYear = 26;
constexpr int kText = 28;
constexpr int kHiddenDays = 109;
static_assert(kHiddenDays + HIDDEN_YEARS * 12 == ITEM_RECORD_SIZE);

const char kSignature[] = "veltamo";
const char kMarker[] = "single";

}  // namespace

void NewDataFileHeader(DataFileHeader* header) {
  std::memset(header, 0, sizeof *header);
  std::memcpy(header->signature, kSignature, sizeof kSignature);
  std::memcpy(header->marker, kMarker, sizeof kMarker);
}

int DataFileKind(const BYTE* bytes, UINT count) {
  UINT compared = count < sizeof kSignature ? count : sizeof kSignature;
  if (std::memcmp(bytes, kSignature, compared) != 0) return DATA_FILE_FOREIGN;
  return count < DATA_HEADER_SIZE ? DATA_FILE_UNFINISHED : DATA_FILE_VALID;
}

int ReadDataFileKind(HFILE file) {
  BYTE header[DATA_HEADER_SIZE];
  if (_llseek(file, 0, 0) != 0) return DATA_FILE_FOREIGN;
  UINT got = _lread(file, header, DATA_HEADER_SIZE);
  return got == static_cast<UINT>(HFILE_ERROR) ? DATA_FILE_FOREIGN : DataFileKind(header, got);
}

BOOL WriteDataFileHeader(HFILE file) {
  DataFileHeader header;
  NewDataFileHeader(&header);
  return _llseek(file, 0, 0) == 0 && _lwrite(file, &header, sizeof header) == sizeof header &&
         _lwrite(file, &header, 0) == 0;
}

void PathBeside(LPCSTR path, LPCSTR name, char* out) {
  lstrcpyn(out, path, OFS_MAXPATHNAME);
  char* last = out;
  for (char* p = out; *p; ++p)
    if (*p == '\\' || *p == ':') last = p + 1;
  lstrcpyn(last, name, static_cast<int>(OFS_MAXPATHNAME - (last - out)));
}

BOOL RecordMayShow(const BYTE bytes[ITEM_RECORD_SIZE], SHORT month, SHORT year) {
  if (month < 1 || month > 12 || bytes[kMonths + month - 1] == 0) return FALSE;
  return bytes[kRepeating] != 0 ||
         (bytes[kYear] == static_cast<BYTE>(year & 0xFF) && bytes[kYear + 1] == static_cast<BYTE>((year >> 8) & 0xFF));
}

void EncodeItemRecord(const ItemRecord* record, BYTE bytes[ITEM_RECORD_SIZE]) {
  bytes[kRepeating] = record->repeating;
  std::memcpy(bytes + kWeekdays, record->weekdays, sizeof record->weekdays);
  std::memcpy(bytes + kWeeks, record->weeks, sizeof record->weeks);
  std::memcpy(bytes + kMonths, record->months, sizeof record->months);
  bytes[kDayOfMonth] = static_cast<BYTE>(record->dayOfMonth);
  bytes[kYear] = static_cast<BYTE>(record->year & 0xFF);
  bytes[kYear + 1] = static_cast<BYTE>(record->year >> 8);
  std::memcpy(bytes + kText, record->text, ITEM_TEXT_SIZE);
  std::memcpy(bytes + kHiddenDays, record->hiddenDays, sizeof record->hiddenDays);
}

void DecodeItemRecord(const BYTE bytes[ITEM_RECORD_SIZE], ItemRecord* record) {
  record->repeating = bytes[kRepeating];
  std::memcpy(record->weekdays, bytes + kWeekdays, sizeof record->weekdays);
  std::memcpy(record->weeks, bytes + kWeeks, sizeof record->weeks);
  std::memcpy(record->months, bytes + kMonths, sizeof record->months);
  record->dayOfMonth = static_cast<signed char>(bytes[kDayOfMonth]);
  record->year = static_cast<WORD>(bytes[kYear] | bytes[kYear + 1] << 8);
  std::memcpy(record->text, bytes + kText, ITEM_TEXT_SIZE);
  record->text[ITEM_TEXT_SIZE - 1] = '\0';  // a text without its zero keeps 80 characters
  std::memcpy(record->hiddenDays, bytes + kHiddenDays, sizeof record->hiddenDays);
  std::memset(record->laterHidden, 0, sizeof record->laterHidden);  // beside the file: FillLaterHidden
}

void MakeSingleRecord(ItemRecord* record, SHORT day, SHORT month, SHORT year, LPCSTR text, BYTE hidden) {
  std::memset(record, 0, sizeof *record);
  if (month >= 1 && month <= 12) record->months[month - 1] = 1;
  record->dayOfMonth = static_cast<signed char>(day);
  record->year = static_cast<WORD>(year);
  lstrcpyn(record->text, text, ITEM_TEXT_SIZE);
  std::memset(record->hiddenDays, hidden, sizeof record->hiddenDays);
}

int HiddenDaysIndex(SHORT year, SHORT month) {
  if (year < HIDDEN_FIRST_YEAR || year >= HIDDEN_FIRST_YEAR + HIDDEN_YEARS || month < 1 || month > 12)
    return -1;
  return (year - HIDDEN_FIRST_YEAR) * 12 + (month - 1);
}

BYTE OccurrenceBit(SHORT occurrence) {
  // The 1st, 2nd and 4th keep the bits their numbers name; the 3rd and 5th take the two bits of
  // 31 that no other occurrence uses, so hiding one never shows or hides another.
  static const BYTE bits[6] = {0, 1, 2, 8, 4, 16};
  return occurrence >= 1 && occurrence <= 5 ? bits[occurrence] : 0;
}

BOOL ReadRecordAt(HFILE file, LONG offset, ItemRecord* record) {
  BYTE bytes[ITEM_RECORD_SIZE];
  if (offset < DATA_HEADER_SIZE || _llseek(file, offset, 0) != offset) return FALSE;
  if (_lread(file, bytes, ITEM_RECORD_SIZE) != ITEM_RECORD_SIZE) return FALSE;
  DecodeItemRecord(bytes, record);
  return TRUE;
}

BOOL WriteRecordAt(HFILE file, LONG offset, const ItemRecord* record, LONG* writtenAt) {
  LONG at = offset;
  if (offset < 0) {
    // Appended at the end of the last whole record: a fragment behind it is no item.
    LONG end = _llseek(file, 0, 2);
    at = end > DATA_HEADER_SIZE ? end - (end - DATA_HEADER_SIZE) % ITEM_RECORD_SIZE : end;
  }
  if (at < 0 || at > DATA_FILE_LIMIT - ITEM_RECORD_SIZE || _llseek(file, at, 0) != at) return FALSE;
  BYTE bytes[ITEM_RECORD_SIZE];
  EncodeItemRecord(record, bytes);
  if (_lwrite(file, bytes, ITEM_RECORD_SIZE) != ITEM_RECORD_SIZE) {
    if (offset < 0 && _llseek(file, at, 0) == at) _lwrite(file, bytes, 0);  // no half record left
    return FALSE;
  }
  if (writtenAt) *writtenAt = at;
  return TRUE;
}

BOOL RewriteRecordAt(HFILE file, LONG offset, const ItemRecord* record, const ItemRecord* previous) {
  // A file cut shorter since it was loaded no longer holds the record: writing it there would
  // lengthen the file with a gap of zeros in front of it.
  LONG end = _llseek(file, 0, 2);
  if (offset < DATA_HEADER_SIZE || end < 0 || offset > end - ITEM_RECORD_SIZE) return FALSE;
  if (WriteRecordAt(file, offset, record, nullptr)) return TRUE;
  if (previous) WriteRecordAt(file, offset, previous, nullptr);
  return FALSE;
}
