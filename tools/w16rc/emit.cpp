// Writing the tables as aggregates, in the order of the script.
#include "emit.h"

#include <cstdio>
#include <sstream>

namespace rc {
namespace {

// A C++ string literal; characters outside printable ASCII as octal escapes, which end after
// three digits and so never swallow the next character.
std::string Literal(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') out += '\\', out += ch;
    else if (c >= 0x20 && c < 0x7F && ch != '?') out += ch;
    else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}
std::string OrNull(const std::string& s) { return s.empty() ? "nullptr" : Literal(s); }
std::string Id(const ResName& n) {
  return n.name.empty() ? std::to_string(n.number) : Literal(n.name);
}
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08Xu", v);
  return buf;
}

void Items(std::ostream& o, const std::vector<MenuEntry>& items, int depth) {
  std::string pad(static_cast<size_t>(depth) * 2 + 2, ' ');
  for (const MenuEntry& e : items) {
    if (e.separator) {
      o << pad << "{nullptr, 0, MF_SEPARATOR},\n";
      continue;
    }
    o << pad << "{" << Literal(e.text) << ", " << e.id << ", " << Hex(e.flags);
    if (!e.items.empty()) {
      o << ", {\n";
      Items(o, e.items, depth + 1);
      o << pad << "}";
    }
    o << "},\n";
  }
}

}  // namespace

std::string Emit(const Script& s, const std::string& module, const std::string& symbol,
                 const std::string& source) {
  std::ostringstream o;
  o << "// Made by w16rc from " << source << ": do not edit.\n"
    << "#include <w16/resources.h>\n#include <w16/user.h>\n\nnamespace {\n\n";
  for (size_t i = 0; i < s.menus.size(); ++i) {
    o << "const W16MenuTemplate kMenu" << i << " = {" << Id(s.menus[i].name) << ", {\n";
    Items(o, s.menus[i].items, 0);
    o << "}};\n\n";
  }
  for (size_t i = 0; i < s.dialogs.size(); ++i) {
    const DialogResource& d = s.dialogs[i];
    o << "const W16DialogTemplate kDialog" << i << " = {" << Id(d.name) << ", " << Hex(d.style)
      << ", " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", " << Literal(d.caption)
      << ", " << OrNull(d.fontName) << ", " << d.pointSize << ", {\n";
    for (const ControlResource& c : d.controls)
      o << "  {" << Literal(c.className) << ", " << Literal(c.text) << ", " << c.id << ", "
        << Hex(c.style) << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << "},\n";
    o << "}, " << OrNull(d.menu) << ", " << OrNull(d.className) << "};\n\n";
  }
  for (size_t i = 0; i < s.icons.size(); ++i) {
    o << "constexpr W16IconTemplate kIcon" << i << " = {" << Id(s.icons[i].name) << ", {\n";
    for (const IconImage& image : s.icons[i].images) {
      o << "  {" << image.colours << ", {\n";
      for (const std::string& row : image.rows) o << "    \"" << row << "\",\n";
      o << "  }},\n";
    }
    o << "}};\nW16_FILE_ICON(kIcon" << i << ");  // for Program Manager, which reads the file\n\n";
  }
  for (size_t i = 0; i < s.accelerators.size(); ++i) {
    o << "const W16AcceleratorTemplate kAccelerators" << i << " = {"
      << Id(s.accelerators[i].name) << ", {\n";
    for (const AccelEntry& e : s.accelerators[i].entries)
      o << "  {" << static_cast<int>(e.flags) << ", " << e.key << ", " << e.cmd << "},\n";
    o << "}};\n\n";
  }
  if (!s.strings.empty()) {
    o << "const W16StringEntry kStrings[] = {\n";
    for (const StringResource& e : s.strings) o << "  {" << e.id << ", " << Literal(e.text) << "},\n";
    o << "};\n\n";
  }
  auto list = [&o](const char* name, size_t n) {
    o << "{";
    for (size_t i = 0; i < n; ++i) o << (i ? ", " : "") << "&k" << name << i;
    o << "}";
  };
  o << "const W16ResourceTable kTable = {";
  list("Menu", s.menus.size());
  o << ", ";
  list("Dialog", s.dialogs.size());
  o << ", ";
  list("Icon", s.icons.size());
  o << ", ";
  list("Accelerators", s.accelerators.size());
  o << "};\n\n}  // namespace\n\n";
  o << "extern const W16Program " << symbol << ";\nconst W16Program " << symbol << " = {"
    << Literal(module) << ", " << (s.strings.empty() ? "nullptr" : "kStrings") << ", "
    << s.strings.size() << ", &kTable};\nW16_PROGRAM(" << symbol << ");\n";
  return o.str();
}

}  // namespace rc
