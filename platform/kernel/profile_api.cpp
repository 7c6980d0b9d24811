// The profile calls. A bare file name means a file of the Windows directory; WIN.INI is the
// profile of the GetProfile/WriteProfile calls. Every call reads the file afresh, so programs
// sharing a profile see each other's writes, and a rewrite goes to a new file that then takes
// the old one's place, so that a failure never leaves half a profile. A profile that cannot be
// read, or is read-only, is never rewritten: the write fails and the file stays as it was.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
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

// The text of a profile into *profile; false when a file is there that cannot be read (a folder in
// its place, no permission), which a rewrite would lose. No file is an empty profile.
bool Read(const std::string& host, ProfileText* profile) {
  std::string bytes;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *profile = ProfileText();
    return errno == ENOENT || errno == ENOTDIR;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char chunk[4096];
  for (ssize_t n; ok && (n = read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  *profile = ProfileText::Parse(bytes);
  return ok;
}

ProfileText Read(const std::string& host) {
  ProfileText profile;
  Read(host, &profile);  // what cannot be read holds no keys
  return profile;
}

// The new version of a profile is written to one fixed name beside it, which is also the lock that
// writers of that profile take turns on, from their read to their rename: two programs writing
// at once lose neither's change, and what a killed writer left is emptied and used by the next.
// Returns the locked file, or -1.
int LockNewVersion(const std::string& temp) {
  for (int tries = 0; tries < 100; ++tries) {
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat held, named;
    int locked;
    do locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // The writer before us may have renamed the file we waited for into the profile's place.
    if (locked == 0 && fstat(fd, &held) == 0 && lstat(temp.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino && S_ISREG(held.st_mode))
      return fd;
    close(fd);
    if (locked != 0) return -1;
  }
  return -1;
}

// A new profile is made as any new file is: what the umask leaves of read and write for all.
mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool WriteText(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads the profile, lets edit change it (false: nothing to write) and puts the new version in
// its place. Through a symbolic link the file it names is rewritten and the link stays.
bool Rewrite(const std::string& path, const std::function<bool(ProfileText&)>& edit) {
  std::string host;
  if (!FollowLinks(path, &host)) return false;
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  // The read-only attribute holds for every user, the host's super-user too.
  if (exists && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;
  std::string temp = host.substr(0, host.rfind('/') + 1) + ".w16-profile-" + host.substr(host.rfind('/') + 1);
  int fd = LockNewVersion(temp);
  if (fd < 0) return false;
  ProfileText profile;
  bool ok = Read(host, &profile);
  bool changed = ok && edit(profile);
  if (changed) {
    mode_t mode = stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~CurrentUmask();
    ok = ftruncate(fd, 0) == 0 && fchmod(fd, mode) == 0 && WriteText(fd, profile.Serialize()) && fsync(fd) == 0;
    ok = ok && std::rename(temp.c_str(), host.c_str()) == 0;
  }
  if (!changed || !ok) unlink(temp.c_str());
  close(fd);  // the lock goes with it
  return ok;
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
  return Rewrite(host, [&](ProfileText& profile) {
    if (!key) return profile.DeleteSection(section);
    if (!value) return profile.DeleteKey(section, key);
    profile.Set(section, key, value);
    return true;
  });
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
