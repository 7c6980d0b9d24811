// The calendar's executable: names the program and its resources to the layer, whose main()
// sets up the screen and calls WinMain.
#include "veltamo.h"

static const bool programNamed = (W16SetProgram(&kVeltamoProgram), true);
