// What a resource script defines, as the compiler has read it: the shapes of the layer's tables
// (resources.h) with plain containers, for the emitter to write out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A resource's name: a string, or a number when the script gives one (or a macro of one).
struct ResName {
  std::string name;
  uint32_t number = 0;
  bool operator==(const ResName& o) const { return name == o.name && number == o.number; }
  std::string Shown() const { return name.empty() ? std::to_string(number) : name; }
};

struct MenuEntry {
  std::string text;
  uint32_t id = 0;
  uint32_t flags = 0;
  bool separator = false;
  std::vector<MenuEntry> items;  // a pop-up's
};
struct MenuResource {
  ResName name;
  std::vector<MenuEntry> items;
};

struct ControlResource {
  std::string className;
  std::string text;
  int id = 0;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogResource {
  ResName name;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontName;  // empty: the system font
  int pointSize = 0;
  std::string menu;       // empty: none
  std::string className;  // empty: the dialog class
  std::vector<ControlResource> controls;
};

struct StringResource {
  uint32_t id;
  std::string text;
};

// One 32 x 32 image in the pixel characters of W16IconImage.
struct IconImage {
  int colours = 16;
  std::vector<std::string> rows;
};
struct IconResource {
  ResName name;
  std::vector<IconImage> images;
};

struct AccelEntry {
  uint8_t flags = 0;
  uint16_t key = 0;
  uint16_t cmd = 0;
};
struct AccelResource {
  ResName name;
  std::vector<AccelEntry> entries;
};

struct Script {
  std::vector<MenuResource> menus;
  std::vector<DialogResource> dialogs;
  std::vector<StringResource> strings;
  std::vector<IconResource> icons;
  std::vector<AccelResource> accelerators;
  std::vector<std::string> warnings;  // "file:line: warning: ..."
};

}  // namespace rc
