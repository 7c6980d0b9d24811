// Where a token of a script came from, and the error that stops the compiler there.
#pragma once
#include <stdexcept>
#include <string>

namespace rc {

struct Place {
  std::string file;
  int line = 0;
};

// "file:line: message", as compilers write it, so that an editor can go to the line.
class Error : public std::runtime_error {
 public:
  Error(const Place& at, const std::string& message)
      : std::runtime_error(at.file + ":" + std::to_string(at.line) + ": " + message) {}
};

}  // namespace rc
