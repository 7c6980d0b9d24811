// Stable UIDs for records, which have no identifier of their own: a hash of what the calendar
// reads in a record, with a counter only among records of the same hash, so that adding or
// deleting one item never changes another item's UID.
#include <cstdio>
#include <map>

#include "ical.h"

namespace ical {

std::string IdentityKey(const ItemRecord& record) {
  // The fields as the month loading takes them: any non-zero month and weekday flag is set, a
  // week flag only when it is 1, the year only for single items.
  std::string key = record.repeating == 0 ? "S" : "R";
  key += ':';
  for (int m = 0; m < 12; ++m) key += record.months[m] != 0 ? '1' : '0';
  if (record.repeating == 0) {
    key.append(":").append(std::to_string(record.dayOfMonth)).append(":").append(std::to_string(record.year));
  } else if (record.dayOfMonth > 0) {
    key.append(":D").append(std::to_string(record.dayOfMonth));
  } else {
    key += ":W";
    for (int w = 0; w < 7; ++w) key += record.weekdays[w] != 0 ? '1' : '0';
    key += '/';
    for (int k = 0; k < 5; ++k) key += record.weeks[k] == 1 ? '1' : '0';
  }
  // Without blanks at the ends, which an export drops: the event read back is the same item.
  return key + ":" + Trimmed(record.text);
}

std::string ContentKey(const ItemRecord& record) {
  std::string key = IdentityKey(record) + "|";
  for (Date date : HiddenDates(record)) key += DateText(date) + ",";
  return key;
}

std::string KeyHash(const std::string& key) {
  // FNV-1a, 64 bits: the same text gives the same hash on every machine and in every run.
  unsigned long long hash = 14695981039346656037ull;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", hash);
  return text;
}

std::vector<std::string> RecordUids(const std::vector<ItemRecord>& records) {
  std::vector<std::string> uids;
  std::map<std::string, int> seen;
  for (const ItemRecord& record : records) {
    std::string hash = KeyHash(IdentityKey(record));
    int n = ++seen[hash];
    std::string uid = std::string("veltamo-").append(hash);
    if (n > 1) uid.append("-").append(std::to_string(n));
    uids.push_back(uid);
  }
  return uids;
}

}  // namespace ical
