// w16rc: a resource script to the layer's C++ tables.
//   w16rc [-I dir]... -m MODULE -s SYMBOL -o out.cpp [-d out.d] script.rc
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "compile.h"
#include "emit.h"

namespace {

bool ReadFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  // False is not yet an error: the icon search in Compile goes on to its next candidate.
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  contents = s.str();
  return true;
}

int Usage() {
  std::cerr << "usage: w16rc [-I dir]... -m MODULE -s SYMBOL -o out.cpp [-d out.d] script.rc\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> includes;
  std::string module, symbol, output, depfile, input;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and steps i past it. For an option that comes last it returns false,
    // and the chain below then falls through to Usage.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string dir;
    if (a == "-I" && value(dir)) includes.push_back(dir);
    else if (a == "-m" && value(module)) continue;
    else if (a == "-s" && value(symbol)) continue;
    else if (a == "-o" && value(output)) continue;
    else if (a == "-d" && value(depfile)) continue;
    else if (!a.empty() && a[0] != '-' && input.empty()) input = a;
    else return Usage();
  }
  if (input.empty() || module.empty() || symbol.empty() || output.empty()) return Usage();
  try {
    rc::Compiled c = rc::Compile(input, includes, ReadFile);
    for (const std::string& w : c.script.warnings) std::cerr << w << "\n";
    std::ofstream out(output, std::ios::binary);
    out << rc::Emit(c.script, module, symbol, input);
    // The flush also catches a file that could not be opened, since writes to a failed stream do
    // nothing.
    if (!out.flush()) {
      std::cerr << "w16rc: cannot write " << output << "\n";
      return 1;
    }
    if (!depfile.empty()) {
      std::ofstream dep(depfile);
      // A make rule: the output depends on the files read.
      dep << output << ":";
      for (const std::string& f : c.files) dep << " " << f;
      dep << "\n";
    }
  } catch (const rc::Error& e) {
    std::cerr << e.what() << "\n";
    // Compile throws before the output is opened, so this removes the result of an earlier run,
    // which a build could otherwise take for current.
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
