// The profile calls. A bare file name means a file of the Windows directory; WIN.INI is the
// profile of the GetProfile/WriteProfile calls. Every call reads the file afresh, so programs
// sharing a profile see each other's writes, and a rewrite goes to a new file that then takes
// the old one's place, so that a failure never leaves half a profile.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "dos_path.h"
#include "profile_text.h"
#include "search_path.h"

using namespace w16::kernel;

namespace {

bool ProfileHostPath(LPCSTR file, std::string* host) {
  if (!file || !*file) return false;
  DosPath path;
  if (IsBareName(file)) {
    path = WindowsDirectory();
    path.parts.push_back(file);
  } else {
    unsigned error;
    if (!ParseDosPath(file, &path, &error)) return false;
  }
  *host = HostPathOf(path);
  return true;
}

ProfileText Read(const std::string& host) {
  std::string bytes;
  if (FILE* f = std::fopen(host.c_str(), "rb")) {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
  }
  return ProfileText::Parse(bytes);
}

bool Write(const std::string& host, const ProfileText& profile) {
  size_t slash = host.find_last_of('/');
  std::string temp = host.substr(0, slash + 1) + ".w16-profile-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat st;
  mode_t mode = 0644;
  if (stat(host.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string text = profile.Serialize();
  bool ok = fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), host.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

// A line break in a name or value would write lines the caller never meant; such calls are
// refused and the file is left as it is.
bool Writable(LPCSTR section, LPCSTR key, LPCSTR value) {
  auto clean = [](LPCSTR s) { return !s || !std::strpbrk(s, "\r\n\x1A"); };
  if (!clean(section) || !clean(key) || !clean(value)) return false;
  if (std::strchr(section, ']')) return false;
  if (key && (!*key || std::strchr(key, '=') || key[0] == '[' || key[0] == ';')) return false;
  return true;
}

// Copies a list of names, each ending in a zero and the whole in a second zero. A list too long
// for the buffer is cut and still ends in two zeros; the count is then size - 2.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  if (static_cast<int>(list.size()) + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = 0;
    if (list.empty() && size >= 2) buffer[1] = 0;
    return static_cast<int>(list.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

int CopyValue(const std::string& value, LPSTR buffer, int size) {
  int n = static_cast<int>(value.size()) < size - 1 ? static_cast<int>(value.size()) : size - 1;
  std::memcpy(buffer, value.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size,
                            LPCSTR file) {
  if (!buffer || size <= 0) return 0;
  std::string host;
  ProfileText profile = ProfileHostPath(file, &host) ? Read(host) : ProfileText();
  if (!section) return CopyList(profile.Sections(), buffer, size);
  std::vector<std::string> keys;
  if (!key && profile.Keys(section, &keys)) return CopyList(keys, buffer, size);
  std::string value;
  if (key && profile.Find(section, key, &value)) return CopyValue(value, buffer, size);
  int n = CopyValue(def ? def : "", buffer, size);
  if (!key && n + 1 < size) buffer[n + 1] = 0;  // a list reader finds its second zero
  return n;
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
  std::string host, value;
  if (!section || !key || !ProfileHostPath(file, &host)) return static_cast<UINT>(def);
  if (!Read(host).Find(section, key, &value)) return static_cast<UINT>(def);
  // Leading decimal digits; anything else, and a negative number, is 0.
  UINT n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<UINT>(c - '0');
  }
  return n;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return !key && !value;  // all null: flush the cache, which there is not
  std::string host;
  if (!*section || !Writable(section, key, value) || !ProfileHostPath(file, &host)) return FALSE;
  ProfileText profile = Read(host);
  if (!key) return profile.DeleteSection(section) ? Write(host, profile) : TRUE;
  if (!value) return profile.DeleteKey(section, key) ? Write(host, profile) : TRUE;
  profile.Set(section, key, value);
  return Write(host, profile);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, def, buffer, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
  return GetPrivateProfileInt(section, key, def, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, "WIN.INI");
}
