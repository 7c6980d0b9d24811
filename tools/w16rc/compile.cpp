/*
 * Preprocesses a script, parses its tokens and gathers the paths read on the way. Icons are read
 * during the parse, through a callback, so their paths join the list last.
 */
#include "compile.h"

#include "layer_symbols.h"
#include "parser.h"

namespace rc {

Compiled Compile(const std::string& path, const std::vector<std::string>& includeDirs,
                 const FileReader& reader) {
  Preprocessor pp(reader, includeDirs);
  DefineLayerSymbols(pp);
  std::vector<Token> tokens = pp.Run(path);
  Compiled out;
  out.files = pp.FilesRead();
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  IconFileReader readIcon = [&](const std::string& name, const Place&, std::string& bytes) {
    // The script's own directory is tried before the include directories, and the first file that
    // opens wins.
    std::vector<std::string> candidates{name[0] == '/' ? name : dir + name};
    for (const std::string& d : includeDirs) candidates.push_back(d + "/" + name);
    for (const std::string& c : candidates)
      if (reader(c, bytes)) {
        out.files.push_back(c);
        return true;
      }
    return false;
  };
  out.script = Parse(tokens, readIcon);
  return out;
}

}  // namespace rc
