// Finding a program's resources by name or number in the W16ResourceTable that W16Program
// points to. Dialogs, menus, icons and accelerators are looked up here.
#pragma once
#include <w16/resources.h>
#include <w16/user.h>

namespace w16::user {

const W16DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);
const W16MenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name);
const W16IconTemplate* FindIconTemplate(HINSTANCE instance, LPCSTR name);
// The program's accelerator tables, in the order of its script: an accelerator handle is one's
// place in this list.
std::initializer_list<const W16AcceleratorTemplate*> AcceleratorTemplates();

}  // namespace w16::user
