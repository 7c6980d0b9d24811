// WinHelp: finds the help file by the layer's search order (OpenFile's), reads it and shows the
// asked topic in the help viewer; HELP_QUIT closes the viewer. A file that cannot be found or
// read is reported in a message box captioned "Help", as the help engine did.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "help/help_viewer.h"

namespace w16::help {
namespace {

bool ReadHelpFile(const char* name, std::string* text, std::string* shownName) {
  OFSTRUCT of{};
  if (OpenFile(name, &of, OF_EXIST) == HFILE_ERROR) return false;
  HFILE file = _lopen(of.szPathName, READ);
  if (file == HFILE_ERROR) return false;
  char buffer[4096];
  UINT n;
  while ((n = _lread(file, buffer, sizeof buffer)) != 0 && n != static_cast<UINT>(HFILE_ERROR))
    text->append(buffer, n);
  _lclose(file);
  if (n == static_cast<UINT>(HFILE_ERROR)) return false;
  // The viewer names the file as DOS shows it: the name part, in capitals.
  const char* base = std::strrchr(of.szPathName, '\\');
  *shownName = base ? base + 1 : of.szPathName;
  for (char& c : *shownName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

size_t TopicFor(const HelpFile& file, UINT command, DWORD data) {
  if (command == HELP_CONTEXT) return data < file.topics.size() ? data : 0;
  if (command == HELP_KEY) {
    const char* key = reinterpret_cast<const char*>(static_cast<uintptr_t>(data));
    size_t n = key ? std::strlen(key) : 0;
    for (size_t i = 0; key && i < file.topics.size(); ++i)
      if (strncasecmp(file.topics[i].title.c_str(), key, n) == 0) return i;
  }
  return 0;
}

}  // namespace
}  // namespace w16::help

using namespace w16::help;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
  if (command == HELP_QUIT) {
    CloseHelpViewer();
    return TRUE;
  }
  const char* name = helpFile && *helpFile ? helpFile : "WINHELP.HLP";
  std::string text, shownName;
  if (!ReadHelpFile(name, &text, &shownName)) {
    std::string message = std::string("Cannot open help file ") + name + ".";
    MessageBox(hwnd, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  HelpFile file = ParseHelpFile(text);
  size_t topic = TopicFor(file, command, data);
  ShowHelpTopic(shownName, std::move(file), topic);
  return TRUE;
}
