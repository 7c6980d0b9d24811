// Folder settings of the PDF printer, between the Windows-1252 text of WIN.INI and its dialog
// and the host's UTF-8 paths.
#include "pdf_folder.h"

#include <unistd.h>

#include <cstdlib>

#include <w16/kernel.h>

#include "host_desktop.h"
#include "kernel/ansi_text.h"
#include "printer_settings.h"

namespace w16::drivers {

namespace {

// Converts folder settings in both directions. HostFolder tests the trimmed text for each form in
// turn and yields a UTF-8 path, while FolderText goes back, choosing a URI where the plain text
// would not do. KeptFolderText prepares what the user typed for storage and leaves forms that do
// not depend on the current directory alone.
constexpr char kFileUri[] = "file://";

std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The text must not be empty, as front() is read; both callers test that first. "C:" and
// "\WINDOWS" qualify, and a drive letter must be ASCII.
bool IsDosPath(const std::string& text) {
  bool drive = text.size() >= 2 && text[1] == ':' && kernel::AnsiIsAlpha(text[0]) &&
               static_cast<unsigned char>(text[0]) < 0x80;
  return drive || text.front() == '\\';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///path" or "file://localhost/path" with %XX bytes; empty for another host.
std::string UriPath(const std::string& uri) {
  // Conversion to UTF-8 comes before decoding, because the %XX bytes are UTF-8 already and would
  // otherwise be converted twice.
  std::string rest = ToHost(uri.substr(sizeof kFileUri - 1));
  if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
  if (rest.empty() || rest.front() != '/') return "";
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A % without two hex digits after it is kept as it stands.
    int high = rest[i] == '%' && i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
    int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

std::string HostFolder(const std::string& setting) {
  std::string text = Trimmed(setting);
  if (text.empty()) return DefaultDocumentsFolder();
  if (text.rfind(kFileUri, 0) == 0) return UriPath(text);
  if (IsDosPath(text)) {
    char host[4096];
    return W16HostPath(text.c_str(), host, sizeof host) ? std::string(host) : std::string();
  }
  if (text == "~" || text.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    // Dropping only the "~" keeps the slash, so "~/Music" becomes $HOME followed by "/Music".
    return std::string(home ? home : "") + ToHost(text.substr(1));
  }
  return ToHost(text);
}

std::string FolderText(const std::string& hostFolder) {
  std::string ansi;
  if (kernel::Utf8ToAnsi(hostFolder, &ansi) && ansi.rfind(kFileUri, 0) != 0) return ansi;
  std::string uri = kFileUri;
  const char* hex = "0123456789ABCDEF";
  for (unsigned char c : hostFolder) {
    // The % is encoded too, or UriPath would decode a literal "%41" in a name to "A".
    if (c <= ' ' || c >= 0x7F || c == '%') {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

std::string KeptFolderText(const std::string& setting) {
  std::string text = Trimmed(setting);
  if (text.empty() || text.front() == '/' || text.front() == '~' || IsDosPath(text) ||
      text.rfind(kFileUri, 0) == 0)
    return text;
  // A relative path is fixed to the current directory now, since that may differ when a document
  // is printed.
  char here[4096];
  if (!getcwd(here, sizeof here)) return text;
  return FolderText(std::string(here) + "/" + ToHost(text));
}

}  // namespace w16::drivers
