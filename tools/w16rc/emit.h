// The script as C++ source: the layer's resource tables (resources.h) and the program's
// W16Program, named for the program and set as the program at start.
#pragma once
#include <string>

#include "script.h"

namespace rc {

// module is the program's module name ("MENUS"); symbol the W16Program's name, which a test
// declares to start the program with its resources.
std::string Emit(const Script& script, const std::string& module, const std::string& symbol,
                 const std::string& source);

}  // namespace rc
