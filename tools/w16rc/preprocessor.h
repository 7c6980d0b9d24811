// The preprocessing of a resource script: comments, #include and RCINCLUDE, #define (object-like macros
// expanded where they are used; function-like ones kept out of the way), #undef and the
// conditionals #if/#ifdef/#ifndef/#elif/#else/#endif. The result is the script's tokens.
// Files included with a .h or .c name give their directives only, as a program's header holds C
// declarations besides its #defines; <windows.h> and the other system headers are the layer's
// symbols, which the preprocessor knows from the start.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace rc {

struct Token {
  enum Kind { Name, Number, String, Punct, End } kind = End;
  std::string text;  // a name, a punctuator, or a string's characters after its escapes
  int64_t value = 0;  // a number's value
  Place at;
};

// Reads a whole file; false when it cannot be read.
using FileReader = std::function<bool(const std::string& path, std::string& contents)>;

class Preprocessor {
 public:
  Preprocessor(FileReader reader, std::vector<std::string> includeDirs);
  // The tokens of the script at path, every file it includes in its place.
  std::vector<Token> Run(const std::string& path);
  // The files read, the script first: what the output depends on.
  const std::vector<std::string>& FilesRead() const { return filesRead_; }
  void Define(const std::string& name, int64_t value);

 private:
  struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
  };
  struct Condition {
    bool taking;      // this branch's lines count
    bool taken;       // some branch of this #if has counted
    bool outerTaking;  // the lines around the #if count
  };

  void RunFile(const std::string& path, const Place& from, bool directivesOnly, int depth);
  void Directive(const std::string& line, const Place& at, const std::string& path, int depth);
  std::vector<Token> Lex(const std::string& text, const Place& at) const;
  void Expand(const std::vector<Token>& in, std::vector<Token>& out,
              std::vector<std::string>& active) const;
  int64_t Evaluate(std::vector<Token> tokens, const Place& at) const;
  std::string Find(const std::string& name, const std::string& from, const Place& at) const;
  bool Taking() const { return conditions_.empty() || conditions_.back().taking; }

  FileReader reader_;
  std::vector<std::string> includeDirs_;
  std::map<std::string, Macro> macros_;
  std::vector<Condition> conditions_;
  std::vector<Token> out_;
  std::vector<std::string> filesRead_;
};

}  // namespace rc
