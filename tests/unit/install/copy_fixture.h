// Real folders for the copy engine: a temporary layer root with two disks (A: and B:) and drive C:,
// a description held in memory, and a callback that records every call and answers as told.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inf_text.h"

struct CallbackCall {
  WORD kind;
  WORD value;
  std::string text;
  bool operator==(const CallbackCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CallbackCall& c);

class CopyTest : public testing::Test {
 public:
  // What the callback was called with, and how it answers; a test may replace the answers.
  static std::vector<CallbackCall> calls;
  static std::function<WORD(WORD kind, WORD value, LPSTR text)> answer;

 protected:
  void SetUp() override;
  void TearDown() override;

  void UseDescription(const std::string& file);
  // Host files and folders by DOS path, through the layer's drive map.
  std::string Host(const char* dosPath);
  void MakeDir(const char* dosPath);
  void WriteFile(const char* dosPath, const std::string& content, WORD date = 0, WORD time = 0);
  std::string ReadFile(const char* dosPath);  // "<missing>" when there is none
  size_t FilesIn(const char* dosPath);
  void FileTime(const char* dosPath, WORD* date, WORD* time);

  WORD Copy(const char* source, const char* destination);
  std::vector<WORD> Kinds() const;

  std::string root;
  std::vector<char> description;
};
