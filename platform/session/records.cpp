// The record of each program's top-level windows in the session folder, "<pid>.rec": written by
// its program whenever they change (to a temporary file, then renamed, so a reader never sees
// half of one), read by the others to find, enumerate and look at windows without disturbing
// their program. The format, one field a line:
//   w16-session 1
//   module VELTAMO
//   range 3
//   stamp 123456789          (monotonic ns when one of its windows last came to the front)
//   window 0C02 ive CLASS TITLE   (hex handle; i iconic, v visible, e enabled, '-' for not)
// CLASS and TITLE are Windows-1252 with '%', blanks and control characters written as %XX.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "session_internal.h"
#include "user/user_internal.h"

namespace w16::session {
namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c <= ' ' || c == '%' || c == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone '%' is the empty text
}

bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    unsigned v = 0;
    if (std::sscanf(s.substr(i + 1, 2).c_str(), "%2x", &v) != 1) return false;
    *out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

uint64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

struct Own {
  std::string written;  // the record as last written
  HWND front = nullptr;
  uint64_t stamp = 0;
};

Own& O() {
  static Own* own = new Own;
  return *own;
}

}  // namespace

std::string FormatRecord(const Record& r) {
  std::ostringstream out;
  out << "w16-session 1\nmodule " << Escape(r.module) << "\nrange " << r.range << "\nstamp " << r.stamp << "\n";
  for (const ForeignWindow& w : r.windows) {
    char head[32];
    std::snprintf(head, sizeof head, "window %04X %c%c%c ", static_cast<unsigned>(HandleValue(w.hwnd)),
                  w.iconic ? 'i' : '-', w.visible ? 'v' : '-', w.enabled ? 'e' : '-');
    out << head << Escape(w.className) << ' ' << Escape(w.title) << '\n';
  }
  return out.str();
}

bool ParseRecord(const std::string& text, Record* r) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "w16-session 1") return false;
  *r = Record{};
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "module") {
      std::string m;
      if (!(words >> m) || !Unescape(m, &r->module)) return false;
    } else if (key == "range") {
      if (!(words >> r->range)) return false;
    } else if (key == "stamp") {
      if (!(words >> r->stamp)) return false;
    } else if (key == "window") {
      std::string handle, flags, cls, title;
      if (!(words >> handle >> flags >> cls >> title) || flags.size() != 3) return false;
      ForeignWindow w;
      unsigned long v = std::strtoul(handle.c_str(), nullptr, 16);
      if (v == 0 || v > 0xFFFF) return false;
      w.hwnd = HandleFromValue<HWND>(v);
      w.iconic = flags[0] == 'i';
      w.visible = flags[1] == 'v';
      w.enabled = flags[2] == 'e';
      if (!Unescape(cls, &w.className) || !Unescape(title, &w.title)) return false;
      r->windows.push_back(std::move(w));
    } else if (!key.empty()) {
      return false;
    }
  }
  return true;
}

std::vector<Record> ReadPeers() {
  std::vector<Record> peers;
  if (!Joined()) return peers;
  DIR* dir = opendir(Folder().c_str());
  if (!dir) return peers;
  std::vector<pid_t> pids;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".rec") != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str(), &end, 10);
    if (end != name.c_str() + name.size() - 4 || pid <= 0) continue;
    if (pid != getpid()) pids.push_back(static_cast<pid_t>(pid));
  }
  closedir(dir);
  for (pid_t pid : pids) {
    std::ifstream file(PeerFile(pid, ".rec"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    Record r;
    bool parsed = file && ParseRecord(text.str(), &r);
    if (!ProcessAlive(pid) || !PeerServes(pid)) {
      RemovePeerFiles(pid, parsed ? r.range : -1);  // the program died without leaving
      continue;
    }
    if (!parsed) continue;
    r.pid = pid;
    peers.push_back(std::move(r));
  }
  std::stable_sort(peers.begin(), peers.end(), [](const Record& a, const Record& b) { return a.stamp > b.stamp; });
  return peers;
}

void RefreshOwnRecord(bool raised) {
  if (!Joined()) return;
  Own& own = O();
  Record r;
  const W16Program* program = W16GetProgram();
  r.module = program && program->moduleName ? program->moduleName : "";
  r.range = OwnRange();
  HWND front = user::TopLevels().empty() ? nullptr : user::TopLevels().front();
  if (raised || front != own.front || own.stamp == 0) own.stamp = MonotonicNs();
  own.front = front;
  r.stamp = own.stamp;
  for (HWND h : user::TopLevels()) {
    user::Window* w = user::Find(h);
    if (w == nullptr) continue;
    ForeignWindow f;
    f.hwnd = h;
    f.className = w->cls ? w->cls->name : "";
    f.title = w->title;
    f.iconic = w->minimized;
    f.visible = (w->style & WS_VISIBLE) != 0;
    f.enabled = (w->style & WS_DISABLED) == 0;
    r.windows.push_back(std::move(f));
  }
  std::string text = FormatRecord(r);
  if (text == own.written) return;
  std::string path = PeerFile(getpid(), ".rec");
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return;
  }
  if (std::rename(temp.c_str(), path.c_str()) == 0) own.written = text;
}

}  // namespace w16::session
