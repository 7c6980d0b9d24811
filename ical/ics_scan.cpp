// The bytes of an iCalendar file made fit for the parser before it reads them: any mix of CR, LF
// and CRLF ends a line; a component (a child of VCALENDAR, an event as a rule) that nests deeper
// than real calendars do or holds a line longer than the limit is left out and named; an END that
// closes nothing is dropped. libical frees components recursively, so deep nesting would overflow
// its stack, and it reads one physical line in time that grows with the square of its length, so
// every line is handed over folded.
#include <cctype>

#include "ical.h"

namespace ical {
namespace {

constexpr size_t kFoldBytes = 998;  // what the parser gets of a line on each physical line

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The property name of a content line, upper case: what comes before its ';' or ':'.
std::string LineName(const std::string& line) { return Upper(line.substr(0, line.find_first_of(";:"))); }

// The value of a content line: after the first ':' outside a quoted parameter.
std::string LineValue(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return line.substr(i + 1);
  }
  return "";
}

// A TEXT value as its reader shows it: escapes undone, line breaks as blanks.
std::string PlainText(const std::string& value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char next = value[++i];
      text += next == 'n' || next == 'N' ? ' ' : next;
    } else {
      text += value[i];
    }
  }
  return text;
}

void Fold(const std::string& line, std::string* out) {
  for (size_t at = 0; at == 0 || at < line.size(); at += kFoldBytes) {
    if (at > 0) *out += ' ';
    out->append(line, at, kFoldBytes);
    *out += "\r\n";
  }
}

class Scanner {
 public:
  explicit Scanner(ScannedCalendar* out) : out_(out) {}

  // One logical line (unfolded); length is its full length, of which line holds at most the limit.
  void Line(const std::string& line, size_t length) {
    if (length > kMaxLineBytes) {
      Refuse("a line of " + std::to_string(length) + " bytes, longer than the limit of " + std::to_string(kMaxLineBytes));
      return;
    }
    std::string name = LineName(line);
    // libical takes any BEGIN or END line as one, parameters or not: those it cannot name are
    // left out, so that it nests nothing the scan did not count.
    if (name == "BEGIN") return line.size() > 6 && line[5] == ':' ? Begin(Upper(line.substr(6)), line) : void();
    if (name == "END") return line.size() > 4 && line[3] == ':' ? End(Upper(line.substr(4)), line) : void();
    if (line.empty() || open_.empty()) return;  // no line of any component
    if (deeper_ > 0) return;
    if (open_.size() == 2 && name == "SUMMARY") summary_ = PlainText(LineValue(line));
    if (open_.size() == 2 && name == "UID") uid_ = PlainText(LineValue(line));
    Emit(line);
  }

  void Finish() {
    out_->whole = open_.empty() && deeper_ == 0;
    if (!out_->whole) out_->text.clear();
  }

 private:
  void Begin(const std::string& component, const std::string& line) {
    if (deeper_ > 0 || open_.size() >= static_cast<size_t>(kMaxNesting)) {
      ++deeper_;
      Refuse("components nested deeper than " + std::to_string(kMaxNesting) + ", the limit");
      return;
    }
    open_.push_back(component);
    if (open_.size() == 2) {
      unit_.clear();
      summary_.clear();
      uid_.clear();
      why_.clear();
    }
    Emit(line);
  }

  void End(const std::string& component, const std::string& line) {
    if (deeper_ > 0) {
      --deeper_;
      return;
    }
    size_t match = open_.size();
    while (match > 0 && open_[match - 1] != component) --match;
    if (match == 0) return;  // it closes nothing: left out, as the parser would complain of it
    // An END that closes an outer component closes the ones inside it first.
    while (open_.size() > match) {
      Emit("END:" + open_.back());
      Close();
    }
    Emit(line);
    Close();
  }

  // The component on top of open_ ends (its END line already given).
  void Close() {
    bool unit = open_.size() == 2;
    bool event = unit && open_[0] == "VCALENDAR" && open_[1] == "VEVENT";
    std::string kind = open_.back();
    open_.pop_back();
    if (!unit) return;
    if (!why_.empty()) {
      std::string name = !summary_.empty() ? "\"" + summary_ + "\""
                         : !uid_.empty()   ? "event " + uid_
                                           : "a " + kind;
      out_->refused.push_back(name + ": " + why_ + ": skipped");
      if (event) ++out_->refusedEvents;
    } else {
      out_->text += unit_;
      if (event) ++out_->events;
    }
    unit_.clear();
  }

  void Emit(const std::string& line) {
    if (open_.size() >= 2) {
      if (why_.empty()) Fold(line, &unit_);
    } else {
      Fold(line, &out_->text);
    }
  }

  // The component being read is left out; outside one, only the line is.
  void Refuse(const std::string& why) {
    if (open_.size() < 2) {
      if (!open_.empty()) out_->refused.push_back("a line of the calendar: " + why + ": left out");
      return;
    }
    if (why_.empty()) why_ = why;
  }

  ScannedCalendar* out_;
  std::vector<std::string> open_;  // the names of the components open, outermost first
  size_t deeper_ = 0;  // components open beyond the limit, not kept
  std::string unit_;  // the child of the calendar being read, as it is handed over
  std::string summary_, uid_, why_;
};

}  // namespace

ScannedCalendar ScanCalendarText(const std::string& bytes) {
  ScannedCalendar out;
  Scanner scanner(&out);
  std::string line;
  size_t length = 0;
  bool any = false;
  auto flush = [&] {
    if (any) scanner.Line(line, length);
    line.clear();
    length = 0;
    any = false;
  };
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    size_t from = at;
    // A line that starts with a blank or a tab goes on with the line before; an empty line is
    // none (CR and LF in the wrong order end a line twice).
    if (end == at) {
    } else if (any && (bytes[at] == ' ' || bytes[at] == '\t')) {
      ++from;
    } else {
      flush();
    }
    any = any || end > at;
    length += end - from;
    if (line.size() < kMaxLineBytes) line.append(bytes, from, std::min(end - from, kMaxLineBytes - line.size()));
    at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  flush();
  scanner.Finish();
  return out;
}

}  // namespace ical
