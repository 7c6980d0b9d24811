// Reads the drawing log's JSON Lines into flat records, so tests can pick out the text runs,
// rectangles and lines of a paint and check their positions, fonts and colours.
#pragma once
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct DrawOp {
  std::map<std::string, std::string> fields;  // strings unquoted, numbers as written
  std::string Get(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
  }
  int Int(const std::string& key) const { return std::atoi(Get(key).c_str()); }
  bool Has(const std::string& key) const { return fields.count(key) != 0; }
};

// Parses one flat JSON object; nested values are kept as their raw text.
inline DrawOp ParseDrawOp(const std::string& line) {
  DrawOp op;
  size_t i = line.find('{');
  if (i == std::string::npos) return op;
  ++i;
  auto readString = [&](std::string* out) {
    ++i;  // the opening quote
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        if (line[i] == 'u' && i + 4 < line.size()) {
          *out += static_cast<char>(std::strtol(line.substr(i + 1, 4).c_str(), nullptr, 16));
          i += 4;
        } else {
          *out += line[i] == 'n' ? '\n' : line[i];
        }
      } else {
        *out += line[i];
      }
      ++i;
    }
    ++i;
  };
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
    if (i >= line.size() || line[i] == '}') break;
    std::string key, value;
    readString(&key);
    while (i < line.size() && (line[i] == ':' || line[i] == ' ')) ++i;
    if (i < line.size() && line[i] == '"') {
      readString(&value);
    } else {
      int depth = 0;
      while (i < line.size()) {
        char c = line[i];
        if (c == '[' || c == '{') depth++;
        if (c == ']' || c == '}') {
          if (depth == 0) break;
          depth--;
        }
        if (c == ',' && depth == 0) break;
        value += c;
        ++i;
      }
    }
    op.fields[key] = value;
  }
  return op;
}

inline std::vector<DrawOp> ParseDrawLog(const std::string& text) {
  std::vector<DrawOp> ops;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) ops.push_back(ParseDrawOp(line));
  }
  return ops;
}

// The ops of one device ("Veltamo", or "" for any) and one kind ("text", "rect", ...).
inline std::vector<DrawOp> OpsOf(const std::vector<DrawOp>& ops, const std::string& dev,
                                 const std::string& kind) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if ((dev.empty() || op.Get("dev") == dev) && (kind.empty() || op.Get("op") == kind)) out.push_back(op);
  }
  return out;
}
