// The standard control classes: "Button", "Static", "Edit", "ListBox", "ScrollBar" and "ComboBox", ordinary
// window classes of the layer that USER registers through the registrar set at start-up.
#pragma once
#include <w16/user.h>

namespace w16::controls {

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

// Registers the six classes as global classes; called once by USER.
void RegisterStandardClasses();

}  // namespace w16::controls
