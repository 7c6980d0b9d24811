// Stable UIDs for records, which have no identifier of their own: a hash of what the calendar
// reads in a record, with a counter only among records of the same hash, so that adding or
// deleting one item never changes another item's UID.
#include <algorithm>
#include <cstdio>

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

uint64_t KeyHashValue(const std::string& key) {
  // FNV-1a, 64 bits: the same text gives the same hash on every machine and in every run.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string KeyHash(const std::string& key) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(KeyHashValue(key)));
  return text;
}

uint64_t IdentityHash(const ItemRecord& record) { return KeyHashValue(IdentityKey(record)); }

UidNumbering::UidNumbering(std::vector<uint64_t> hashes) {
  // Only the hashes held more than once need a counter: the rest stay out of memory.
  std::sort(hashes.begin(), hashes.end());
  for (size_t i = 1; i < hashes.size(); ++i)
    if (hashes[i] == hashes[i - 1]) seen_.emplace(hashes[i], 0);
}

std::string UidNumbering::Next(uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "veltamo-%016llx", static_cast<unsigned long long>(hash));
  std::string uid = text;
  auto counted = seen_.find(hash);
  if (counted != seen_.end() && ++counted->second > 1) uid.append("-").append(std::to_string(counted->second));
  return uid;
}

std::vector<std::string> RecordUids(const std::vector<ItemRecord>& records) {
  std::vector<uint64_t> hashes;
  hashes.reserve(records.size());
  for (const ItemRecord& record : records) hashes.push_back(IdentityHash(record));
  UidNumbering numbering(hashes);
  std::vector<std::string> uids;
  uids.reserve(records.size());
  for (uint64_t hash : hashes) uids.push_back(numbering.Next(hash));
  return uids;
}

HeldUids::HeldUids(std::vector<uint64_t> hashes) : hashes_(std::move(hashes)) {
  std::sort(hashes_.begin(), hashes_.end());
}

bool HeldUids::Holds(const std::string& uid) const {
  // "veltamo-" and 16 hex digits, then "-N" for the N-th record of that hash (N from 2).
  if (uid.size() < 24 || uid.compare(0, 8, "veltamo-") != 0) return false;
  uint64_t hash = 0;
  for (size_t i = 8; i < 24; ++i) {
    char c = uid[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    hash = hash << 4 | static_cast<uint64_t>(digit);
  }
  size_t n = 1;
  if (uid.size() > 24) {
    if (uid[24] != '-' || uid.size() == 25 || uid[25] == '0' || uid.size() > 25 + 9) return false;
    n = 0;
    for (size_t i = 25; i < uid.size(); ++i) {
      if (uid[i] < '0' || uid[i] > '9') return false;
      n = n * 10 + static_cast<size_t>(uid[i] - '0');
    }
    if (n < 2) return false;
  }
  auto [first, last] = std::equal_range(hashes_.begin(), hashes_.end(), hash);
  return static_cast<size_t>(last - first) >= n;
}

}  // namespace ical
