// Resource lookup: the program's table (W16Program::resources) searched by name or number.
#include "user/resource_lookup.h"

#include <cstdlib>
#include <strings.h>

// A request takes one of three forms: an integer resource, a string such as "#12", or a plain name
// compared without regard to case. An entry that has a name is never found by number, even when
// its number field equals the one asked for.
bool W16ResId::Matches(LPCSTR requested) const {
  if (requested == nullptr) return false;
  if (IS_INTRESOURCE(requested)) return name == nullptr && number == LOWORD(requested);
  if (requested[0] == '#') {
    char* end = nullptr;
    // "#12" gives 12. "#" alone leaves end at its start and "#12x" leaves a rest, so both fail
    // here and are not tried as names.
    long n = std::strtol(requested + 1, &end, 10);
    return name == nullptr && end != requested + 1 && *end == 0 && n == static_cast<long>(number);
  }
  return name != nullptr && strcasecmp(name, requested) == 0;
}

namespace w16::user {
namespace {

const W16ResourceTable* Table() {
  const W16Program* program = W16GetProgram();
  return program ? program->resources : nullptr;
}

// The first match in list order wins.
template <class T> const T* FindIn(std::initializer_list<const T*> list, LPCSTR name) {
  for (const T* item : list)
    if (item->id.Matches(name)) return item;
  return nullptr;
}

}  // namespace

const W16DialogTemplate* FindDialogTemplate(HINSTANCE, LPCSTR name) {
  const W16ResourceTable* table = Table();
  return table ? FindIn(table->dialogs, name) : nullptr;
}

const W16MenuTemplate* FindMenuTemplate(HINSTANCE, LPCSTR name) {
  const W16ResourceTable* table = Table();
  return table ? FindIn(table->menus, name) : nullptr;
}

const W16IconTemplate* FindIconTemplate(HINSTANCE, LPCSTR name) {
  const W16ResourceTable* table = Table();
  return table ? FindIn(table->icons, name) : nullptr;
}

// Without a program or a table the list is empty, so a caller can loop over it unchecked.
std::initializer_list<const W16AcceleratorTemplate*> AcceleratorTemplates() {
  const W16ResourceTable* table = Table();
  return table ? table->accelerators : std::initializer_list<const W16AcceleratorTemplate*>{};
}

}  // namespace w16::user
