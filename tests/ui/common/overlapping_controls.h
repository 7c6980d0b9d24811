// The check that two controls of a dialog which overlap by a few dialog units both read whole, as
// on Windows 3.1: they paint in z-order (the later one of the template last), what the later one
// erases or draws keeps off the earlier one's text, and every pixel that either shows alone it
// still shows with the other beside it.
#pragma once
#include "testing/driver.h"

void ExpectBothReadWhole(w16test::Driver& driver, HWND dialog, HWND earlier, HWND later);
void ExpectBothReadWhole(w16test::Driver& driver, HWND dialog, int earlierId, int laterId);
