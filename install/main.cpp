// The installer's executable: names the program "INSTALL" with its resources to the layer, whose
// main() sets up the screen and calls WinMain.
#include "install.h"

W16_PROGRAM(kInstallProgram);
