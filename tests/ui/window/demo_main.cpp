// The window demonstration as an executable, for W16_SNAPSHOT and scripts run from outside.
#include "window_demo.h"

W16_PROGRAM(demo::kProgram);
