// The installer's program-wide state that the description reader and the copy engine share with
// the main flow: where the files go, where the disks are looked for, and the loaded description.
#include "install.h"

char DestinationDir[MAX_DESTDIR + 1];
char SourceDir[MAX_SPEC + 1];
SetupDescription InfCurrent;
