// Reads the text calls of the drawing log: one JSON object a line, fields as the log writes them.
#include "text_calls.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string StringField(const std::string& line, const std::string& name) {
  // The quotes and colon belong to the key, so looking for "text" passes over the value in
  // "op":"text" and finds the field itself.
  std::string key = "\"" + name + "\":\"";
  size_t at = line.find(key);
  if (at == std::string::npos) return {};
  std::string value;
  for (size_t i = at + key.size(); i < line.size() && line[i] != '"'; ++i) {
    // The character after a backslash is taken as it stands, so \" adds a quote to the value
    // instead of ending it.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return value;
}

// atoi stops at the comma or brace after the number; a missing field reads as 0, just like a real
// 0.
int IntField(const std::string& line, const std::string& name) {
  std::string key = "\"" + name + "\":";
  size_t at = line.find(key);
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size());
}

}  // namespace

std::vector<TextCall> TextCalls(const std::string& log) {
  std::vector<TextCall> calls;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"op\":\"text\"") == std::string::npos) continue;
    calls.push_back({StringField(line, "dev"), StringField(line, "text"), IntField(line, "x"), IntField(line, "y")});
  }
  return calls;
}

std::optional<TextCall> LastText(const std::vector<TextCall>& calls, const std::string& dev, const std::string& text) {
  // Searched from the back, so text drawn at y 16 and later at y 0 gives 0.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->dev == dev && it->text == text) return *it;
  return std::nullopt;
}
