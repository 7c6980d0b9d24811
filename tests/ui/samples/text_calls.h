// The text calls of a drawing log, read back for the samples' tests.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct TextCall {
  std::string dev;
  std::string text;
  int x = 0;
  int y = 0;
};

// Every "text" call of the log, in order.
std::vector<TextCall> TextCalls(const std::string& log);
// The last call drawing exactly this text on the device, if any.
std::optional<TextCall> LastText(const std::vector<TextCall>& calls, const std::string& dev, const std::string& text);
