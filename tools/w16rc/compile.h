// The whole of a compilation: preprocess, parse and emit, reading files through one reader, so
// that tests give the files from memory.
#pragma once
#include <string>
#include <vector>

#include "preprocessor.h"
#include "script.h"

namespace rc {

struct Compiled {
  Script script;
  std::vector<std::string> files;  // every file read: the script, its includes, its icons
};

// Throws Error at the first fault.
Compiled Compile(const std::string& path, const std::vector<std::string>& includeDirs,
                 const FileReader& reader);

}  // namespace rc
