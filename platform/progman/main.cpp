// The Program Manager's executable: names the program "PROGMAN" to the layer.
#include "progman.h"

const W16Program kProgmanProgram = {"PROGMAN", nullptr, 0, nullptr};

static const bool programNamed = (W16SetProgram(&kProgmanProgram), true);
