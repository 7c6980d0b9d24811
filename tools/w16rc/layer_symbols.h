// The names <windows.h> gives a resource script (window, dialog and control styles, menu flags,
// virtual keys, dialog answers), with their values as the layer's headers define them.
#pragma once
#include "preprocessor.h"

namespace rc {

void DefineLayerSymbols(Preprocessor& pp);

}  // namespace rc
